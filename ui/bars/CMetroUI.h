#pragma once
// CMetroUI: the command-update object of a Metro bar strip item. An update handler's answers
// go to the strip's item with the command id: Enable to EnableItem, SetCheck to CheckItem, SetText
// to SetItemText (the item's image refreshed from the command-image map first); SetRadio does
// nothing.
#include "platform/gui/window/CCmdUI.h"

class CMetroBarCtrl;

class CMetroUI : public CCmdUI {
public:
    CMetroUI(UINT command, CMetroBarCtrl* strip);

    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetRadio(BOOL on = TRUE) override;
    void SetText(LPCSTR text) override;

private:
    CMetroBarCtrl* m_strip;
};
