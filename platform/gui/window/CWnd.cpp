/*
 * Binds C++ objects to window handles and turns window messages into handler calls. A creation
 * hook or SubclassWindow attaches the object and installs AfxWndProc, which finds the object by
 * handle and enters WindowProc, then OnWndMsg and the message map; what stays unhandled goes to
 * the earlier window procedure through DefWindowProc. AfxWndProc also keeps a per-thread stack of
 * messages, from which Default and the reflection of notifications back to child controls take
 * their arguments. OnNcDestroy ends the binding, and PostNcDestroy is its last call on the object.
 */
#include "platform/gui/window/CWnd.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gui/window/CCmdUI.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/CGdiObject.h"
#include "platform/gui/controls/CMenu.h"
#include "platform/gui/window/CWinApp.h"
#include "platform/gui/window/WindowInternals.h"
#include "platform/gui/window/WindowRecord.h"
#include "platform/gui/WindowSystem.h"

using platform::gui::Lookup;
using platform::gui::WindowRecord;

namespace {

// Bits of m_nFlags: the first is set while RunModalLoop runs, the second until EndModalLoop asks
// it to stop. Both are cleared when the loop returns.
constexpr UINT WF_MODALLOOP = 0x0001;
constexpr UINT WF_CONTINUEMODAL = 0x0002;

// The messages being handled on this thread, innermost last (for Default and reflection).
std::vector<MSG>& CurrentMessages()
{
    thread_local std::vector<MSG> stack;
    return stack;
}

// Wrappers that FromHandle makes for windows without an object of their own. The map owns them;
// DeleteTempMap frees them all, and Attach drops the one whose window gets a permanent object.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& TemporaryWindows()
{
    thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

// Process-wide hooks for owner-drawn menu items, set by SetMenuItemHandlers. They are asked before
// the menu's own CMenu object, and a FALSE result passes the item on.
CWnd::MenuItemDrawer g_menuDrawer = nullptr;
CWnd::MenuItemMeasurer g_menuMeasurer = nullptr;

// Keeps a message on the stack for the length of its handling. The destructor takes it off on
// every exit, so the top again names the outer message. Copying is barred because a copy would pop
// twice.
class MessageScope {
public:
    MessageScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        CurrentMessages().push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    }
    ~MessageScope() { CurrentMessages().pop_back(); }
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;
};

LPCSTR DefaultClass()
{
    static LPCSTR name = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    return name;
}

// A command update that only records whether the command is enabled (for menu and accelerator
// commands, which are not routed while disabled).
class CTestCmdUI : public CCmdUI {
public:
    // Stays TRUE when no update handler answers, so such a command is still routed.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL on = TRUE) override
    {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};

} // namespace

// Window procedure installed on attached windows. A handle without a permanent object gets default
// treatment. Exceptions are reported here and turned into the result 0, because they must not run
// on through the window system's own frames.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) return ::DefWindowProc(hwnd, message, wParam, lParam);
    MessageScope scope(hwnd, message, wParam, lParam);
    try {
        return wnd->WindowProc(message, wParam, lParam);
    } catch (const std::exception& e) {
        platform::gui::ReportException(e.what());
    } catch (...) {
        platform::gui::ReportException("unknown exception");
    }
    return 0;
}

// Builds a class name from the arguments, so equal arguments share one class and a second call
// only returns the name. The names live in a static set, whose nodes do not move, so the returned
// pointer stays valid while the program runs.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static std::mutex mutex;
    static std::set<std::string> names;
    char name[96];
    std::snprintf(name, sizeof name, "VekWnd:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    // The lock also covers RegisterClass: no other thread can get a name whose class is not
    // registered yet.
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = names.insert(name);
    if (added) {
        WNDCLASS wc;
        wc.style = classStyle;
        // Only a start value: attaching replaces it with AfxWndProc and keeps it in m_pfnSuper.
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = it->c_str();
        ::RegisterClass(&wc);
    }
    return it->c_str();
}

// ---- object and window -------------------------------------------------------------------------

CWnd::CWnd() = default;

