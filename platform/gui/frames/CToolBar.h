#pragma once
// CToolBar, shaped as MFC's: a control bar around the toolbar control (platform/gui/WinToolbar.h),
// docked at the top of its frame or put into a rebar band. Buttons are named by index; MFC's
// TBBS_ styles carry the control's button style in the low byte and its state in the high byte
// (TBBS_DISABLED being the inverse of TBSTATE_ENABLED). In idle time each button asks its
// command's update handler (Enable, SetCheck).
//
// Bar styles: CBRS_TOOLTIPS lets the button tooltips show (the texts come from OnNotify, which
// gets the tooltip's TTN_GETDISPINFO), CBRS_FLYBY shows a button's status prompt in the frame's
// status bar while the pointer is over it. UI thread only.
#include "platform/CString.h"
#include "platform/gui/frames/CFrameWnd.h"
#include "platform/gui/WinToolbar.h"

constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
constexpr UINT TBBS_DROPDOWN = TBSTYLE_DROPDOWN;
constexpr UINT TBBS_AUTOSIZE = TBSTYLE_AUTOSIZE;
constexpr UINT TBBS_CHECKED = MAKELONG(0, TBSTATE_CHECKED);
constexpr UINT TBBS_PRESSED = MAKELONG(0, TBSTATE_PRESSED);
constexpr UINT TBBS_DISABLED = MAKELONG(0, TBSTATE_ENABLED);
constexpr UINT TBBS_HIDDEN = MAKELONG(0, TBSTATE_HIDDEN);

class CToolBar : public CControlBar {
public:
    // The control style goes to the toolbar control (TBSTYLE_TOOLTIPS is always added); the CBRS_
    // part of style becomes the bar style; the borders of MFC's are not kept (the bar has none).
    BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                  UINT id = AFX_IDW_TOOLBAR);
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);

    // The smallest button and the images' size.
    void SetSizes(SIZE button, SIZE image);
    // One button per id (ID_SEPARATOR a separator), images numbered over the buttons; null ids:
    // count separators, to be filled with SetButtonInfo.
    BOOL SetButtons(const UINT* ids, int count);
    // For a separator, image is its width.
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    BOOL SetButtonText(int index, LPCSTR text);
    CString GetButtonText(int index) const;

    int GetCount() const;
    int CommandToIndex(UINT id) const;  // -1 when no button has that id
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowFlyByPrompt();
    int m_flyByItem = -1;
};
