// The header control (WC_HEADER): a row of captions laid out from the left by their widths, a
// caption pressed and released as a button, a divider dragged to change a width, each step told
// to the parent (WinControls.h describes the notifications).
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/WinControls.h"

namespace platform::gui {

namespace {

constexpr int kTextPad = 6;  // left and right of a caption's text
constexpr int kPadY = 4;     // above and below the text line
constexpr int kGrip = 5;     // a divider answers this far either side of it

// Two gestures share the mouse: dragging a divider (m_tracked) and holding a caption (m_pressed).
// OnButtonDown starts one or the other and takes the capture, OnMouseMove follows it, and
// OnButtonUp or a lost capture ends it. The parent may insert or delete items while it handles a
// notification, so indices are checked again after each Notify before they are used.
class Header : public ControlState {
public:
    explicit Header(HWND hwnd) : ControlState(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Item {
        std::string text;
        int width = 0;
        int format = HDF_LEFT | HDF_STRING;
        LPARAM data = 0;
    };

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    RECT ItemRect(int index) const;
    int HitTest(POINT client, UINT& flags) const;
    int LayoutHeight() const;
    void AskFormat();
    LRESULT Notify(UINT codeA, UINT codeW, int index, UINT mask, const Item& values) const;
    // Applies the fields of change named in its mask, framed by HDN_ITEMCHANGING/CHANGED; false
    // when the parent refused it.
    bool Change(int index, const HDITEMA& change);
    void ChangeWidth(int index, int width);
    void Read(const Item& item, HDITEMA& out) const;
    int Insert(int index, const HDITEMA& in);
    void OnButtonDown(POINT client);
    void OnMouseMove(POINT client);
    void OnButtonUp(POINT client);
    void EndTrack();
    void Paint(HDC dc);
    // While WM_SETREDRAW has drawing off, the need is merely noted; turning it on again makes one
    // repaint of however many changes came between.
    void Redraw()
    {
        if (m_redraw) InvalidateRect(hwnd, nullptr, TRUE);
        else m_redrawDue = true;
    }

    std::vector<Item> m_items;
    bool m_unicode = false;  // the parent asked for the W notifications
    int m_pressed = -1;      // the caption held down
    // Whether the pointer is still over the held caption; it has meaning while m_pressed is not
    // -1, and decides both the pressed look and whether the release is a click.
    bool m_pressedOver = false;
    int m_tracked = -1;      // the item whose divider is dragged
    int m_grab = 0;          // pointer x minus the divider's x at the press
    // The width last proposed to the parent. Without HDS_FULLDRAG it runs ahead of the item's own
    // width until the drag ends.
    int m_trackWidth = 0;
    bool m_redraw = true;  // WM_SETREDRAW
    bool m_redrawDue = false;
};

// The index must be valid. The left edge is the sum of the widths before it: with widths 50, 80
// and 30, item 1 spans 50 to 130. The result is not clipped, so it may reach past the client area.
RECT Header::ItemRect(int index) const
{
    int left = 0;
    for (int i = 0; i < index; ++i) left += m_items[static_cast<size_t>(i)].width;
    const RECT client = Client();
    return RECT{left, 0, left + m_items[static_cast<size_t>(index)].width, client.bottom};
}

// Outside the client area the side flags combine, as above and to the left at once, and the result
// is -1. Inside, dividers are tried before captions because their grip overlaps the captions: with
// a first width of 100 and no scaling, x = 97 is 3 from the divider and yields HHT_ONDIVIDER for
// item 0, not its caption.
int Header::HitTest(POINT client, UINT& flags) const
{
    const RECT area = Client();
    flags = 0;
    if (client.x < area.left) flags |= HHT_TOLEFT;
    if (client.x >= area.right) flags |= HHT_TORIGHT;
    if (client.y < area.top) flags |= HHT_ABOVE;
    if (client.y >= area.bottom) flags |= HHT_BELOW;
    if (flags) return -1;
    // The divider nearest the point; of two as near (a zero width between them) the later one,
    // so that a collapsed column can be pulled open again.
    int divider = -1;
    int best = ScaleToScreen(kGrip) + 1;
    int left = 0;
    for (int i = 0; i < Count(); ++i) {
        const int right = left + m_items[static_cast<size_t>(i)].width;
        const int distance = std::abs(client.x - right);
        if (distance <= best) {
            best = distance;
            divider = i;
        }
        left = right;
    }
    if (divider >= 0) {
        flags = HHT_ONDIVIDER;
        return divider;
    }
    left = 0;
    for (int i = 0; i < Count(); ++i) {
        const int right = left + m_items[static_cast<size_t>(i)].width;
        if (client.x >= left && client.x < right) {
            flags = HHT_ONHEADER;
            return i;
        }
        left = right;
    }
    // Inside the client area but to the right of the last item.
    flags = HHT_NOWHERE;
    return -1;
}

// A font 16 high with an unscaled padding of 4 gives 24. A hidden header reports 0 and so takes no
// room in HDM_LAYOUT.
int Header::LayoutHeight() const
{
    if (Style() & HDS_HIDDEN) return 0;
    return FontHeight(Font()) + 2 * ScaleToScreen(kPadY);
}

void Header::AskFormat()
{
    HWND parent = GetParent(hwnd);
    // The answer selects both the notification code and the structure type in Notify. Without a
    // parent the A form stands.
    m_unicode = parent && SendMessage(parent, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(hwnd), NF_QUERY) == NFR_UNICODE;
}

// An NMHEADERA or NMHEADERW with its HDITEMA or HDITEMW, sent to the header's parent.
template <class Notification, class ItemType>
LRESULT SendHeaderNotify(HWND hwnd, HWND parent, UINT code, int index, UINT mask, int width, int format, LPARAM data)
{
    ItemType item;
    item.mask = mask;
    item.cxy = width;
    item.fmt = format;
    item.lParam = data;
    Notification header;
    header.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), code};
    header.iItem = index;
    // Both structures live on this stack frame, which suffices because SendMessage returns after
    // the parent has handled the message; the parent must not keep the pointer.
    header.pitem = &item;
    return SendMessage(parent, WM_NOTIFY, header.hdr.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Returns the parent's answer, where nonzero means refusal or stop to the callers that look at it;
// without a parent the 0 reads as consent. The fields of values are passed on by value before the
// message goes out, so values may refer into m_items even if the parent changes the items
// meanwhile.
LRESULT Header::Notify(UINT codeA, UINT codeW, int index, UINT mask, const Item& values) const
{
    HWND parent = GetParent(hwnd);
    if (!parent) return 0;
    if (m_unicode)
        return SendHeaderNotify<NMHEADERW, HDITEMW>(hwnd, parent, codeW, index, mask, values.width, values.format, values.data);
    return SendHeaderNotify<NMHEADERA, HDITEMA>(hwnd, parent, codeA, index, mask, values.width, values.format, values.data);
}

bool Header::Change(int index, const HDITEMA& change)
{
    // The change is built on a copy, so a refusal leaves the stored item untouched and the parent
    // is shown the values after clamping.
    Item next = m_items[static_cast<size_t>(index)];
    // Insert clamps in the same way, so stored widths are never negative and the edges summed from
    // them never run backwards.
    if (change.mask & HDI_WIDTH) next.width = std::max(0, change.cxy);
    if (change.mask & HDI_FORMAT) next.format = change.fmt;
    if (change.mask & HDI_LPARAM) next.data = change.lParam;
    // LPSTR_TEXTCALLBACK is a marker and not the address of a string, so it must be compared
    // before anything is read through it; it is stored as empty text, as null is.
    if (change.mask & HDI_TEXT) next.text = change.pszText && change.pszText != LPSTR_TEXTCALLBACK ? change.pszText : "";
    // The notification's item carries no text, so a text change is announced without HDI_TEXT in
    // the mask.
    const UINT told = change.mask & (HDI_WIDTH | HDI_FORMAT | HDI_LPARAM);
    if (Notify(HDN_ITEMCHANGINGA, HDN_ITEMCHANGINGW, index, told, next)) return false;
    if (!Valid(index)) return false;  // the parent took the item away meanwhile
    m_items[static_cast<size_t>(index)] = next;
    Redraw();
    Notify(HDN_ITEMCHANGEDA, HDN_ITEMCHANGEDW, index, told, next);
    return true;
}

void Header::ChangeWidth(int index, int width)
{
    // An equal width is dropped here so that the parent gets no changing and changed pair for
    // nothing. The check of the index also covers -1, which OnMouseMove passes when the drag ended
    // during its notification.
    if (!Valid(index) || m_items[static_cast<size_t>(index)].width == width) return;
    HDITEMA change;
    change.mask = HDI_WIDTH;
    change.cxy = width;
    Change(index, change);
}

void Header::Read(const Item& item, HDITEMA& out) const
{
    if (out.mask & HDI_WIDTH) out.cxy = item.width;
    if (out.mask & HDI_FORMAT) out.fmt = item.format;
    if (out.mask & HDI_LPARAM) out.lParam = item.data;
    if ((out.mask & HDI_TEXT) && out.pszText && out.cchTextMax > 0) {
        // One place is kept for the terminator: with cchTextMax 4, "Name" is returned as "Nam".
        const size_t n = std::min(item.text.size(), static_cast<size_t>(out.cchTextMax - 1));
        std::copy_n(item.text.begin(), n, out.pszText);
        out.pszText[n] = '\0';
    }
}

int Header::Insert(int index, const HDITEMA& in)
{
    if (index < 0) return -1;
    // An index past the end appends: 10 in a list of 3 becomes 3, and that real position is
    // returned.
    index = std::min(index, Count());
    Item item;
    if (in.mask & HDI_WIDTH) item.width = std::max(0, in.cxy);
    if (in.mask & HDI_FORMAT) item.format = in.fmt;
    if (in.mask & HDI_LPARAM) item.data = in.lParam;
    if ((in.mask & HDI_TEXT) && in.pszText && in.pszText != LPSTR_TEXTCALLBACK) item.text = in.pszText;
    m_items.insert(m_items.begin() + index, std::move(item));
    // A held or dragged item at or after the new one moves up by one, so the gesture stays with
    // the same item: inserting at 1 turns 2 into 3. The idle value -1 is below any index accepted
    // here and stays.
    if (m_pressed >= index) ++m_pressed;
    if (m_tracked >= index) ++m_tracked;
    Redraw();
    return index;
}

void Header::OnButtonDown(POINT client)
{
    UINT flags = 0;
    const int hit = HitTest(client, flags);
    if (hit < 0) return;
    if (flags & HHT_ONDIVIDER) {
        const Item& item = m_items[static_cast<size_t>(hit)];
        // A nonzero answer forbids the drag before any state is set or the mouse captured.
        if (Notify(HDN_BEGINTRACKA, HDN_BEGINTRACKW, hit, HDI_WIDTH, item)) return;
        if (!Valid(hit)) return;
        m_tracked = hit;
        // Keeps the divider from jumping to the pointer. Pressed at 103 with the divider at 100,
        // the grab is 3; moving to 123 then gives a right edge of 120.
        m_grab = client.x - ItemRect(hit).right;
        m_trackWidth = m_items[static_cast<size_t>(hit)].width;
        SetCapture(hwnd);
        return;
    }
    // Without HDS_BUTTONS a press on a caption does nothing, and no click is reported for it.
    if (!(Style() & HDS_BUTTONS)) return;
    m_pressed = hit;
    m_pressedOver = true;
    SetCapture(hwnd);
    Redraw();
}

void Header::OnMouseMove(POINT client)
{
    if (Valid(m_tracked)) {
        // The left edge is worked out anew on each move, so a width changed before this item
        // during the drag is taken into account. Pulling the divider past the left edge stops at
        // 0.
        const int width = std::max(0, static_cast<int>(client.x - m_grab - ItemRect(m_tracked).left));
        if (width == m_trackWidth) return;
        m_trackWidth = width;
        // The proposal goes into a copy; the stored width changes through ChangeWidth, at once
        // with HDS_FULLDRAG or else in EndTrack.
        Item proposed = m_items[static_cast<size_t>(m_tracked)];
        proposed.width = width;
        if (Notify(HDN_TRACKA, HDN_TRACKW, m_tracked, HDI_WIDTH, proposed)) {
            EndTrack();  // the parent ends the drag here
            return;
        }
        if (Style() & HDS_FULLDRAG) ChangeWidth(m_tracked, width);
        return;
    }
    if (m_pressed >= 0) {
        UINT flags = 0;
        const bool over = HitTest(client, flags) == m_pressed && (flags & HHT_ONHEADER);
        if (over != m_pressedOver) {
            m_pressedOver = over;
            Redraw();
        }
    }
}

void Header::EndTrack()
{
    const int index = m_tracked;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this window before it
    // returns; that handler would otherwise find the drag still on and end it a second time.
    m_tracked = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!Valid(index)) return;
    Item final = m_items[static_cast<size_t>(index)];
    final.width = m_trackWidth;
    Notify(HDN_ENDTRACKA, HDN_ENDTRACKW, index, HDI_WIDTH, final);
    // With HDS_FULLDRAG the moves have applied the width already. Otherwise it is applied here,
    // after HDN_ENDTRACK, and the parent can still refuse it through HDN_ITEMCHANGING.
    if (!(Style() & HDS_FULLDRAG)) ChangeWidth(index, m_trackWidth);
}

void Header::OnButtonUp(POINT client)
{
    if (m_tracked >= 0) {
        // The release point counts as a last move. The parent may end the drag in answer to it,
        // hence the second look at m_tracked.
        OnMouseMove(client);
        if (m_tracked >= 0) EndTrack();
        return;
    }
    if (m_pressed < 0) return;
    const int pressed = m_pressed;
    const bool over = m_pressedOver;
    // The state is copied and cleared before the capture is let go, since WM_CAPTURECHANGED would
    // drop the press; the click is told last, when the parent is free to change the items.
    m_pressed = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    Redraw();
    if (over && Valid(pressed)) Notify(HDN_ITEMCLICKA, HDN_ITEMCLICKW, pressed, 0, m_items[static_cast<size_t>(pressed)]);
}

void Header::Paint(HDC dc)
{
    const RECT client = Client();
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const int saved = SaveDC(dc);
    SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(Enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    HPEN line = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
    SelectObject(dc, line);
    int left = 0;
    for (int i = 0; i < Count() && left < client.right; ++i) {
        const Item& item = m_items[static_cast<size_t>(i)];
        RECT r{left, client.top, left + item.width, client.bottom};
        left = r.right;
        // A collapsed item must not draw: its line at r.right - 1 would fall inside the column
        // before it.
        if (r.right <= r.left) continue;
        if (i == m_pressed && m_pressedOver) FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        MoveToEx(dc, r.right - 1, r.top, nullptr);
        LineTo(dc, r.right - 1, r.bottom);
        RECT text = r;
        InflateRect(&text, -ScaleToScreen(kTextPad), 0);
        const int justify = item.format & HDF_JUSTIFYMASK;
        const UINT align = justify == HDF_RIGHT ? DT_RIGHT : justify == HDF_CENTER ? DT_CENTER : DT_LEFT;
        DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
    }
    MoveToEx(dc, client.left, client.bottom - 1, nullptr);
    LineTo(dc, client.right, client.bottom - 1);
    // Puts the earlier pen back into the device context, so that the pen made here is no longer
    // selected when it is deleted.
    RestoreDC(dc, saved);
    DeleteObject(line);
}

LRESULT Header::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HandlePaintMessage(hwnd, message, wParam, [this](HDC dc) { Paint(dc); })) return 0;
    LRESULT result = 0;
    if (HandleFont(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_CREATE:
        AskFormat();
        return 0;
    case WM_NOTIFYFORMAT:
        if (lParam == NF_REQUERY) AskFormat();
        return m_unicode ? NFR_UNICODE : NFR_ANSI;
    // Paint fills the whole client area itself, so erasing first would merely add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETREDRAW:
        m_redraw = wParam != FALSE;
        if (m_redraw && m_redrawDue) {
            m_redrawDue = false;
            Redraw();
        }
        return 0;
    case WM_SIZE:
    case WM_ENABLE:
        Redraw();
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            POINT p{};
            GetCursorPos(&p);
            ScreenToClient(hwnd, &p);
            UINT flags = 0;
            HitTest(p, flags);
            if (m_tracked >= 0 || (flags & HHT_ONDIVIDER)) {
                SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click in place of a button down;
    // treating it as a press lets each of the two clicks count.
    case WM_LBUTTONDBLCLK:
        // The coordinates are signed: while the mouse is captured, a point left of the window
        // comes as a negative x, which LOWORD would turn into a large positive one.
        OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the mouse ends a drag where it stands and lets go of a caption unclicked.
        if (m_tracked >= 0) EndTrack();
        if (m_pressed >= 0) {
            m_pressed = -1;
            Redraw();
        }
        return 0;

    case HDM_GETITEMCOUNT: return Count();
    case HDM_INSERTITEMA:
        if (!lParam) return -1;
        return Insert(static_cast<int>(static_cast<INT_PTR>(wParam)), *reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_DELETEITEM: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!Valid(index)) return FALSE;
        // The drag ends while the index still names the item, so HDN_ENDTRACK describes the right
        // one. The parent may delete items in response, so the index is checked again before the
        // erase.
        if (m_tracked == index) EndTrack();
        if (!Valid(index)) return FALSE;
        m_items.erase(m_items.begin() + index);
        // Items after the erased one move down by one, and the gestures follow them: with 1
        // erased, a held 3 becomes 2. If the held caption itself goes, the press is forgotten and
        // no click follows.
        if (m_pressed == index) m_pressed = -1;
        else if (m_pressed > index) --m_pressed;
        if (m_tracked > index) --m_tracked;
        Redraw();
        return TRUE;
    }
    case HDM_GETITEMA: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!Valid(index) || !lParam) return FALSE;
        Read(m_items[static_cast<size_t>(index)], *reinterpret_cast<HDITEMA*>(lParam));
        return TRUE;
    }
    case HDM_SETITEMA: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!Valid(index) || !lParam) return FALSE;
        return Change(index, *reinterpret_cast<const HDITEMA*>(lParam));
    }
    case HDM_LAYOUT: {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        if (!layout || !layout->prc || !layout->pwpos) return FALSE;
        const int height = LayoutHeight();
        RECT& area = *layout->prc;
        *layout->pwpos = WINDOWPOS{hwnd, nullptr, area.left, area.top, area.right - area.left, height, SWP_NOZORDER};
        // Moved after the position was taken from the old top. With an area from 0 to 200 and a
        // height of 24, the header is placed at 0 and 24 to 200 is left to the caller, who does
        // the actual moving of the window.
        area.top += height;
        return TRUE;
    }
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!info) return -1;
        info->iItem = HitTest(info->pt, info->flags);
        return info->iItem;
    }
    case HDM_GETITEMRECT: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!Valid(index) || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(index);
        return TRUE;
    }
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<Header>(hwnd, message, wParam, lParam);
}

} // namespace platform::gui
