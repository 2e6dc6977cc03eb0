// The list view's painting: the background (WM_ERASEBKGND, which a subclass may take over), then
// the visible rows in the update rectangle, drawn by the owner (LVS_OWNERDRAWFIXED) or here, then
// the grid lines over them. An owner-data list asks its owner for the cells of these rows only.
#include <algorithm>

#include "platform/gui/controls/listview/ListView.h"
#include "platform/gui/gdi/CImageList.h"

namespace platform::gui {

namespace {


void DrawImage(HIMAGELIST list, int index, HDC dc, const RECT& place, UINT style)
{
    int cx = 0, cy = 0;
    // A cell without an image (index -1) or with an index past the end of the list draws nothing.
    if (!list || index < 0 || index >= ImageList_GetImageCount(list) || !ImageList_GetIconSize(list, &cx, &cy)) return;
    // Centred in the row: 16 pixels in a row of 21 start 5 / 2 = 2 below its top. An image taller
    // than the row starts at the top instead of above it.
    const int y = place.top + std::max(0, static_cast<int>(place.bottom - place.top) - cy) / 2;
    ImageList_Draw(list, index, dc, place.left, y, style);
}

UINT Alignment(int format)
{
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

} // namespace

void ListView::EraseBackground(HDC dc)
{
    const RECT client = Client();
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
}

// The owner's code can run inside the loop, through WM_DRAWITEM or a request for cells, so the row
// limit is read again on each turn.
void ListView::Paint(HDC dc, const RECT& update)
{
    const RECT client = Client();
    std::vector<int> selectionOnly;
    // Taken out before any drawing, so a row invalidated by the owner meanwhile goes into a fresh
    // list for the next paint.
    selectionOnly.swap(m_selectionRepaints);
    for (int row = FirstVisibleRow(); row < LastVisibleRow(); ++row) {
        const int top = RowTop(row);
        // As wide as the client area, so a row also counts as touched when the update lies right
        // of the last column.
        const RECT r{client.left, top, client.right, top + RowHeight()};
        RECT overlap;
        if (!IntersectRect(&overlap, &r, &update)) continue;
        if (!OwnerDrawn()) {
            DrawPlainRow(dc, row);
        } else {
            const bool select = std::find(selectionOnly.begin(), selectionOnly.end(), row) != selectionOnly.end();
            DrawOwnerRow(dc, row, select ? ODA_SELECT : ODA_DRAWENTIRE);
        }
        if (!IsWindow(hwnd)) return;  // the owner's drawing or answers closed the list
    }
    if (m_exStyle & LVS_EX_GRIDLINES) DrawGrid(dc, update);
}

void ListView::DrawOwnerRow(HDC dc, int row, UINT action)
{
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_LISTVIEW;
    draw.CtlID = static_cast<UINT>(Id());
    draw.itemID = static_cast<UINT>(row);
    draw.itemAction = action;
    const UINT state = State(row);
    if (state & LVIS_SELECTED) draw.itemState |= ODS_SELECTED;
    if ((state & LVIS_FOCUSED) && Focused()) draw.itemState |= ODS_FOCUS;
    if (!Enabled()) draw.itemState |= ODS_DISABLED;
    draw.hwndItem = hwnd;
    draw.hDC = dc;
    draw.rcItem = Bounds(row);
    draw.itemData = static_cast<ULONG_PTR>(Data(row));
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    // The owner may select its own objects and colours into the DC; restoring undoes that. After
    // the message only local values are used, because the owner may have closed the list.
    const int saved = SaveDC(dc);
    SelectObject(dc, Font());
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(draw.CtlID), reinterpret_cast<LPARAM>(&draw));
    RestoreDC(dc, saved);
}

void ListView::DrawPlainRow(HDC dc, int row)
{
    const RECT client = Client();
    const RECT bounds = Bounds(row);
    // The line is the full client width, for the background; bounds covers the columns only, for a
    // full-row highlight.
    const RECT line{client.left, bounds.top, client.right, bounds.bottom};
    // Column 0 is read once: its text also sizes the highlight.
    const bool stateImages = m_images[LVSIL_STATE] != nullptr;
    // In an owner-data list this asks the owner, who may close the window. It comes before
    // SaveDC() so that the return below leaves nothing to restore.
    const CellView first = Fetch(row, 0, LVIF_TEXT | LVIF_IMAGE | (stateImages ? LVIF_STATE : 0));
    if (!IsWindow(hwnd)) return;
    // While m_erased is false the old pixels are still there, and text drawn transparently would
    // mix with them.
    if (!m_erased) FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOW));
    const int saved = SaveDC(dc);
    SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);

    // A selection shows in the highlight colour while the list has the focus (and a drop target
    // always); with LVS_SHOWSELALWAYS it stays, greyed, while the focus is elsewhere.
    const UINT state = State(row);
    const bool strong = (state & LVIS_DROPHILITED) || ((state & LVIS_SELECTED) && Focused());
    const bool shown = strong || ((state & LVIS_SELECTED) && (Style() & LVS_SHOWSELALWAYS));
    RECT highlight = bounds;
    if (!FullRowSelect()) {
        // Only the text of column 0.
        highlight = ItemPart(row, LVIR_LABEL);
        SIZE extent{};
        GetTextExtentPoint32(dc, first.text.c_str(), static_cast<int>(first.text.size()), &extent);
        // The text has padding on both sides. With a label from 48 to 200, text 60 wide and a pad
        // of 2, the highlight ends at 48 + 60 + 4 = 112; longer text stops at the label's edge.
        highlight.right = std::min(highlight.right, highlight.left + extent.cx + 2 * ScaleToScreen(kCellTextPad));
    }
    if (shown) FillRect(dc, &highlight, GetSysColorBrush(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    for (int column = 0; column < ColumnCount(); ++column) {
        const int left = ColumnLeft(column);
        // Columns run left to right, so the rest are out of view as well. Neither they nor those
        // skipped on the left are fetched from the owner.
        if (left >= client.right) break;
        if (left + m_columns[static_cast<size_t>(column)].width <= client.left) continue;
        // The text takes the highlight colour only on a strong highlight; on the greyed one it
        // keeps its normal colour.
        const bool inHighlight = shown && (FullRowSelect() || column == 0);
        if (column == 0) {
            DrawCell(dc, row, 0, first, inHighlight && strong);
            continue;
        }
        const CellView cell = Fetch(row, column, LVIF_TEXT | (SubItemImages() ? LVIF_IMAGE : 0));
        // Leaves by break, not return, so that the saved DC state is still restored.
        if (!IsWindow(hwnd)) break;
        DrawCell(dc, row, column, cell, inHighlight && strong);
    }
    if ((state & LVIS_FOCUSED) && Focused() && IsWindow(hwnd)) DrawFocusRect(dc, &highlight);
    RestoreDC(dc, saved);
}

void ListView::DrawCell(HDC dc, int row, int column, const CellView& view, bool highlighted)
{
    // SubItemPart() would give the whole row for column 0, so its cell is built from the column
    // edges. ColumnLeft(1) is the right edge even when there is just one column.
    const RECT cell = column == 0 ? RECT{ColumnLeft(0), RowTop(row), ColumnLeft(1), RowTop(row) + RowHeight()}
                                  : SubItemPart(row, column, LVIR_BOUNDS);
    const int saved = SaveDC(dc);
    // The indent and images of column 0 may be wider than the column; without the clip they would
    // run into the next one.
    IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
    const UINT imageStyle = ILD_TRANSPARENT | (highlighted ? ILD_SELECTED : 0);
    RECT label{};
    if (column == 0) {
        // The state image number sits in bits 12 to 15 and counts from 1, with 0 for none: 0x2000
        // gives 2, which is image 1 of the list.
        const UINT stateImage = view.stateImage >> 12;
        if (stateImage > 0)
            DrawImage(m_images[LVSIL_STATE], static_cast<int>(stateImage) - 1, dc, ItemPart(row, kStateImagePart),
                      ILD_TRANSPARENT);
        DrawImage(m_images[LVSIL_SMALL], view.image, dc, ItemPart(row, LVIR_ICON), imageStyle);
        label = ItemPart(row, LVIR_LABEL);
    } else {
        if (SubItemImages())
            DrawImage(m_images[LVSIL_SMALL], view.image, dc, SubItemPart(row, column, LVIR_ICON), imageStyle);
        label = SubItemPart(row, column, LVIR_LABEL);
    }
    InflateRect(&label, -ScaleToScreen(kCellTextPad), 0);
    // A disabled list has grey text even in a highlighted cell.
    SetTextColor(dc, GetSysColor(!Enabled() ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawText(dc, view.text.c_str(), static_cast<int>(view.text.size()), &label,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                 Alignment(m_columns[static_cast<size_t>(column)].format));
    RestoreDC(dc, saved);
}

void ListView::DrawGrid(HDC dc, const RECT& update)
{
    const RECT client = Client();
    const int top = std::max(HeaderBottom(), static_cast<int>(update.top));
    // Horizontal lines end at the last column, or at the client edge if that comes first.
    const int right = std::min(static_cast<int>(client.right), -m_scrollX + TotalWidth());
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
    HGDIOBJ old = SelectObject(dc, pen);
    // Below the rows too: the grid fills the list.
    for (int y = HeaderBottom() + RowHeight() - 1; y < client.bottom; y += RowHeight()) {
        if (y < top || y >= update.bottom) continue;
        MoveToEx(dc, client.left, y, nullptr);
        LineTo(dc, right, y);
    }
    for (int column = 0; column < ColumnCount(); ++column) {
        // The last pixel inside the column, found from the next column's left edge; this also
        // works for the last column.
        const int x = ColumnLeft(column + 1) - 1;
        if (x < update.left || x >= update.right) continue;
        MoveToEx(dc, x, top, nullptr);
        LineTo(dc, x, update.bottom);
    }
    // The pen must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace platform::gui
