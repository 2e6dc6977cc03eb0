/*
 * Places a client window between the frame and its child frames and finds the active child through
 * it. OnCreateClient makes that window, and it must exist before a child frame can be created.
 * There is no record of which child is active: the top one in the Z order counts, and both focus
 * and commands follow it.
 */
#include "platform/gui/frames/CMDIFrameWnd.h"

#include <mutex>

#include "platform/gui/controls/CMenu.h"

namespace {

// Must not change the Z order, since the loop walks it and its top decides the active child.
void FillWithMaximisedChildren(HWND client)
{
    RECT area{};
    ::GetClientRect(client, &area);
    for (HWND child = ::GetTopWindow(client); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        if (::GetWindowLong(child, GWL_STYLE) & WS_MAXIMIZE)
            ::SetWindowPos(child, nullptr, 0, 0, area.right, area.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Neither menu is destroyed here, so the previous one stays with its owner. The window menu in
    // lParam is not used.
    case WM_MDISETMENU: {
        HWND frame = ::GetParent(hwnd);
        HMENU previous = ::GetMenu(frame);
        ::SetMenu(frame, reinterpret_cast<HMENU>(wParam));
        ::DrawMenuBar(frame);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_MDIGETACTIVE:
        return reinterpret_cast<LRESULT>(::GetTopWindow(hwnd));
    case WM_SIZE:
        FillWithMaximisedChildren(hwnd);
        return 0;
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void RegisterMdiClientClass()
{
    // The class is registered once per process, however many frames are made.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc;
        wc.lpfnWndProc = &MdiClientProc;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        // A system colour stands in for a brush as its index plus one, so that index 0 is not
        // taken for no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
        wc.lpszClassName = MDICLIENT_CLASS;
        ::RegisterClass(&wc);
    });
}

} // namespace

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT)
{
    RegisterMdiClientClass();
    RECT area{};
    GetClientRect(&area);
    // For a child window the menu argument carries the control id. The size is provisional;
    // RecalcLayout later takes off the bars.
    m_hWndMDIClient = ::CreateWindowEx(0, MDICLIENT_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                       area.right, area.bottom, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<uintptr_t>(AFX_IDW_PANE_FIRST)), nullptr,
                                       nullptr);
    return m_hWndMDIClient != nullptr;
}

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CMDIFrameWnd::OnSetFocus(CWnd*)
{
    if (CMDIChildWnd* child = MDIGetActive(); child && child->m_hWnd) child->SetFocus();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    // The handle is not cleared when the client window goes, so IsWindow covers calls made during
    // teardown.
    if (!m_hWndMDIClient || !::IsWindow(m_hWndMDIClient)) return nullptr;
    auto top = reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(top));
}

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* frameMenu, CMenu* windowMenu)
{
    if (!m_hWndMDIClient) return nullptr;
    auto previous = reinterpret_cast<HMENU>(
        ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(frameMenu ? frameMenu->m_hMenu : nullptr),
                      reinterpret_cast<LPARAM>(windowMenu ? windowMenu->m_hMenu : nullptr)));
    return previous ? CMenu::FromHandle(previous) : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The child's own routing ends at the application, so the application sees a command before
    // this frame's map does.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CMDIChildWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent)
{
    if (!parent || !parent->m_hWndMDIClient) return FALSE;
    // Set before the window exists, so that handlers run during creation can already call
    // GetMDIFrame.
    m_pMDIFrame = parent;
    RECT place = rect;
    // A maximised child ignores the given rectangle and starts at the client's full size.
    if (style & WS_MAXIMIZE) ::GetClientRect(parent->m_hWndMDIClient, &place);
    return CreateEx(0, className, title, (style | WS_CHILD) & ~WS_POPUP, place.left, place.top, place.right - place.left,
                    place.bottom - place.top, parent->m_hWndMDIClient, nullptr);
}