// Destroys the window if this object still owns it; a temporary wrapper leaves its window alone.
// By now the derived parts are gone, so virtual calls made on the way reach CWnd's versions. A
// derived class that needs its own handlers to see the destruction must destroy the window
// earlier.
CWnd::~CWnd()
{
    if (m_hWnd && !m_temporary && FromHandlePermanent(m_hWnd) == this) {
        // Still attached: the window goes with its object.
        ::DestroyWindow(m_hWnd);
        // WM_NCDESTROY normally detaches during the call above. If it did not, the window's record
        // must not keep pointing at a dead object.
        if (m_hWnd) Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    return w ? static_cast<CWnd*>(w->object) : nullptr;
}

// Gives an object for any non-null handle: the permanent one, else this thread's wrapper, else a
// new wrapper. The handle is not checked, so a wrapper can stand for a window that no longer
// exists. Wrappers receive no messages and last until DeleteTempMap or Attach removes them, so
// callers use the pointer at once and do not store it.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd) return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hwnd)) return permanent;
    auto& temps = TemporaryWindows();
    auto it = temps.find(hwnd);
    if (it != temps.end()) return it->second.get();
    auto temp = std::make_unique<CWnd>();
    temp->m_hWnd = hwnd;
    temp->m_temporary = true;
    CWnd* raw = temp.get();
    temps.emplace(hwnd, std::move(temp));
    return raw;
}

void CWnd::DeleteTempMap()
{
    auto& temps = TemporaryWindows();
    for (auto& [hwnd, wnd] : temps) wnd->m_hWnd = nullptr;
    temps.clear();
}

// Makes this the window's permanent object. It fails when the handle is unknown or the window
// already has one, since a window belongs to at most one object.
BOOL CWnd::Attach(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || w->object) return FALSE;
    w->object = this;
    m_hWnd = hwnd;
    // Earlier pointers to the temporary wrapper end here; from now on FromHandle returns this
    // object.
    TemporaryWindows().erase(hwnd);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    // The check keeps a wrapper, or an object that lost the window, from cutting off the real
    // owner.
    if (WindowRecord* w = Lookup(hwnd); w && w->object == this) w->object = nullptr;
    m_hWnd = nullptr;
    return hwnd;
}

// Called back with the object given to SetCreationHook, while CreateWindowEx is still running.
// Attaching this early lets the object receive the messages sent during the rest of the creation.
void CWnd::AttachDuringCreate(HWND hwnd, void* self)
{
    auto* wnd = static_cast<CWnd*>(self);
    wnd->Attach(hwnd);
    wnd->PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window already running AfxWndProc leaves m_pfnSuper as it is; storing AfxWndProc there
    // would make DefWindowProc lead back to itself without end.
    if (old != &AfxWndProc) wnd->m_pfnSuper = old;
}

// Takes over an existing window. PreSubclassWindow runs with m_hWnd set but before the procedure
// changes, so messages it sends still go to the old procedure. That procedure is then kept in
// m_pfnSuper and serves what the object leaves unhandled, which is how a standard control keeps
// its behaviour.
BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd)) return FALSE;
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent) return FALSE;
    HWND item = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // The procedure is put back before Detach clears m_hWnd. In the other order the window would
    // stay on AfxWndProc with no object and fall back to plain default handling.
    if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// Last chance to change or refuse the creation; FALSE makes CreateEx stop. A null class name
