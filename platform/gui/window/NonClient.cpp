// The non-client area the window system draws itself: a thin border, a caption with the
// window's text and a close box, 3-D client edges, and room for scroll bars. Since a kiosk runs
// without a window manager, this is the only frame a window gets.
#include <algorithm>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/gdi/DeviceContext.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/window/WindowInternals.h"
#include "platform/gui/window/WindowRecord.h"

namespace platform::gui {

namespace {

// Thickness of each part of the frame in pixels. Zero means the window lacks that part, and the
// layout, hit test and painting all rely on this.
struct Frame {
    int border = 0;
    int caption = 0;
    int menu = 0;
    int edge = 0;
    int vscroll = 0;
    int hscroll = 0;
};

Frame FrameOf(DWORD style, DWORD exStyle)
{
    Frame f;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Testing for either alone would
    // give a merely bordered window a caption.
    const bool captionBar = (style & WS_CAPTION) == WS_CAPTION;
    if ((style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) f.border = 1;
    if (captionBar) f.caption = (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : CaptionHeight();
    if (exStyle & WS_EX_CLIENTEDGE) f.edge = 2;
    else if (exStyle & WS_EX_STATICEDGE) f.edge = 1;
    if (style & WS_VSCROLL) f.vscroll = GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) f.hscroll = GetSystemMetrics(SM_CYHSCROLL);
    return f;
}

// A window's frame; a top-level one's with the height of its menu bar.
Frame FrameOf(const WindowRecord& w)
{
    Frame f = FrameOf(w.style, w.exStyle);
    // Children leave here with no menu bar, and keep their border even when maximised.
    if (w.IsChild()) return f;
    f.menu = MenuBarHeight(w.menu);
    // A maximised window's border lies beyond the screen's edges: the client area reaches them.
    if (w.maximized) f.border = 0;
    return f;
}

// Rectangles in window coordinates (0, 0 = the window's top-left corner).
RECT CaptionRect(const WindowRecord& w, const Frame& f)
{
    const int width = w.window.right - w.window.left;
    // With a border of 1 and a caption of 30, a window 800 wide gets 1, 1, 799, 31.
    return RECT{f.border, f.border, width - f.border, f.border + f.caption};
}

RECT CloseBoxRect(const WindowRecord& w, const Frame& f)
{
    RECT caption = CaptionRect(w, f);
    // The empty rectangle stands for no close box: PtInRect never matches it, and painting tests
    // for it.
    if (!(w.style & WS_SYSMENU) || f.caption == 0) return RECT{};
    // Half as wide again as it is high: a caption of 30 gives 45, so with a right edge at 799 the
    // box starts at 754. In a very narrow window it stops at the caption's left edge.
    caption.left = std::max(caption.left, caption.right - f.caption * 3 / 2);
    return caption;
}

bool IsActive(const WindowRecord& w)
{
    return GetActiveWindow() == w.handle;
}

} // namespace

int CaptionHeight()
{
    // Also reported through GetSystemMetrics, so code that sizes windows by the metrics agrees
    // with the frame drawn here.
    return 30;
}

RECT MenuBarRect(const WindowRecord& w)
{
    const Frame f = FrameOf(w);
    if (!f.menu) return RECT{};
    const int width = w.window.right - w.window.left;
    const int top = f.border + f.caption;
    return RECT{f.border, top, width - f.border, top + f.menu};
}

void CalcClientRect(const WindowRecord& w, RECT& client)
{
    const Frame f = FrameOf(w);
    // Works in the coordinates of w.window, whereas the hit test and painting below take w.client
    // as relative to the window's corner. A window 100, 100, 500, 400 with border 1, caption 30
    // and edge 2 yields 103, 133, 497, 397.
    client = w.window;
    client.left += f.border + f.edge;
    client.right -= f.border + f.edge + f.vscroll;
    client.top += f.border + f.caption + f.menu + f.edge;
    client.bottom -= f.border + f.edge + f.hscroll;
    // A window smaller than its frame gets an empty client area rather than one with its sides
    // swapped.
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
}

int NonClientHitTest(WindowRecord& w, POINT screen)
{
    const POINT origin = WindowOriginOnScreen(w);
    const POINT p{screen.x - origin.x, screen.y - origin.y};
    const RECT whole{0, 0, w.window.right - w.window.left, w.window.bottom - w.window.top};
    if (!PtInRect(&whole, p)) return HTNOWHERE;
    if (PtInRect(&w.client, p)) return HTCLIENT;
    const Frame f = FrameOf(w);
    const RECT close = CloseBoxRect(w, f);
    // Must come before the caption test, because the close box lies inside the caption rectangle.
    if (PtInRect(&close, p)) return HTCLOSE;
    const RECT menuBar = MenuBarRect(w);
    if (PtInRect(&menuBar, p)) return HTMENU;
    const RECT caption = CaptionRect(w, f);
    if (PtInRect(&caption, p)) return HTCAPTION;
    // The bar's strip starts where the client area ends, inside the client edge, and is only as
    // tall as the client area.
    if (f.vscroll && p.x >= w.client.right && p.x < w.client.right + f.vscroll && p.y >= w.client.top && p.y < w.client.bottom)
        return HTVSCROLL;
    if (f.hscroll && p.y >= w.client.bottom && p.y < w.client.bottom + f.hscroll && p.x >= w.client.left && p.x < w.client.right)
        return HTHSCROLL;
    // What remains is the border, the client edge and the corner between two scroll bars.
    return HTBORDER;
}

void PaintNonClient(WindowRecord& w)
{
    const Frame f = FrameOf(w);
    if (!f.border && !f.caption && !f.menu && !f.edge && !f.vscroll && !f.hscroll) return;
    // The frame lies outside every client area: its DC leaves the windows' own pixels as they are.
    HDC dc = CreateWindowDeviceContext(w.handle, true, nullptr);
    if (!dc) return;
    const RECT whole{0, 0, w.window.right - w.window.left, w.window.bottom - w.window.top};
    if (f.border) {
        HBRUSH border = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(dc, &whole, border);
        DeleteObject(border);
    }
    if (f.caption) {
        const bool active = IsActive(w);
        RECT caption = CaptionRect(w, f);
        FillRect(dc, &caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        // The negative height asks for characters 14 pixels high, not for a line of that height.
        HFONT font = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Segoe UI");
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        const COLORREF textColor = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        SetTextColor(dc, textColor);
        const RECT close = CloseBoxRect(w, f);
        RECT text = caption;
        text.left += 10;
        // Keeps a long title from running under the close box; it ends in an ellipsis instead.
        if (!IsRectEmpty(&close)) text.right = close.left;
        DrawText(dc, w.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The font has to be out of the DC before it is deleted. The same order is kept for the
        // pen below.
        SelectObject(dc, oldFont);
        DeleteObject(font);
        if (!IsRectEmpty(&close)) {
            const int cx = (close.left + close.right) / 2;
            const int cy = (close.top + close.bottom) / 2;
            // Half the size of the cross: 5 for a caption of 30, 4 for a tool window's 24, and
            // never below 3.
            const int half = std::max(3, f.caption / 6);
            HPEN pen = CreatePen(PS_SOLID, 1, textColor);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            for (int d = 0; d < 2; ++d) {  // two pixels wide, so the cross reads on a touch screen
                MoveToEx(dc, cx - half + d, cy - half, nullptr);
                // LineTo leaves out its end point, so the target lies one pixel further along the
                // diagonal to keep both strokes symmetrical.
                LineTo(dc, cx + half + d + 1, cy + half + 1);
                MoveToEx(dc, cx + half + d, cy - half, nullptr);
                LineTo(dc, cx - half + d - 1, cy + half + 1);
            }
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
    }
    if (f.menu) {
        const HWND handle = w.handle;  // the window's handlers may change the record
        PaintMenuBar(handle, dc, MenuBarRect(w));
        // A handler may have destroyed the window, leaving w dangling. Only the saved handle may
        // be used until this lookup succeeds.
        if (!Lookup(handle)) {
            ReleaseDC(handle, dc);
            return;
        }
    }
    if (f.edge) {
        // The edge runs around the client area and the scroll bars together, so the bars appear
        // inside the sunken frame.
        RECT edge{w.client.left - f.edge, w.client.top - f.edge, w.client.right + f.vscroll + f.edge,
                  w.client.bottom + f.hscroll + f.edge};
        DrawEdge(dc, &edge, f.edge == 2 ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT);
    }
    // With both bars present, the square where they meet belongs to neither and would stay
    // unpainted.
    if (f.vscroll && f.hscroll) {
        RECT corner{w.client.right, w.client.bottom, w.client.right + f.vscroll, w.client.bottom + f.hscroll};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (f.vscroll || f.hscroll) PaintWindowScrollBars(w.handle, dc);
    ReleaseDC(w.handle, dc);
}

} // namespace platform::gui

// Fixed sizes apart from the screen's own. FrameOf takes its scroll bar widths and tool window
// caption from here, so changing those values moves client areas as well. An index not listed
// gives 0.
int GetSystemMetrics(int index)
{
    const SIZE screen = platform::gui::ScreenSize();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
    case SM_CXVIRTUALSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
    case SM_CYMAXIMIZED:
    case SM_CYVIRTUALSCREEN:
        return screen.cy;
    case SM_CYFULLSCREEN:
        // The height left for a client area below a caption: 1050 on a screen 1080 high.
        return screen.cy - platform::gui::CaptionHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 17;
    case SM_CYCAPTION:
        return platform::gui::CaptionHeight();
    case SM_CYSMCAPTION:
        return 24;
    // Matches the one-pixel border FrameOf gives every bordered style, including the sizable one.
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
        return 1;
    // The same thickness FrameOf uses for WS_EX_CLIENTEDGE; the two have to change together.
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 20;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 15;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return platform::gui::CaptionHeight();
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CMONITORS:
        return 1;
    case SM_DIGITIZER:
        return 0xC1;  // integrated touch, multi-input, ready
    case SM_MAXIMUMTOUCHES:
        return 10;
    default:
        return 0;
    }
}

DWORD GetSysColor(int index)
{
    // Light colours of a current desktop; the caption matches the framework's touch bars.
    static const COLORREF colors[] = {
        RGB(200, 200, 200), RGB(0, 0, 0),       RGB(60, 60, 60),    RGB(160, 160, 160), RGB(240, 240, 240),
        RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
        RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(240, 240, 240),
        RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
        RGB(181, 181, 181), RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
        RGB(240, 240, 240),
    };
    // The position in the table is the COLOR_ index, so entries must keep their order:
    // COLOR_HIGHLIGHT is 13 and finds RGB(0, 120, 215). The last valid index is 30. Anything
    // outside gives 0, which a caller cannot tell from black.
    if (index < 0 || index >= static_cast<int>(sizeof(colors) / sizeof(colors[0]))) return 0;
    return colors[index];
}
