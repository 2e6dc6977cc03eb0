// The list view's geometry: the row height (the font's, or the owner's answer to WM_MEASUREITEM),
// the rectangles of rows, items and sub-items, hit tests, the header's place at the top, and
// scrolling: vertically by rows, horizontally by pixels (the header moving with the columns),
// by the scroll bars, the wheel and LVM_ENSUREVISIBLE.
#include <algorithm>
#include <climits>

#include "platform/gui/controls/listview/ListView.h"
#include "platform/gui/gdi/CImageList.h"

namespace platform::gui {

// A missing image list, or one whose size can't be read, counts as 0 by 0. The image parts built
// from this size then collapse to nothing, so callers need no test of their own.
SIZE ListView::ImageSize(int which) const
{
    int cx = 0, cy = 0;
    if (m_images[which] && !ImageList_GetIconSize(m_images[which], &cx, &cy)) cx = cy = 0;
    return SIZE{cx, cy};
}

// The tallest of the three wins: a font height of 13 with 4 of spacing gives 17, but 32-pixel
// small icons raise it to 33. Without image lists the last two terms are still 1, so the result
// stays usable as the divisor it becomes in HitTest() and PerPage().
int ListView::PlainRowHeight() const
{
    const int spacing = ScaleToScreen(4);
    return std::max({FontHeight(Font()) + spacing, static_cast<int>(ImageSize(LVSIL_SMALL).cy) + 1,
                     static_cast<int>(ImageSize(LVSIL_STATE).cy) + 1});
}

void ListView::Measure()
{
    // Cleared before the parent is asked: if its handler calls back into something that needs
    // RowHeight(), it gets the previous height instead of starting a second measurement.
    m_measureDue = false;
    const int plain = PlainRowHeight();
    if (!OwnerDrawn()) {
        m_rowHeight = plain;
        return;
    }
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTVIEW;
    measure.CtlID = static_cast<UINT>(Id());
    measure.itemWidth = static_cast<UINT>(std::max<LONG>(0, Client().right));
    // The plain height goes in as the proposal, so it stands when there is no parent or the parent
    // leaves the field alone.
    measure.itemHeight = static_cast<UINT>(plain);
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_MEASUREITEM, static_cast<WPARAM>(measure.CtlID), reinterpret_cast<LPARAM>(&measure));
    // An answer of 0 would make the divisions by the row height fail, hence the floor of 1.
    m_rowHeight = std::max(1, static_cast<int>(measure.itemHeight));
}

// Measures at once, whether or not a measurement is due. The bars follow before the repaint
// because the rows per page depend on the new height.
void ListView::Remeasure()
{
    const int before = m_rowHeight;
    Measure();
    if (m_rowHeight == before) return;
    UpdateScrollBars();
    Redraw();
}

// The first call after m_measureDue is set may send WM_MEASUREITEM. The geometry methods built on
// this one can therefore run the parent's code too, which is why they are not const.
int ListView::RowHeight()
{
    if (m_measureDue) Measure();
    return m_rowHeight;
}

int ListView::RowTop(int row)
{
    // Far from the top row of a long owner-data list the place is beyond any screen.
    const long long top = HeaderBottom() + (static_cast<long long>(row) - m_top) * RowHeight();
    // With the header ending at 20, rows of 17 and m_top 5, row 8 starts at 20 + 3 * 17 = 71 and
    // row 4 at 3, behind the header. Clamping to half the int range leaves room for callers to add
    // a row height without overflow.
    return static_cast<int>(std::clamp<long long>(top, INT_MIN / 2, INT_MAX / 2));
}

// An index equal to the column count is allowed and gives the right edge of the last column:
// widths 100 and 60 scrolled by 30 give 130 for column 2. DrawCell() and DrawGrid() rely on this.
int ListView::ColumnLeft(int column) const
{
    int x = -m_scrollX;
    for (int i = 0; i < column && i < ColumnCount(); ++i) x += m_columns[static_cast<size_t>(i)].width;
    return x;
}

int ListView::TotalWidth() const
{
    int width = 0;
    for (const ListColumn& column : m_columns) width += column.width;
    return width;
}

// Spans the columns, not the client area, so it can end short of the window's right edge or beyond
// it.
RECT ListView::Bounds(int row)
{
    const int top = RowTop(row);
    return RECT{-m_scrollX, top, -m_scrollX + TotalWidth(), top + RowHeight()};
}

