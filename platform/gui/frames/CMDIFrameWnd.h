#pragma once
// CMDIFrameWnd and CMDIChildWnd, shaped as MFC's, for a frame that shows one child frame at a
// time: the frame's client window is an MDI client ("MDICLIENT") that fills what the bars leave;
// a child frame made with WS_MAXIMIZE always fills the MDI client. WM_MDISETMENU to the MDI client
// puts a menu on the frame's menu bar (a null menu takes it off) and returns the previous one.
//
// Commands: the frame offers a command to its active child frame first (which asks its own map,
// then the application), then to itself. UI thread only.
#include "platform/gui/frames/CFrameWnd.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
public:
    HWND m_hWndMDIClient = nullptr;

    // The child frame on top of the MDI client, or null.
    CMDIChildWnd* MDIGetActive() const;
    // Sets the frame's menu bar through the MDI client; returns the previous menu (may be null).
    CMenu* MDISetMenu(CMenu* frameMenu, CMenu* windowMenu);

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs) override;
    HWND GetClientWindow() const override { return m_hWndMDIClient; }
    // The focus goes on to the active child frame, as the MDI client hands it on.
    void OnSetFocus(CWnd* oldWnd);

    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
public:
    // A child window of the frame's MDI client; WS_CHILD is added, WS_MAXIMIZE makes it fill the client.
    virtual BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent);
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }

protected:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
};

// The class name of the MDI client window.
constexpr const char* MDICLIENT_CLASS = "MDICLIENT";
