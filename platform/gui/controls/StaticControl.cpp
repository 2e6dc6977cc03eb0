// The static control: text, frames and filled rectangles, bitmaps and icons (from the template
// caption "#id" or STM_SETIMAGE), and owner-drawn statics.
#include "platform/gui/controls/ControlInternals.h"

namespace platform::gui {

namespace {

// Draws a label, shape, picture or owner-drawn area, chosen on each paint from the type bits of
// the window style. Handle offers a message to the shared font and paint helpers first and then
// deals with the rest itself. Pictures come in through SetImage, from the caption at creation or
// from a message later; it records who owns the handle, fits the window to the picture and asks
// for a repaint. A bitmap loaded here is deleted when it is replaced or when the control goes,
// while handles passed in by messages stay the caller's.
class Static : public ControlState {
public:
    explicit Static(HWND hwnd) : ControlState(hwnd) {}
    ~Static() { ReleaseOwnImage(); }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Type() const { return Style() & SS_TYPEMASK; }
    bool IsImage() const { return Type() == SS_BITMAP || Type() == SS_ICON; }
    void Paint(HDC dc);
    void PaintText(HDC dc, const RECT& client);
    void PaintImage(HDC dc, const RECT& client);
    SIZE ImageSize() const;
    void FitToImage();
    void ReleaseOwnImage();
    HANDLE SetImage(UINT type, HANDLE image, bool owned);