RECT ListView::ItemPart(int row, int code)
{
    const RECT bounds = Bounds(row);
    const int left = ColumnLeft(0);
    // A list without columns still has a place for its rows; column 0 then counts as having no
    // width.
    const int right = left + (ValidColumn(0) ? m_columns[0].width : 0);
    const int small = ImageSize(LVSIL_SMALL).cx;
    // Column 0 from the left: the indent, the state image, the icon, the label.
    const int stateLeft = left + Indent(row) * small;
    const int iconLeft = stateLeft + ImageSize(LVSIL_STATE).cx;
    const int labelLeft = iconLeft + small;
    switch (code) {
    case LVIR_ICON: return RECT{iconLeft, bounds.top, labelLeft, bounds.bottom};
    // In a column too narrow for its images the label becomes empty rather than inverted. With an
    // indent of 1 and images 16 wide, the state image is at 16 to 32, the icon at 32 to 48 and the
    // label starts at 48; a column 40 wide gives a label from 48 to 48. The icon itself is not cut
    // here, DrawCell() clips it.
    case LVIR_LABEL: return RECT{labelLeft, bounds.top, std::max(labelLeft, right), bounds.bottom};
    case LVIR_SELECTBOUNDS:
        if (FullRowSelect()) return bounds;
        return RECT{iconLeft, bounds.top, std::max(labelLeft, right), bounds.bottom};
    case kStateImagePart: return RECT{stateLeft, bounds.top, iconLeft, bounds.bottom};
    default: return bounds;
    }
}

// Column 0 shares its row with the indent and state image, so ItemPart() answers for it, and its
// LVIR_BOUNDS is the whole row. Another column must be a valid index, as it is not checked here.
RECT ListView::SubItemPart(int row, int column, int code)
{
    if (column == 0) return code == LVIR_BOUNDS ? Bounds(row) : ItemPart(row, code);
    const RECT bounds = Bounds(row);
    const int left = ColumnLeft(column);
    const int right = left + m_columns[static_cast<size_t>(column)].width;
    const int icon = SubItemImages() ? ImageSize(LVSIL_SMALL).cx : 0;
    switch (code) {
    // Unlike in column 0, the icon is cut at the column's right edge. Without sub-item images it
    // is empty and the label takes the whole cell.
    case LVIR_ICON: return RECT{left, bounds.top, std::min(right, left + icon), bounds.bottom};
    case LVIR_LABEL: return RECT{std::min(right, left + icon), bounds.top, right, bounds.bottom};
    default: return RECT{left, bounds.top, right, bounds.bottom};
    }
}

// A null subItem makes this a plain item test, otherwise a sub-item test with looser rules. The
// column found is stored even when no row is hit and the result is -1.
int ListView::HitTest(POINT client, UINT& flags, int* subItem)
{
    const RECT area = Client();
    flags = 0;
    if (subItem) *subItem = -1;
    if (client.x < area.left) flags |= LVHT_TOLEFT;
    if (client.x >= area.right) flags |= LVHT_TORIGHT;
    if (client.y < area.top) flags |= LVHT_ABOVE;
    if (client.y >= area.bottom) flags |= LVHT_BELOW;
    // Outside the client area two flags can be set together, such as above and to the left.
    if (flags) return -1;
    int column = -1;
    for (int i = 0; i < ColumnCount(); ++i) {
        const int left = ColumnLeft(i);
        // The left edge belongs to the column and the right edge to the next one, so a column of
        // width 0 can't be hit.
        if (client.x >= left && client.x < left + m_columns[static_cast<size_t>(i)].width) column = i;
    }
    if (subItem) *subItem = column;
    flags = LVHT_NOWHERE;
    if (client.y < HeaderBottom()) return -1;
    // With m_top 5, the header ending at 20 and rows of 17, y = 71 gives 5 + 51 / 17 = 8. The
    // header test above must come first: a small negative difference would be rounded to 0 and hit
    // the top row.
    const int row = m_top + (client.y - HeaderBottom()) / RowHeight();
    if (!ValidRow(row) || column < 0) return -1;
    auto inside = [&](const RECT& r) { return client.x >= r.left && client.x < r.right; };
    if (column > 0) {
        // Past column 0 a plain hit test finds a row only when the whole row is selectable.
        if (!subItem && !FullRowSelect()) return -1;
        flags = subItem && inside(SubItemPart(row, column, LVIR_ICON)) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
        return row;
    }
    // Parts without images are empty and match nothing. A point in the indent falls through to the
    // label for a sub-item test or full-row selection, and is a miss otherwise.
    if (inside(ItemPart(row, kStateImagePart))) flags = LVHT_ONITEMSTATEICON;
    else if (inside(ItemPart(row, LVIR_ICON))) flags = LVHT_ONITEMICON;
    else if (inside(ItemPart(row, LVIR_LABEL)) || subItem || FullRowSelect()) flags = LVHT_ONITEMLABEL;
    else return -1;  // the indent
    return row;
}