// becomes the shared default class.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) cs.lpszClass = DefaultClass();
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param)
{
    // Turns the edges into position and size: left 10 and right 110 give x 10 and width 100. For a
    // child window the menu parameter carries the control id.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        // An object that deletes itself in PostNcDestroy is freed on this path too, so it must not
        // be used after a failed call.
        PostNcDestroy();
        return FALSE;
    }
    // The hook hands this object to AttachDuringCreate, which sets m_hWnd before CreateWindowEx
    // returns. It is taken off right after, or a window created later could be attached to this
    // object. Success is judged by the returned handle alone, since a failed creation may already
    // have run PostNcDestroy.
    platform::gui::SetCreationHook(&CWnd::AttachDuringCreate, this);
    HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    platform::gui::SetCreationHook(nullptr, nullptr);
    return hwnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// ---- relations, styles, text -------------------------------------------------------------------

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
// As with the other getters here, a window without its own object comes back as a temporary
// wrapper, and a null handle as null.
CWnd* CWnd::SetParent(CWnd* newParent) { return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr)); }
CWnd* CWnd::GetOwner() const
{
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    return FromHandle(owner ? owner : ::GetParent(m_hWnd));
}
void CWnd::SetOwner(CWnd* owner) { ::SetWindowLongPtr(m_hWnd, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner ? owner->m_hWnd : nullptr)); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
void CWnd::GetDlgItem(int id, HWND* out) const { if (out) *out = ::GetDlgItem(m_hWnd, id); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return ::SetDlgCtrlID(m_hWnd, id); }
CWnd* CWnd::GetWindow(UINT command) const { return FromHandle(::GetWindow(m_hWnd, command)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT command) const { return FromHandle(::GetNextWindow(m_hWnd, command)); }
BOOL CWnd::IsChild(const CWnd* window) const { return window ? ::IsChild(m_hWnd, window->m_hWnd) : FALSE; }

// Direct children are compared first, then each child's subtree in turn, so a direct child wins
// over a deeper window with the same id. With onlyPermanent, a matching window without its own
// object is passed over and the search goes on.
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const
{
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == id) {
            CWnd* found = onlyPermanent ? FromHandlePermanent(child) : FromHandle(child);
            if (found) return found;
        }
    }
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        if (CWnd* found = FromHandle(child)->GetDescendantWindow(id, onlyPermanent)) return found;
    }
    return nullptr;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent)
{
    // The handles are collected first because a handler may destroy or reorder windows, which
    // would break the sibling walk. IsWindow then skips those that have gone, and is asked again
    // before going deeper.
    std::vector<HWND> children;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) children.push_back(child);
    for (HWND child : children) {
        if (!::IsWindow(child)) continue;
        if (onlyPermanent) {
            if (CWnd* wnd = FromHandlePermanent(child)) wnd->SendMessage(message, wParam, lParam);
        } else {
            ::SendMessage(child, message, wParam, lParam);
        }
        // The walk goes through children without an object too: onlyPermanent limits who gets the
        // message, not where the search goes.
        if (deep && ::IsWindow(child)) FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, deep, onlyPermanent);
    }
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

namespace {
// Changes a style word; with flags, SetWindowPos applies the change (SWP_FRAMECHANGED ...).
BOOL ModifyStyleWord(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags)
{
    const auto style = static_cast<DWORD>(::GetWindowLong(hwnd, index));
    // Bits are removed first and then added, so a bit in both stays set: style 5, remove 4, add 6
    // gives (5 & ~4) | 6 = 7.
    const DWORD next = (style & ~remove) | add;
    if (next == style) return FALSE;
    ::SetWindowLong(hwnd, index, static_cast<LONG>(next));
    if (flags) ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}
} // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    return ModifyStyleWord(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    return ModifyStyleWord(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }

void CWnd::GetWindowText(CString& text) const
{
    const int length = ::GetWindowTextLength(m_hWnd);
    // One extra byte for the terminating null. The text can change between the two calls, so the
    // buffer is cut to the count really copied: length 5 asks for 6 bytes and keeps 5 characters.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    const int n = ::GetWindowText(m_hWnd, buffer.data(), length + 1);
    buffer.resize(static_cast<size_t>(std::max(0, n)));
    text = CString(std::move(buffer));
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemText(m_hWnd, id, text); }

int CWnd::GetDlgItemText(int id, CString& text) const
{
    text.Empty();
    CWnd* item = GetDlgItem(id);
    if (!item) return 0;
    item->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    // Large enough for the longest value: -2147483648 takes 11 characters and the null.
    char buffer[16];
    if (isSigned) std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
    else std::snprintf(buffer, sizeof buffer, "%u", value);
    SetDlgItemText(id, buffer);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    char* end = nullptr;
    const long long value = isSigned ? std::strtoll(text, &end, 10) : static_cast<long long>(std::strtoull(text, &end, 10));
    // The whole trimmed text must be a number: "42" passes, "42x" stops at the x, and an empty
    // text fails. Failure returns 0, so only translated tells it from a real 0.
    const bool ok = !text.IsEmpty() && end && *end == '\0';
    if (translated) *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(value) : 0;
}

