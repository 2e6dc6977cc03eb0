#pragma once
// CGroupBtCmdUI: the command-update object of one button of the group button bar. An update
// handler's Enable goes to the button's item (marking the bar changed when the state differs);
// SetCheck, SetRadio and SetText have no effect.
#include "platform/gui/window/CCmdUI.h"

class CGroupCtrl2;

class CGroupBtCmdUI : public CCmdUI {
public:
    CGroupBtCmdUI(CGroupCtrl2* bar, int itemIndex);

    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetRadio(BOOL on = TRUE) override;
    void SetText(LPCSTR text) override;

    bool Changed() const { return m_changed; }

private:
    CGroupCtrl2* m_bar;
    int m_itemIndex;
    bool m_changed = false;
};