    UINT m_imageType = IMAGE_BITMAP;
    HANDLE m_image = nullptr;
    bool m_ownsImage = false;  // loaded from the template's "#id"
};

void Static::ReleaseOwnImage()
{
    if (!m_ownsImage || !m_image) return;
    if (m_imageType == IMAGE_BITMAP) DeleteObject(m_image);
    m_ownsImage = false;
}

// A zero size stands for no image or a failed query, and FitToImage then leaves the window as it
// is.
SIZE Static::ImageSize() const
{
    if (!m_image) return SIZE{};
    if (m_imageType == IMAGE_ICON) {
        ICONINFO info;
        if (!GetIconInfo(static_cast<HICON>(m_image), &info)) return SIZE{};
        BITMAP bm{};
        GetObject(info.hbmColor, sizeof bm, &bm);
        DeleteObject(info.hbmColor);
        return SIZE{bm.bmWidth, bm.bmHeight};
    }
    BITMAP bm{};
    if (!GetObject(m_image, sizeof bm, &bm)) return SIZE{};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// With SS_CENTERIMAGE or SS_REALSIZECONTROL the window keeps its size, and PaintImage centres or
// scales the picture inside it instead.
void Static::FitToImage()
{
    if (!m_image || (Style() & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) return;
    const SIZE size = ImageSize();
    if (size.cx > 0 && size.cy > 0)
        SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HANDLE Static::SetImage(UINT type, HANDLE image, bool owned)
{
    // The old state is saved first, and the new state must be complete before FitToImage, which
    // measures the image through m_image and m_imageType.
    HANDLE old = m_image;
    const bool oldOwned = m_ownsImage;
    const UINT oldType = m_imageType;
    m_imageType = type;
    m_image = image;
    m_ownsImage = owned;
    if (oldOwned && old && oldType == IMAGE_BITMAP) {
        DeleteObject(old);
        // The caller may delete or reuse the handle it gets back, so a bitmap that was just
        // deleted here is reported as none.
        old = nullptr;
    }
    FitToImage();
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

void Static::PaintText(HDC dc, const RECT& client)
{
    const DWORD style = Style();
    UINT format = DT_EXPANDTABS;
    switch (Type()) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_SINGLELINE; break;
    default: format |= DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // DrawText centres vertically only on a single line, so word breaking has to go.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format |= DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format |= DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format |= DT_WORD_ELLIPSIS; break;
    default: break;
    }
    // Comes after the ControlBrush call in Paint, so the grey replaces a text colour set there.
    if (!Enabled()) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, Font());
    const std::string text = WindowTextOf(hwnd);
    RECT area = client;
    DrawText(dc, text.c_str(), -1, &area, format);
    SelectObject(dc, old);
}

void Static::PaintImage(HDC dc, const RECT& client)
{
    if (!m_image) return;
    const SIZE size = ImageSize();
    int x = 0, y = 0, cx = size.cx, cy = size.cy;
    // Scaling to the client area wins if both styles are set. For centring, a 32 wide image in a
    // 100 wide client starts at 34; a 120 wide one starts at -10 and is cut on both sides.
    if (Style() & SS_REALSIZECONTROL) {
        cx = client.right;
        cy = client.bottom;
    } else if (Style() & SS_CENTERIMAGE) {
        x = (client.right - size.cx) / 2;
        y = (client.bottom - size.cy) / 2;
    }
    if (m_imageType == IMAGE_ICON) {
        DrawIconEx(dc, x, y, static_cast<HICON>(m_image), cx, cy, 0, nullptr, DI_NORMAL);
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, m_image);
    // An unscaled picture is copied pixel for pixel; only a changed size needs the slower HALFTONE
    // stretch.
    if (cx == size.cx && cy == size.cy) {
        BitBlt(dc, x, y, cx, cy, source, 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, x, y, cx, cy, source, 0, 0, size.cx, size.cy, SRCCOPY);
    }
    // Takes the bitmap out of the memory DC before that goes, as a bitmap can be selected into
    // only one DC at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

void Static::Paint(HDC dc)
{
    const RECT client = Client();
    // Undoes the colours, modes and other DC settings changed while painting, including those a
    // parent makes during WM_DRAWITEM.
    const int saved = SaveDC(dc);
    const DWORD type = Type();
    auto fill = [&](int colour) { FillRect(dc, &client, GetSysColorBrush(colour)); };
    auto frame = [&](int colour) { FrameRect(dc, &client, GetSysColorBrush(colour)); };
    switch (type) {
    case SS_BLACKRECT: fill(COLOR_3DDKSHADOW); break;
    case SS_GRAYRECT: fill(COLOR_3DSHADOW); break;
    case SS_WHITERECT: fill(COLOR_3DHIGHLIGHT); break;
    case SS_BLACKFRAME: frame(COLOR_3DDKSHADOW); break;
    case SS_GRAYFRAME: frame(COLOR_3DSHADOW); break;
    case SS_WHITEFRAME: frame(COLOR_3DHIGHLIGHT); break;
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME: {
        RECT r = client;
        // The horizontal and vertical kinds are single etched lines along the top or left edge,
        // not full frames.
        const UINT sides = type == SS_ETCHEDHORZ ? BF_TOP : type == SS_ETCHEDVERT ? BF_LEFT : BF_RECT;
        DrawEdge(dc, &r, EDGE_ETCHED, sides);
        break;
    }
    case SS_OWNERDRAW: {
        // The returned brush is not used: filling the area is left to the parent's WM_DRAWITEM
        // handler.
        ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_STATIC;
        item.CtlID = static_cast<UINT>(Id());
        item.itemAction = ODA_DRAWENTIRE;
        if (!Enabled()) item.itemState |= ODS_DISABLED;
        item.hwndItem = hwnd;
        item.hDC = dc;
        item.rcItem = client;
        if (HWND parent = GetParent(hwnd))
            SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
        break;
    }
    case SS_BITMAP:
    case SS_ICON:
        FillRect(dc, &client, ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC));
        PaintImage(dc, client);
        break;
    default:
        FillRect(dc, &client, ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC));
        PaintText(dc, client);
        break;
    }
    RestoreDC(dc, saved);
}

LRESULT Static::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (HandleFont(message, wParam, lParam, result)) return result;
    if (HandlePaintMessage(hwnd, message, wParam, [this](HDC dc) { Paint(dc); })) return 0;
    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (IsImage() && cs && cs->lpszName) {
            const UINT id = ResourceNumber(cs->lpszName);
            // LoadBitmap makes a bitmap that the control must delete, so it is marked as owned.
            // LoadIcon returns a shared icon, which must not be destroyed. An id of 0 loads
            // nothing.
            if (id && Type() == SS_BITMAP) SetImage(IMAGE_BITMAP, LoadBitmap(nullptr, MAKEINTRESOURCE(id)), true);
            else if (id) SetImage(IMAGE_ICON, LoadIcon(nullptr, MAKEINTRESOURCE(id)), false);
        }
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST:
        // Without SS_NOTIFY the mouse passes through to the window underneath, such as the dialog
        // or a group box.
        if (!(Style() & SS_NOTIFY)) return HTTRANSPARENT;
        break;
    case WM_ERASEBKGND: return TRUE;
    case WM_SETTEXT: {
        // The text is stored before the repaint is asked for, since PaintText reads it back from
        // the window.
        const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        // Text and owner-drawn content depend on the enabled state, so both directions need a
        // repaint.
        InvalidateRect(hwnd, nullptr, TRUE);
        if (Style() & SS_NOTIFY) Notify(wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_LBUTTONDOWN:
        if (Style() & SS_NOTIFY) Notify(STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (Style() & SS_NOTIFY) Notify(STN_DBLCLK);
        return 0;
    case STM_SETIMAGE:
        // Painting and measuring know only bitmaps and icons, so other kinds are refused and the
        // present image stays.
        if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON) return 0;
        return reinterpret_cast<LRESULT>(SetImage(static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam), false));
    case STM_GETIMAGE:
        // Asking for the other kind gives 0, so a caller does not take an icon handle for a
        // bitmap.
        return static_cast<UINT>(wParam) == m_imageType ? reinterpret_cast<LRESULT>(m_image) : 0;
    case STM_SETICON:
        return reinterpret_cast<LRESULT>(SetImage(IMAGE_ICON, reinterpret_cast<HANDLE>(wParam), false));
    case STM_GETICON:
        return m_imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(m_image) : 0;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<Static>(hwnd, message, wParam, lParam);
}

} // namespace platform::gui
