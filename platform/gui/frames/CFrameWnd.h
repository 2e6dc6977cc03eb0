#pragma once
// CFrameWnd, shaped as MFC's: a top-level window that docks control bars at its edges and gives
// the rest of its client area to one client window. RecalcLayout walks the frame's children from
// the top of the Z order; each visible bar takes its CalcFixedLayout size from the side its
// CBRS_ALIGN_ style names (top, bottom, left, right) of what is left, and the client window (the
// pane AFX_IDW_PANE_FIRST, or the MDI client of CMDIFrameWnd) gets the remainder. The frame lays
// itself out again on WM_SIZE.
//
// Commands: ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR (any bar id in 0xE800..0xE81F) toggle the bar
// with that id; their update handlers check them while the bar is visible and let the routing go
// on when the frame has no such bar. A command goes to the frame's own map, then to the
// application. The frame translates the keys of its accelerator table and shows a menu item's
// prompt (GetMessageString) in its status bar while the item is selected.
//
// Lifetime: a frame belongs to its window and deletes itself after the last message (as MFC's),
// unless m_bAutoDelete is cleared. UI thread only.
#include "platform/CString.h"
#include "platform/gui/dialogs/CControlBar.h"
#include "platform/gui/window/CWnd.h"

constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_REBAR = 0xE804;
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_EXT = 0xE700;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;

class CControlBar;

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame as a top-level window: its title is the text before the first "\n" of
    // the string resource of that number, its menu and accelerator table those of the same
    // number when the resources have them.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, CWnd* parent = nullptr);
    BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent = nullptr,
                LPCSTR menuName = nullptr, DWORD exStyle = 0);

    virtual void RecalcLayout(BOOL notify = TRUE);
    // The visible or hidden bar with that id among the frame's children or in a band of one of
    // its bars, or null.
    CControlBar* GetControlBar(UINT id) const;
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);

    // The status-bar prompt of a command: its string resource up to the first "\n".
    virtual void GetMessageString(UINT id, CString& message) const;
    // Pane 0 of the status bar (AFX_IDW_STATUS_BAR), when the frame has one.
    void SetMessageText(LPCSTR text);

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    HACCEL m_hAccelTable = nullptr;
    // The menu the frame was made with; destroyed with the frame. A frame that takes its menu
    // off (SetMenu(nullptr)) destroys it and clears this.
    HMENU m_hMenuDefault = nullptr;
    BOOL m_bAutoDelete = TRUE;

protected:
    // After the frame's window exists, from WM_CREATE; FALSE fails the creation. The base makes
    // no client window.
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs);
    // The window that gets what the bars leave of the client area.
    virtual HWND GetClientWindow() const;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    BOOL OnBarCheck(UINT id);
    void OnUpdateControlBarMenu(CCmdUI* cmdUI);
    void OnUpdateKeyIndicator(CCmdUI* cmdUI);
    LRESULT OnMenuSelect(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
