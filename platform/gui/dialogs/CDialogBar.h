#pragma once
// CDialogBar, shaped as MFC's: a control bar made from a child dialog template, whose size is
// the template's. Create makes the dialog window (hidden unless the style has WS_VISIBLE) with
// the bar's id; a derived class that maps WM_INITDIALOG calls HandleInitDialog first. Its
// controls are updated through the owner in idle time; a control without an update handler
// stays enabled.
#include "platform/gui/dialogs/CControlBar.h"
#include "platform/gui/dialogs/ResourceTypes.h"

class CDialogBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
    BOOL Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id);
    BOOL CreateIndirect(CWnd* parent, const platform::gui::DialogResource* dialog, UINT style, UINT id);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