// One past the last row that shows, counting a row cut off at the bottom: a height of 100 with
// rows of 17 gives 116 / 17 = 6 rows. The sum is made in 64 bits so that a large m_top can't
// overflow.
int ListView::LastVisibleRow()
{
    const int height = std::max(0, static_cast<int>(Client().bottom) - HeaderBottom());
    const int shown = (height + RowHeight() - 1) / RowHeight();
    return static_cast<int>(std::min<long long>(Count(), static_cast<long long>(m_top) + shown));
}

// Counts whole rows only, 100 / 17 = 5, but at least 1 so that paging still moves in a very low
// window.
int ListView::PerPage()
{
    const int height = std::max(0, static_cast<int>(Client().bottom) - HeaderBottom());
    return std::max(1, height / RowHeight());
}

int ListView::MaxTop()
{
    return std::max(0, Count() - PerPage());
}

int ListView::MaxScrollX() const
{
    return std::max(0, TotalWidth() - static_cast<int>(Client().right));
}

// Any int may be passed, since it is clamped here. The result tells whether the list moved. m_top
// must be stored before UpdateScrollBars(), which reads it for the thumb position.
bool ListView::SetTop(int top)
{
    top = std::clamp(top, 0, MaxTop());
    if (top == m_top) return false;
    m_top = top;
    UpdateScrollBars();
    InvalidateFrom(m_top);
    return true;
}

bool ListView::SetScrollX(int x)
{
    x = std::clamp(x, 0, MaxScrollX());
    if (x == m_scrollX) return false;
    m_scrollX = x;
    UpdateScrollBars();  // the header moves with it
    Redraw();
    return true;
}

// True means that the row exists, not that anything moved. A row above becomes the top one; a row
// below becomes the last whole one: row 12 with 5 per page gives top 12 - 5 + 1 = 8.
bool ListView::EnsureVisible(int row, bool partial)
{
    if (!ValidRow(row)) return false;
    if (partial && row >= m_top && row < LastVisibleRow()) return true;
    if (row < m_top) SetTop(row);
    else if (row >= m_top + PerPage()) SetTop(row - PerPage() + 1);
    return true;
}

// Serves both bars, as the horizontal codes (SB_LINELEFT and the like) have the same values as the
// vertical ones.
void ListView::OnScroll(int bar, WPARAM wParam)
{
    const bool vertical = bar == SB_VERT;
    const int pos = vertical ? m_top : m_scrollX;
    const int line = vertical ? 1 : std::max(1, ScaleToScreen(16));
    const int page = vertical ? PerPage() : std::max(line, static_cast<int>(Client().right));
    int wanted = pos;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: wanted = pos - line; break;
    case SB_LINEDOWN: wanted = pos + line; break;
    case SB_PAGEUP: wanted = pos - page; break;
    case SB_PAGEDOWN: wanted = pos + page; break;
    case SB_TOP: wanted = 0; break;
    // SetTop() and SetScrollX() clamp this to the real end.
    case SB_BOTTOM: wanted = INT_MAX; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The message carries 16 bits of the position; the bar, while its thumb is dragged,
        // all of it.
        SCROLLINFO info;
        info.fMask = SIF_POS | SIF_TRACKPOS;
        GetScrollInfo(hwnd, bar, &info);
        wanted = (info.nTrackPos & 0xFFFF) == HIWORD(wParam) ? info.nTrackPos : HIWORD(wParam);
        break;
    }
    default: return;  // SB_ENDSCROLL
    }
    if (vertical) SetTop(wanted);
    else SetScrollX(wanted);
}

void ListView::OnWheel(short delta)
{
    UINT lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // More lines a notch than show scroll a page.
    const int rows = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(PerPage())));
    // Turns short of a notch add up; a notch up scrolls towards the first row.
    m_wheel += delta;
    // Division rounds towards zero, so the remainder keeps its sign: two turns of 80 give no
    // notch, then 160 / 120 = 1 with 40 kept.
    const int notches = m_wheel / WHEEL_DELTA;
    m_wheel -= notches * WHEEL_DELTA;
    if (notches) SetTop(static_cast<int>(std::clamp<long long>(m_top - static_cast<long long>(notches) * rows, 0, INT_MAX)));
}

