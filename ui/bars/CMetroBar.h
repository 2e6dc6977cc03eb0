#pragma once
// CMetroBar: the touch style's bar at the top of the framework's main frame, a dialog bar from
// template 24670 (id 59392, CBRS_ALIGN_TOP) holding two strips: the command strip (button 49353),
// which the child frame fills with the current page's commands, and the window-button strip
// (button 49354: minimise, restore, exit without labels), which stays hidden. Its background is
// the strips' background colour as a gradient (or plain), with lines at the edges the look asks
// for. In idle time both strips ask the frame's update handlers. UI thread.
#include "platform/gui/dialogs/CDialogBar.h"
#include "ui/bars/CMetroBarCtrl.h"

class CMetroBar : public CDialogBar {
public:
    static constexpr UINT kTemplateId = 24670;
    static constexpr UINT kBarId = 59392;  // AFX_IDW_TOOLBAR
    static constexpr UINT kWindowStripId = 49354;

    // The command strip, filled by the child frame; the window-button strip.
    CMetroBarCtrl& GetCommandStrip() { return m_commands; }
    CMetroBarCtrl& GetWindowStrip() { return m_windowButtons; }

    void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;

protected:
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // 1 when the look draws a line along the top edge (option entry 12), else 0.
    static int TopLine();

    CMetroBarCtrl m_commands;
    CMetroBarCtrl m_windowButtons;
};
