/*
 * Builds a top-level window from one resource number, arranges its bars around a client window,
 * and routes commands and keys. LoadFrame finds the title and accelerators and leaves the menu and
 * window to Create, whose CreateEx call runs OnCreate and OnCreateClient before m_hMenuDefault is
 * set. No list of bars is kept: layout, toggling and menu checks look through the child windows
 * each time. At the end OnDestroy releases the menu, PostNcDestroy deletes the object, and the
 * destructor releases the accelerator table.
 */
#include "platform/gui/frames/CFrameWnd.h"

#include <algorithm>

#include "platform/gui/controls/CMenu.h"
#include "platform/gui/dialogs/CControlBar.h"
#include "platform/gui/window/CCmdUI.h"
#include "platform/gui/window/CWinApp.h"

// The toggle and its check mark cover the same 32 ids, 0xE800 to 0xE81F, so a bar with a higher id
// gets neither. The key indicators rely on their three ids being consecutive.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MENUSELECT, &CFrameWnd::OnMenuSelect)
    ON_MESSAGE(WM_INITMENUPOPUP, &CFrameWnd::OnInitMenuPopup)
    ON_COMMAND_EX_RANGE(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_FIRST + 31, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI_RANGE(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_FIRST + 31, &CFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // Whatever table is in m_hAccelTable is destroyed here, including one set from outside.
    if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent)
{
    CString title;
    // "Editor\nDocument" gives the title "Editor". A missing string leaves the title empty and the
    // creation goes on.
    if (title.LoadString(resourceId)) {
        const int line = title.Find('\n');
        if (line >= 0) title = title.Left(line);
    }
    // A table that is already set is kept, so a repeated call does not lose its handle.
    if (!m_hAccelTable) m_hAccelTable = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(resourceId));
    const RECT rect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    return Create(nullptr, title, style, rect, parent, MAKEINTRESOURCE(resourceId));
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR menuName,
                       DWORD exStyle)
{
    HMENU menu = menuName ? ::LoadMenu(nullptr, menuName) : nullptr;
    // The left edge decides for the whole rectangle. When all four values are CW_USEDEFAULT, right
    // minus left would be 0, so the constant itself is passed on as the size.
    const bool useDefault = rect.left == CW_USEDEFAULT;
    const int width = useDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int height = useDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(exStyle, className, title, style, rect.left, rect.top, width, height,
                  parent ? parent->m_hWnd : nullptr, menu)) {
        // m_hMenuDefault has not been given this menu yet, so OnDestroy cannot release it and it
        // is destroyed here.
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    m_hMenuDefault = menu;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    // The base handling comes first; if it refuses, no client window is made. Returning -1 makes
    // the window creation fail.
    if (Default() == -1) return -1;
    return OnCreateClient(cs) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT)
{
    return TRUE;
}

HWND CFrameWnd::GetClientWindow() const
{
    return ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST));
}

void CFrameWnd::OnDestroy()
{
    // The frame owns the menu it was made with; a menu set later belongs to whoever set it.
    if (m_hMenuDefault) {
        // The system destroys a menu still attached to a window along with that window, so this
        // one is taken off before it is destroyed here.
        if (::GetMenu(m_hWnd) == m_hMenuDefault) ::SetMenu(m_hWnd, nullptr);
        ::DestroyMenu(m_hMenuDefault);
        m_hMenuDefault = nullptr;
    }
    Default();
}

void CFrameWnd::PostNcDestroy()
{
    // Nothing may touch the object after this. A frame that is not made with new must clear
    // m_bAutoDelete.
    if (m_bAutoDelete) delete this;
}