// The header's left edge moves by the scroll position but its right edge stays, so it still covers
// the full width: scrolled by 30 in a client area 200 wide, it runs from -30 to 200.
void ListView::LayoutHeader()
{
    if (!m_header) return;
    if (Style() & LVS_NOCOLUMNHEADER) {
        m_headerHeight = 0;
        if (IsWindowVisible(m_header)) ShowWindow(m_header, SW_HIDE);
        return;
    }
    RECT area = Client();
    WINDOWPOS place;
    HDLAYOUT layout;
    layout.prc = &area;
    layout.pwpos = &place;
    // If the header gives no layout, its former height and place are kept.
    if (!SendMessage(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout))) return;
    m_headerHeight = place.cy;
    // The header lies under the columns: it moves left with the horizontal scroll position.
    const RECT wanted{place.x - m_scrollX, place.y, place.x + place.cx, place.y + place.cy};
    RECT now{};
    GetWindowRect(m_header, &now);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&now), 2);
    // This runs on each scroll bar update, including vertical scrolling, so a header already in
    // place is left alone.
    if (EqualRect(&now, &wanted) && IsWindowVisible(m_header)) return;
    SetWindowPos(m_header, nullptr, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void ListView::UpdateScrollBars()
{
    if (m_updatingBars) {
        m_barsAgain = true;  // a bar came or went while the ranges were set: set them once more
        return;
    }
    m_updatingBars = true;
    // Kept to see whether the clamping below moves the list. SetTop() and SetScrollX() store their
    // value before calling, so their own moves cause no redraw here.
    const int top = m_top, scrollX = m_scrollX;
    // One bar appearing takes room from the other direction and may call for the second bar. The
    // limit of three passes ends the loop even if the bars keep changing.
    for (int pass = 0; pass < 3; ++pass) {
        m_barsAgain = false;
        // Fewer rows or a larger list leave no room below the last row or right of the last column.
        m_top = std::clamp(m_top, 0, MaxTop());
        m_scrollX = std::clamp(m_scrollX, 0, MaxScrollX());
        const RECT client = Client();
        SCROLLINFO vertical;
        vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // The range includes its last value: 20 rows at 5 per page give 19 - 5 + 1 = 15 as the
        // last position, the same as MaxTop().
        vertical.nMax = std::max(0, Count() - 1);
        vertical.nPage = static_cast<UINT>(PerPage());
        vertical.nPos = m_top;
        SetScrollInfo(hwnd, SB_VERT, &vertical, m_redraw);
        SCROLLINFO horizontal;
        horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        horizontal.nMax = std::max(0, TotalWidth() - 1);
        horizontal.nPage = static_cast<UINT>(std::max<LONG>(0, client.right));
        horizontal.nPos = m_scrollX;
        SetScrollInfo(hwnd, SB_HORZ, &horizontal, m_redraw);
        if (!m_barsAgain) break;
    }
    m_updatingBars = false;
    LayoutHeader();
    if (m_top != top || m_scrollX != scrollX) Redraw();
}

// With entire false, only the selection or focus changed: the row is remembered so that Paint()
// can tell an owner-drawing parent ODA_SELECT, and the background isn't erased.
void ListView::InvalidateRow(int row, bool entire)
{
    const auto pending = std::find(m_selectionRepaints.begin(), m_selectionRepaints.end(), row);
    // A full repaint overrides a pending selection repaint. The iterator is invalid after this,
    // and the test further down reads it only when entire is false.
    if (entire && pending != m_selectionRepaints.end()) m_selectionRepaints.erase(pending);
    if (row < m_top || row >= LastVisibleRow()) return;
    if (!m_redraw) {
        m_redrawDue = true;
        return;
    }
    const RECT client = Client();
    const RECT r{client.left, RowTop(row), client.right, RowTop(row) + RowHeight()};
    if (!entire && pending == m_selectionRepaints.end()) m_selectionRepaints.push_back(row);
    InvalidateRect(hwnd, &r, entire ? TRUE : FALSE);
}

void ListView::InvalidateFrom(int first)
{
    if (!m_redraw) {
        m_redrawDue = true;
        return;
    }
    const RECT client = Client();
    // The top is held between the header and the client bottom. A first row below the view gives
    // an empty rectangle, and nothing is invalidated.
    const RECT rows{client.left, std::max(HeaderBottom(), std::min(RowTop(std::max(first, m_top)), static_cast<int>(client.bottom))),
                    client.right, client.bottom};
    // These rows will be painted whole, so they must not be taken for selection changes.
    std::erase_if(m_selectionRepaints, [first](int row) { return row >= first; });
    if (rows.top < rows.bottom) InvalidateRect(hwnd, &rows, TRUE);
}

// The pending selection repaints are dropped even while drawing is off, since the later repaint
// covers whole rows.
void ListView::Redraw()
{
    m_selectionRepaints.clear();
    if (!m_redraw) {
        m_redrawDue = true;
        return;
    }
    m_redrawDue = false;
    InvalidateRect(hwnd, nullptr, TRUE);
}

} // namespace platform::gui
