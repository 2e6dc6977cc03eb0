// The default handling of window messages.
#include <algorithm>
#include <cstring>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/window/WindowInternals.h"
#include "platform/gui/window/WindowRecord.h"

using namespace platform::gui;

namespace {

// Gives windows their standard answers to messages that reach DefWindowProc. It looks up the
// WindowRecord, returns 0 for a handle without one, and answers from the record or turns the
// message into another: a click on the close button becomes WM_SYSCOMMAND, then WM_CLOSE, then
// DestroyWindow. Code run by a nested SendMessage can destroy the window, so the record must be
// looked up again before it is used after such a call. Child windows pass cursor, activation,
// wheel and context-menu messages to their parent.
HBRUSH ClassBackground(const WindowRecord& w)
{
    return w.cls ? w.cls->wc.hbrBackground : nullptr;
}

// The text background colour and the returned brush use the same system colour; otherwise the text
// would stand in boxes of another shade. System colour brushes are shared, so the caller must not
// delete the result.
LRESULT CtlColor(HWND, UINT message, WPARAM wParam)
{
    HDC dc = reinterpret_cast<HDC>(wParam);
    const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    const int background = window ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

void StoreText(WindowRecord& w, const char* text)
{
    w.text = text ? text : "";
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME. Testing for nonzero would also
    // accept a window that has only a border.
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        // Read before frameDirty is set, because PaintStateChanged needs to be told the earlier
        // state.
        const bool before = w.NeedsPaint();
        w.frameDirty = true;
        PaintStateChanged(w, before);
    }
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // The name may be a resource id held in the pointer, which must not be read as a string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        if (!params) return 0;
        // Works on a scratch record with the proposed rectangle, so that asking for a client area
        // does not change the live window.
        WindowRecord probe;
        probe.style = w->style;
        probe.exStyle = w->exStyle;
        probe.menu = w->menu;
        probe.maximized = w->maximized;
        probe.window = params->rgrc[0];
        CalcClientRect(probe, params->rgrc[0]);
        return 0;
    }
    case WM_NCHITTEST:
        return NonClientHitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        PaintNonClient(*w);
        return 0;
    case WM_NCACTIVATE:
        if ((w->style & WS_CAPTION) == WS_CAPTION) {
            const bool before = w->NeedsPaint();
            w->frameDirty = true;
            PaintStateChanged(*w, before);
        }
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty BeginPaint and EndPaint pair validates the update region; without it WM_PAINT
        // would keep coming back.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = ClassBackground(*w);
        if (!brush) return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_SETTEXT:
        StoreText(*w, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        const int size = static_cast<int>(wParam);
        if (!buffer || size <= 0) return 0;
        // One byte is kept for the terminator: with "Hello" and a size of 5, four characters are
        // copied and 4 is returned.
        const int n = std::min<int>(static_cast<int>(w->text.size()), size - 1);
        std::memcpy(buffer, w->text.data(), static_cast<size_t>(n));
        buffer[n] = '\0';
        return n;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are reserved for system use, so 0xF012 is handled as
        // SC_MOVE, 0xF010.
        switch (wParam & 0xFFF0) {
        // Goes through WM_CLOSE so that the window's own procedure can ask the user or refuse.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        case SC_MOVE: BeginCaptionMove(hwnd, CursorPosition()); break;
        default: break;
        }
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!pos) return 0;
        if (!(pos->flags & SWP_NOMOVE))
            SendMessage(hwnd, WM_MOVE, 0, MAKEPOINTLPARAM(w->window.left + w->client.left, w->window.top + w->client.top));
        // The WM_MOVE handler may have destroyed the window, so the record is fetched again before
        // its size is read.
        if (!(pos->flags & SWP_NOSIZE) && (w = Lookup(hwnd)) != nullptr)
            SendMessage(hwnd, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                        MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
        return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return CtlColor(hwnd, message, wParam);
    case WM_SETCURSOR: {
        // The parent is asked first, and a nonzero answer means it has set the cursor.
        if (w->IsChild() && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        // A parent asked about a child's cursor leaves it to the child.
        if (reinterpret_cast<HWND>(wParam) != hwnd) return FALSE;
        if (LOWORD(lParam) == HTCLIENT && w->cursor) {
            SetCursor(w->cursor);
            return TRUE;
        }
        if (LOWORD(lParam) != HTCLIENT) {
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
            return TRUE;
        }
        return FALSE;
    }
    case WM_MOUSEACTIVATE:
        if (w->IsChild()) {
            const LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // The high word is nonzero for a minimized window, which gets no focus. Focus already on a
        // child stays there.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            HWND focus = GetFocus();
            if (focus != hwnd && !IsChild(hwnd, focus)) SetFocus(hwnd);
        }
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) BeginCaptionMove(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else if (wParam == HTCLOSE) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (wParam == HTMENU && w)
            HandleMenuBarClick(hwnd, MenuBarRect(*w), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else if (wParam == HTVSCROLL || wParam == HTHSCROLL)
            HandleScrollBarClick(hwnd, static_cast<int>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 says that Alt is down. The root window is closed, even when a control inside it
        // has the focus.
        if (wParam == VK_F4 && (lParam & (1 << 29))) PostMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_RBUTTONUP: {
        // A right click asks the window, and by default its parents, for a context menu.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_RBUTTONUP carries client coordinates, but WM_CONTEXTMENU needs screen coordinates.
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKEPOINTLPARAM(p.x, p.y));
        return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        if (w->IsChild()) return SendMessage(w->parent, message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}