void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, BM_SETCHECK, check, 0); }
UINT CWnd::IsDlgButtonChecked(int id) const { return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK, 0, 0)); }

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // A null font sends 0, which means the system font. The window keeps only the handle, so the
    // font must live as long as it is in use.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0)));
}

BOOL CWnd::SetLayeredWindowAttributes(COLORREF key, BYTE alpha, DWORD flags)
{
    return ::SetLayeredWindowAttributes(m_hWnd, key, alpha, flags);
}

// ---- position and visibility -----------------------------------------------------------------

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
// The RECT is read as two points, left-top and right-bottom, and both are mapped.
void CWnd::ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2); }
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<POINT*>(rect), 2);
}
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) { ::MoveWindow(m_hWnd, x, y, width, height, repaint); }
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
// A null insertAfter means HWND_TOP, so without SWP_NOZORDER the window is raised.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // &CWnd::wndTop and friends are not modelled: pass a window, or null with SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, flags);
}
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

// Centres a child on its parent's client area, where alternateOwner plays no part. Another window
// is centred on alternateOwner, else on its owner; if that window is missing or hidden, the
// desktop is used.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    RECT self{}, area{};
    ::GetWindowRect(m_hWnd, &self);
    HWND around = alternateOwner ? alternateOwner->m_hWnd : nullptr;
    const bool child = (GetStyle() & WS_CHILD) != 0;
    if (child) {
        ::GetClientRect(::GetParent(m_hWnd), &area);
        ::MapWindowPoints(::GetParent(m_hWnd), nullptr, reinterpret_cast<POINT*>(&area), 2);
    } else {
        if (!around) around = ::GetWindow(m_hWnd, GW_OWNER);
        if (around && ::IsWindowVisible(around)) ::GetWindowRect(around, &area);
        else ::GetWindowRect(::GetDesktopWindow(), &area);
    }
    // Both sums are in screen coordinates. An area from 100 to 900 and a width of 300 give 100 +
    // (800 - 300) / 2 = 350. A window larger than the area starts left of it or above it.
    int x = area.left + ((area.right - area.left) - (self.right - self.left)) / 2;
    int y = area.top + ((area.bottom - area.top) - (self.bottom - self.top)) / 2;
    // A child's position is relative to its parent's client area, so the screen point is converted
    // back.
    if (child) {
        POINT p{x, y};
        ::ScreenToClient(::GetParent(m_hWnd), &p);
        x = p.x;
        y = p.y;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- painting ------------------------------------------------------------------------------------

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, void* region, UINT flags)
{
    return ::RedrawWindow(m_hWnd, rect, static_cast<HRGN>(region), flags);
}
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc)
{
    if (!dc) return 0;
    // Read before Detach, which takes the handle out of the object.
    HDC handle = dc->m_hDC;
    // A temporary CDC from GetDC: forget it with its handle.
    if (CDC::FromHandle(handle) == dc) dc->Detach();
    return ::ReleaseDC(m_hWnd, handle);
}

CDC* CWnd::BeginPaint(PAINTSTRUCT* paint) { return CDC::FromHandle(::BeginPaint(m_hWnd, paint)); }

void CWnd::EndPaint(PAINTSTRUCT* paint)
{
    // The wrapper gives up the handle before EndPaint makes it invalid.
    if (CDC* dc = CDC::FromHandle(paint->hdc)) dc->Detach();
    ::EndPaint(m_hWnd, paint);
}

// ---- input ---------------------------------------------------------------------------------------

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

// ---- messages and timers -------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const { return ::SendMessage(m_hWnd, message, wParam, lParam); }
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const { return ::PostMessage(m_hWnd, message, wParam, lParam); }
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapseMs, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// ---- modal loop ------------------------------------------------------------------------------------