void CFrameWnd::OnSize(UINT type, int, int)
{
    Default();
    // A minimised frame has no useful client area, so the last layout is kept.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

// Order decides the corners. In 800 x 600, a top bar 30 high, a bottom bar 20 high and then a left
// bar 100 wide leave the client 700 x 550 at 100, 30. Were the left bar first in the Z order, it
// would take the full 600.
void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd) return;
    RECT rest{};
    GetClientRect(&rest);
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child));
        // Hidden bars and windows that are not control bars take no room.
        if (!bar || !bar->IsWindowVisible()) continue;
        const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        RECT place = rest;
        if (align & CBRS_ORIENT_HORZ) {
            // The clamp keeps the remaining area from turning negative: a bar 40 high with 25 left
            // gets 25, and later horizontal bars get 0.
            const int height = std::clamp<int>(bar->CalcFixedLayout(TRUE, TRUE).cy, 0, rest.bottom - rest.top);
            if (align & CBRS_ALIGN_TOP) {
                place.bottom = rest.top + height;
                rest.top += height;
            } else {
                place.top = rest.bottom - height;
                rest.bottom -= height;
            }
        } else if (align & CBRS_ORIENT_VERT) {
            const int width = std::clamp<int>(bar->CalcFixedLayout(TRUE, FALSE).cx, 0, rest.right - rest.left);
            if (align & CBRS_ALIGN_LEFT) {
                place.right = rest.left + width;
                rest.left += width;
            } else {
                place.left = rest.right - width;
                rest.right -= width;
            }
        } else {
            continue;  // a bar without a side keeps its place
        }
        ::SetWindowPos(child, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (HWND client = GetClientWindow()) {
        ::SetWindowPos(client, nullptr, rest.left, rest.top, rest.right - rest.left, rest.bottom - rest.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

namespace {

CControlBar* BarAmongChildren(HWND parent, UINT id)
{
    for (HWND child = ::GetTopWindow(parent); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        // Another kind of window may carry the same id, so the search goes on until a match is
        // really a control bar.
        if (static_cast<UINT>(::GetDlgCtrlID(child)) != id) continue;
        if (auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child))) return bar;
    }
    return nullptr;
}

} // namespace

// A bar docked at the frame, else one in a band of a docked bar (a toolbar in the rebar).
CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    // A docked bar wins over a nested one with the same id. The search goes one level down and no
    // further.
    if (CControlBar* bar = BarAmongChildren(m_hWnd, id)) return bar;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        if (!dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child))) continue;
        if (CControlBar* bar = BarAmongChildren(child, id)) return bar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay)
{
    if (!bar || !bar->m_hWnd) return;
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    // With delay set the caller must call RecalcLayout itself, which lets several bars change with
    // one layout.
    if (!delay) RecalcLayout();
}

BOOL CFrameWnd::OnBarCheck(UINT id)
{
    CControlBar* bar = GetControlBar(id);
    // FALSE tells the routing that the command was not handled here.
    if (!bar) return FALSE;
    ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* cmdUI)
{
    CControlBar* bar = GetControlBar(cmdUI->m_nID);
    if (!bar) {
        cmdUI->ContinueRouting();
        return;
    }
    cmdUI->SetCheck(bar->IsWindowVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* cmdUI)
{
    const int key = cmdUI->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL : cmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK : VK_SCROLL;
    // The low bit of GetKeyState is the toggle state; whether the key is held down is in the high
    // bit.
    cmdUI->Enable((::GetKeyState(key) & 1) != 0);
}

void CFrameWnd::GetMessageString(UINT id, CString& message) const
{
    // Emptied first, so a missing string leaves no old text behind.
    message.Empty();
    CString text;
    if (!text.LoadString(id)) return;
    const int line = text.Find('\n');
    message = line >= 0 ? text.Left(line) : text;
}

void CFrameWnd::SetMessageText(LPCSTR text)
{
    if (HWND status = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_STATUS_BAR)))
        ::SendMessage(status, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

LRESULT CFrameWnd::OnMenuSelect(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    const UINT flags = HIWORD(wParam);
    CString prompt;
    // Flags of 0xFFFF come when the menu closes, and for a pop-up the low word is a position, not
    // a command. In these cases the prompt stays empty and clears the status bar.
    if (flags != 0xFFFF && !(flags & (MF_POPUP | MF_SEPARATOR)) && id != 0) GetMessageString(id, prompt);
    SetMessageText(prompt);
    return 0;
}

// The items of a pop-up about to open ask their update handlers; one without a handler stays enabled.
LRESULT CFrameWnd::OnInitMenuPopup(WPARAM wParam, LPARAM)
{
    CMenu* popup = CMenu::FromHandle(reinterpret_cast<HMENU>(wParam));
    if (!popup) return 0;
    CCmdUI state;
    state.m_pMenu = popup;
    // GetMenuItemCount returns -1 on failure, which as an unsigned count would run the loop
    // billions of times.
    state.m_nIndexMax = static_cast<UINT>(std::max(0, popup->GetMenuItemCount()));
    for (UINT i = 0; i < state.m_nIndexMax; ++i) {
        const UINT id = popup->GetMenuItemID(static_cast<int>(i));
        // Separators report 0 and nested pop-ups -1; neither is a command.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        state.m_nIndex = i;
        state.m_nID = id;
        state.DoUpdate(this, FALSE);
    }
    return 0;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The first target to handle the command ends the search. The application is asked last and
    // may be absent.
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Accelerators are translated against the frame's window, so their commands arrive here
    // whichever child has the focus. TRUE means the key is used up.
    if (m_hAccelTable && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}