BOOL CWnd::ContinueModal()
{
    // TRUE while the loop has neither been told to end nor lost its window, and no general end of
    // modal loops is under way.
    return (m_nFlags & WF_CONTINUEMODAL) && ::IsWindow(m_hWnd) && !platform::gui::ModalLoopsEnding() ? TRUE : FALSE;
}

// Stores the result and clears the continue flag; the loop notices at its next ContinueModal test.
// The window is neither hidden nor destroyed here. A second call only replaces the result.
void CWnd::EndModalLoop(int result)
{
    m_nModalResult = result;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // The loop may be blocked in GetMessage; an empty message wakes it.
        PostMessage(WM_NULL);
    }
}

// Runs a nested message loop until EndModalLoop, the end of the window or WM_QUIT, and returns the
// stored result, or -1 for WM_QUIT. It works like CWinThread::Run but tests ContinueModal after
// idle work and after each message. The object must outlive the call, since its flags are read
// even after the window is destroyed.
int CWnd::RunModalLoop(DWORD flags)
{
    const platform::gui::ModalLoopScope counted;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    bool idle = true;
    LONG idleCount = 0;
    // A window already visible needs no showing. Otherwise it appears when the queue first runs
    // empty, after the messages of its setup.
    bool showOnIdle = (flags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    const HWND parent = ::GetParent(m_hWnd);
    MSG msg{};
    for (;;) {
        while (idle && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showOnIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showOnIdle = false;
            }
            // Sent at count 0 only, so the parent hears of it once per idle round.
            if (!(flags & MLF_NOIDLEMSG) && parent && idleCount == 0)
                ::SendMessage(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            // The window asks for more idle time with a nonzero answer and sees the count rise 0,
            // 1, 2. With MLF_NOKICKIDLE one pass ends the round.
            if ((flags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++)) idle = false;
            if (!ContinueModal()) goto ExitModal;
        }
        do {
            if (!ContinueModal()) goto ExitModal;
            if (!::GetMessage(&msg, nullptr, 0, 0)) {
                // The application ends: the loop outside gets its WM_QUIT too.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            CWinThread* thread = AfxGetThread();
            // The thread's override of PreTranslateMessage applies in modal loops as well. Without
            // a thread object the walk goes up with no stop window.
            const BOOL used = thread ? thread->PreTranslateMessage(&msg) : WalkPreTranslateTree(nullptr, &msg);
            if (!used) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
            // A window still waiting for idle time is shown at once when a system key arrives.
            if (showOnIdle && msg.message == WM_SYSKEYDOWN) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showOnIdle = false;
            }
            if (!ContinueModal()) goto ExitModal;
            if (CWinThread::IsIdleMessageOf(&msg)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

// ---- command update of child controls ------------------------------------------------------------

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    // One object serves all children in turn; the id and m_pOther are set anew for each, and
    // DoUpdate resets the enable flag.
    CCmdUI state;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if (id == 0) continue;
        state.m_nID = static_cast<UINT>(id);
        state.m_pOther = FromHandle(child);
        // The control's own update handler (reflected), then this window's, then the target's.
        if (CWnd* control = FromHandlePermanent(child)) {
            // Naming CCmdTarget::OnCmdMsg keeps the question to the control's own message map and
            // skips an override that would route it further.
            if (control->CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(0xFFFF, WM_REFLECT_BASE + WM_COMMAND)), &state, nullptr))
                continue;
        }
        if (CCmdTarget::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
        BOOL disable = disableIfNoHandler;
        // Automatic disabling applies only to buttons, and among them not to automatic check and
        // radio buttons or group boxes, which work without a command handler. An edit field
        // without a handler also stays usable.
        if (disable) {
            if (!(::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
                disable = FALSE;
            } else {
                const DWORD type = static_cast<DWORD>(::GetWindowLong(child, GWL_STYLE)) & BS_TYPEMASK;
                if (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_GROUPBOX || type == BS_AUTORADIOBUTTON)
                    disable = FALSE;
            }
        }
        state.DoUpdate(target, disable);
    }
}

// ---- dispatch ------------------------------------------------------------------------------------

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Offers the message to its window, then to each window above, until one uses it or stop has been
// asked; stop itself is included. GetParent gives the owner of an owned popup, so the walk can
// pass from a dialog to its owner. A thread message has no window and returns FALSE.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg)) return TRUE;
        if (hwnd == stop) break;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // m_pfnSuper is the procedure the window had before attaching, for instance a standard
    // control's own.
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Gives the message being handled to the default procedure with its original parameters, so
// changes a handler made to its own arguments have no effect. Outside any message it returns 0.
LRESULT CWnd::Default()
{
    const auto& stack = CurrentMessages();
    if (stack.empty()) return 0;
    // Copied because the default procedure can send further messages, and the push for those may
    // move the vector's storage.
    const MSG msg = stack.back();
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// Finds and runs the handler for one message; FALSE means unhandled and leads to the default
// procedure. WM_COMMAND and WM_NOTIFY are matched by id and code, so they branch off first. A
// handled command reports the result 1.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT local = 0;
    if (!result) result = &local;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        return header && header->hwndFrom && OnNotify(wParam, lParam, result);
    }
    UINT key = message;
    UINT ctlColor = 0;
    // The seven colour messages share one map entry under WM_CTLCOLOR, and the offset becomes the
    // control type: WM_CTLCOLOREDIT, 0x0133, less WM_CTLCOLORMSGBOX, 0x0132, gives 1,
    // CTLCOLOR_EDIT.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        key = WM_CTLCOLOR;
        ctlColor = message - WM_CTLCOLORMSGBOX;
    }
    const MessageMapEntry* entry = FindEntry(GetMessageMap(), key, 0, 0);
    if (!entry) {
        // Items of owner-drawn lists that go or are compared: the control's object first.
        if (message == WM_DELETEITEM && lParam)
            return ReflectLastMsg(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem, result);
        if (message == WM_COMPAREITEM && lParam)
            return ReflectLastMsg(reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem, result);
        return FALSE;
    }
    MessageCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    call.id = ctlColor;
    // A thunk can still turn the message down; it then counts as unhandled.
    if (!entry->thunk(this, call)) return FALSE;
    *result = call.result;
    return TRUE;
}

// The low word of wParam is the id, the high word the notification code; lParam is the control, or
// 0 for a menu, accelerator or posted command. A control is offered its own message first by
// reflection. That reads the message stack, so the call makes sense only while this WM_COMMAND is
// the message being handled.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control) {
        // From a menu, an accelerator or a post: a command whatever the high word, and not
        // routed while its update handler disables it.
        if (id == 0) return FALSE;
        // The update handler is asked at the time of the command, so an accelerator cannot start
        // what the handler would disable in the menu.
        CTestCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE swallows the command: it counts as handled and does not reach the default
        // procedure.
        if (!state.m_bEnabled) return TRUE;
        code = CN_COMMAND;
    } else {
        if (ReflectLastMsg(control)) return TRUE;
        if (id == 0) return FALSE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// OnWndMsg has already checked that lParam and hwndFrom are not null. The control's object is
// asked first; if it declines, this window is searched by control id and code.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    const HWND control = header->hwndFrom;
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(control));
    if (ReflectLastMsg(control, result)) return TRUE;
    AFX_NOTIFY notify;
    notify.pResult = result;
    notify.pNMHDR = header;
    // Code and message are packed into one number, which keeps notifications apart from plain
    // command codes: NM_CLICK is -2, its low word 0xFFFE, and with WM_NOTIFY, 0x004E, above it the
    // result is 0x004EFFFE.
    return OnCmdMsg(id, static_cast<int>(MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks for a handler of the parent's message in the control's own map, where WM_REFLECT_BASE
// keeps it apart from the same message sent to the control itself. FALSE leaves the message to the
// parent. The calls name their class so that an override of OnWndMsg or OnCmdMsg is passed by.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, result);
    case WM_COMMAND: {
        const int code = HIWORD(wParam);
        if (CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(static_cast<WORD>(code), WM_REFLECT_BASE + WM_COMMAND)),
                                 nullptr, nullptr)) {
            if (result) *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify;
        notify.pResult = result;
        notify.pNMHDR = header;
        return CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(static_cast<WORD>(header->code), WM_REFLECT_BASE + WM_NOTIFY)),
                                    &notify, nullptr);
    }
    default:
        break;
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        AFX_CTLCOLOR ctl;
        ctl.hDC = reinterpret_cast<HDC>(wParam);
        ctl.nCtlType = message - WM_CTLCOLORMSGBOX;
        ctl.hWnd = m_hWnd;
        LRESULT brush = 0;
        // The handler gets a pointer to ctl, which lives only for this call, in place of the usual
        // parameters.
        if (!CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), &brush)) return FALSE;
        if (result) *result = brush;
        // A null brush counts as no answer, so the parent still chooses.
        return brush != 0;
    }
    return FALSE;
}

// Only a control with a permanent object can take its message back; for others the parent goes on.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    CWnd* wnd = FromHandlePermanent(child);
    return wnd ? wnd->SendChildNotifyLastMsg(result) : FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result)
{
    const auto& stack = CurrentMessages();
    if (stack.empty()) return FALSE;
    // The top of the stack is the parent's message, still being handled. It is copied because the
    // handlers called next may push more.
    const MSG msg = stack.back();
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, result);
}

void CWnd::SetMenuItemHandlers(MenuItemDrawer drawer, MenuItemMeasurer measurer)
{
    g_menuDrawer = drawer;
    g_menuMeasurer = measurer;
}

// ---- default handlers ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }

// Undoes the attachment when the window ends. The order matters: Default needs m_hWnd and
// m_pfnSuper, so Detach comes after it, and PostNcDestroy comes last because an override may
// delete the object.
void CWnd::OnNcDestroy()
{
    if (CWinThread* thread = AfxGetThread()) {
        // Only the calling thread's object is looked at, so the loop that ends is the one of the
        // thread on which the window is destroyed.
        if (thread->m_pMainWnd == this) {
            // The main window closes the thread's (the application's) loop.
            ::PostQuitMessage(0);
            thread->m_pMainWnd = nullptr;
        }
        if (thread->m_pActiveWnd == this) thread->m_pActiveWnd = nullptr;
    }
    // Remembered to see whether Default changes the procedure. If it does, the new one is kept; if
    // not, the procedure from before the attachment goes back.
    const auto proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWL_WNDPROC));
    Default();
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWL_WNDPROC)) == proc && m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    Detach();
    PostNcDestroy();
}

// These handlers pass their message on through Default and ignore their parameters. An override
// that leaves out the base call keeps the message from the default procedure; for OnPaint it must
// then call BeginPaint and EndPaint itself.
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnTimeChange() { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }

// For a menu item hwndItem holds the menu handle, not a window. The process-wide drawer is tried
// first, then the menu's permanent object. A control's item goes back to the control by
// reflection, and what is left goes to Default.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item)
{
    if (item && item->CtlType == ODT_MENU) {
        if (g_menuDrawer && g_menuDrawer(item)) return;
        if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(item->hwndItem))) {
            menu->DrawItem(item);
            return;
        }
    } else if (item && ReflectLastMsg(item->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT item)
{
    if (item && item->CtlType == ODT_MENU) {
        if (g_menuMeasurer && g_menuMeasurer(item)) return;
        // The measure structure carries no menu handle, unlike the draw one, so the window system
        // is asked which menu is meant.
        if (CMenu* menu = CMenu::FromHandlePermanent(platform::gui::MenuOfOwnerDrawItem())) {
            menu->MeasureItem(item);
            return;
        }
    } else if (item) {
        // The item names no window: its control is the child with its id.
        HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(item->CtlID));
        if (control && ReflectLastMsg(control)) return;
    }
    Default();
}

// The control's object may supply the brush first; a missing object or a null brush leaves the
// choice to the default procedure. The brush is not freed after use, so its owner must keep it
// alive.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT)
{
    LRESULT result = 0;
    if (wnd && ReflectLastMsg(wnd->m_hWnd, &result)) return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

// Default passes on the original lParam, so the default procedure fills in the caller's own
// structure, and an override can adjust it after the base call.
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnNcPaint() { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
