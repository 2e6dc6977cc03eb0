// The list view control (WC_LISTVIEW, WinControls.h): its columns kept in step with the header
// child, its items with their sub-items, images, data and states, the check boxes as state images,
// the mouse's notifications to the parent, and the LVM_ messages.
#include <algorithm>
#include <string>

#include "platform/gui/controls/listview/ListView.h"
#include "platform/gui/gdi/CImageList.h"

namespace platform::gui {

namespace {

// Turns the LVM_ and window messages that reach Handle into operations on m_rows and m_columns,
// and reports user actions back to the parent through Notify. Item changes keep the index-based
// state (focus, selection mark, pending repaints) pointing at the same rows, then refresh the
// scroll bars and the display. With LVS_OWNERDATA there are no stored rows: the list keeps only a
// count and per-row states, and cells are read through Fetch. Width changes run both ways between
// m_columns and the header child, with m_syncingHeader stopping a change from echoing back.
// Handle's WM_CREATE must run first, since it sets m_ownerData and creates the header.
constexpr UINT kItemStates = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK |
                             LVIS_STATEIMAGEMASK;

// A text a caller passes in; a callback text is asked of no one yet and counts as empty.
std::string TextFrom(LPCSTR text)
{
    // LPSTR_TEXTCALLBACK is a marker value and not a readable address, so it has to be ruled out,
    // like null, before a string is built from the pointer.
    return text && text != LPSTR_TEXTCALLBACK ? std::string(text) : std::string();
}

// The LVCFMT_ and HDF_ justification values are the same numbers, so the masked bits carry over
// unchanged: LVCFMT_RIGHT (1) gives HDF_STRING | 1, which is HDF_RIGHT. Other list format bits are
// dropped here because they don't have to mean the same thing to the header.
int HeaderFormat(int listFormat)
{
    return HDF_STRING | (listFormat & LVCFMT_JUSTIFYMASK);
}

// The check box pictures of LVS_EX_CHECKBOXES: unchecked, checked, each a square on the mask colour.
void DrawCheckBox(HDC dc, int x, int size, bool checked)
{
    // All measures follow from the size in whole numbers. For size 16 the box is 16 * 13 / 16 = 13
    // wide and (16 - 13) / 2 = 1 from the edges, and the tick runs through (2, 6), (5, 9) and (10,
    // 3) measured from the box's corner.
    const int box = size * 13 / 16;
    const int left = x + (size - box) / 2;
    const int top = (size - box) / 2;
    HPEN frame = CreatePen(PS_SOLID, 1, RGB(51, 51, 51));
    HGDIOBJ oldPen = SelectObject(dc, frame);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, left, top, left + box, top + box);
    if (checked) {
        HPEN tick = CreatePen(PS_SOLID, std::max(2, box / 6), RGB(51, 51, 51));
        SelectObject(dc, tick);
        const POINT stroke[] = {{left + box * 2 / 9, top + box / 2},
                                {left + box * 4 / 9, top + box * 5 / 7},
                                {left + box * 7 / 9, top + box * 2 / 7}};
        Polyline(dc, stroke, 3);
        // The tick pen must be out of the DC before it is deleted, so the frame pen goes back in
        // first; the same holds for the frame pen at the end.
        SelectObject(dc, frame);
        DeleteObject(tick);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(frame);
}

} // namespace

ListView::~ListView()
{
    // Only the check box list was created here. Lists handed in through SetImageList are not
    // destroyed, so they remain the caller's to free.
    if (m_checkImages) ImageList_Destroy(m_checkImages);
}

// ---- items ----------------------------------------------------------------------------------------

int ListView::InsertItem(const LVITEMA& item)
{
    // An owner-data list has no rows of its own: its count is set (LVM_SETITEMCOUNT).
    if (m_ownerData || item.iItem < 0 || item.iSubItem != 0) return -1;
    // An index past the end appends: item 10 in a list of 3 rows becomes row 3. The row actually
    // used is the return value, so callers must not assume they got the index they asked for.
    const int at = std::min(item.iItem, Count());
    ListRow row;
    ListCell cell;
    if (item.mask & LVIF_TEXT) cell.text = TextFrom(item.pszText);
    if (item.mask & LVIF_IMAGE) cell.image = item.iImage;
    row.cells.push_back(std::move(cell));
    if (item.mask & LVIF_PARAM) row.data = item.lParam;
    if (item.mask & LVIF_INDENT) row.indent = std::max(0, item.iIndent);
    m_rows.insert(m_rows.begin() + at, std::move(row));
    // Indices at or after the new row move down with their rows: with the focus on row 4, an
    // insert at 2 makes it 5, while -1 (none) stays. This has to come before SetState below, which
    // must find the old focus under its new number.
    if (m_focus >= at) ++m_focus;
    if (m_selectionMark >= at) ++m_selectionMark;
    for (int& pending : m_selectionRepaints)
        if (pending >= at) ++pending;
    // Only bits named in the caller's stateMask count. With check boxes on, a row that brings no
    // state image gets image 1, the unchecked box; image 2 is the checked one.
    UINT state = (item.mask & LVIF_STATE) ? item.state & item.stateMask : 0;
    if (CheckBoxes() && !(state & LVIS_STATEIMAGEMASK)) state |= INDEXTOSTATEIMAGEMASK(1);
    // The new row's states are its own from the start: only a focus it takes from another row
    // is told.
    SetState(at, state, kItemStates, false);
    UpdateScrollBars();
    Redraw();
    return at;
}

bool ListView::DeleteItem(int row)
{
    if (!ValidRow(row)) return false;
    // An owner-data list has no row to erase, so the count drops and the two stores keyed by row
    // number, m_selected and m_marks, are closed up over the gap.
    if (m_ownerData) {
        --m_itemCount;
        m_selected.Erase(row);
        std::map<int, UINT> marks;
        // The map is rebuilt because its keys are row numbers. Deleting row 5 from marks on 2, 5
        // and 7 leaves marks on 2 and 6.
        for (const auto& [at, states] : m_marks)
            if (at != row) marks.emplace(at > row ? at - 1 : at, states);
        m_marks.swap(marks);
    } else {
        m_rows.erase(m_rows.begin() + row);
    }
    // Deleting row 5 turns an index of 5 into -1, 7 into 6, and leaves 2 alone. Focus and mark are
    // not handed on to a neighbouring row.
    auto follow = [row](int& index) {
        if (index == row) index = -1;
        else if (index > row) --index;
    };
    follow(m_focus);
    follow(m_selectionMark);
    for (int& pending : m_selectionRepaints) follow(pending);
    // A pending repaint of the deleted row was just set to -1 and is dropped here, so the queue
    // holds no entry for a row that is gone.
    std::erase(m_selectionRepaints, -1);
    UpdateScrollBars();
    Redraw();
    return true;
}

void ListView::DeleteAllItems()
{
    // The stores of both kinds of list are cleared together, so this needs no test for
    // m_ownerData.
    m_rows.clear();
    m_itemCount = 0;
    m_selected.Clear();
    m_marks.clear();
    m_selectionRepaints.clear();
    m_focus = -1;
    m_selectionMark = -1;
    UpdateScrollBars();
    Redraw();
}

int ListView::CopyText(const std::string& text, LPSTR buffer, int size) const
{
    // Returns the characters copied without the terminator. With size 4, "hello" is cut to "hel"
    // and 3 is returned; whenever the size is positive and the buffer usable, the result is
    // terminated. An unusable buffer gives 0 and is not written to.
    if (!buffer || buffer == LPSTR_TEXTCALLBACK || size <= 0) return 0;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

bool ListView::GetItem(LVITEMA& item) const
{
    if (!ValidRow(item.iItem) || !ValidSubItem(item.iSubItem)) return false;
    if (item.mask & (LVIF_TEXT | LVIF_IMAGE)) {
        // Text is fetched only if the caller gave a real buffer with room in it. Otherwise the
        // text bit is taken out of the request, and an image asked for in the same call is still
        // delivered.
        const bool text = (item.mask & LVIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACK && item.cchTextMax > 0;
        const CellView cell = Fetch(item.iItem, item.iSubItem, item.mask & (text ? LVIF_TEXT | LVIF_IMAGE : LVIF_IMAGE),
                                    text ? item.cchTextMax : 1);
        if (text) CopyText(cell.text, item.pszText, item.cchTextMax);
        if (item.mask & LVIF_IMAGE) item.iImage = cell.image;
    }
    if (item.mask & LVIF_PARAM) item.lParam = Data(item.iItem);
    if (item.mask & LVIF_STATE) item.state = StateWithImage(item.iItem, item.stateMask);
    if (item.mask & LVIF_INDENT) item.iIndent = Indent(item.iItem);
    return true;
}

bool ListView::SetItem(const LVITEMA& item)
{
    if (!ValidRow(item.iItem) || !ValidSubItem(item.iSubItem)) return false;
    const int row = item.iItem;
    if (m_ownerData) {
        // The owner keeps the cells; the list only the states.
        if (!(item.mask & LVIF_STATE) || item.iSubItem != 0) return false;
        SetState(row, item.state, item.stateMask);
        return true;
    }
    if (item.mask & LVIF_TEXT) Cell(row, item.iSubItem).text = TextFrom(item.pszText);
    if (item.mask & LVIF_IMAGE) Cell(row, item.iSubItem).image = item.iImage;
    // Data, indent and states belong to the whole row, so they are taken only with sub-item 0. For
    // another sub-item these bits are passed over and the call still returns true.
    if (item.iSubItem == 0) {
        if (item.mask & LVIF_PARAM) m_rows[static_cast<size_t>(row)].data = item.lParam;
        if (item.mask & LVIF_INDENT) m_rows[static_cast<size_t>(row)].indent = std::max(0, item.iIndent);
        if (item.mask & LVIF_STATE) SetState(row, item.state, item.stateMask);
    }
    if (item.mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_INDENT)) InvalidateRow(row, true);
    return true;
}

void ListView::MakeCheckImages()
{
    // Callers may ask repeatedly; the pictures are made once and kept until the check boxes are
    // turned off or the list is destroyed.
    if (m_checkImages) return;
    const int size = ScaleToScreen(16);
    const COLORREF key = RGB(128, 0, 128);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP strip = CreateCompatibleBitmap(dc, 2 * size, size);
    HGDIOBJ old = SelectObject(dc, strip);
    const RECT all{0, 0, 2 * size, size};
    HBRUSH background = CreateSolidBrush(key);
    FillRect(dc, &all, background);
    DeleteObject(background);
    // The order is fixed by the state numbers, which count from 1: picture 0 is state image 1
    // (unchecked) and picture 1 is state image 2 (checked). ToggleCheck relies on this.
    DrawCheckBox(dc, 0, size, false);
    DrawCheckBox(dc, size, size, true);
    // A bitmap should not be selected into a DC while an image list reads from it, so the strip is
    // released before ImageList_AddMasked.
    SelectObject(dc, old);
    DeleteDC(dc);
    m_checkImages = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 2, 0);
    // The image list takes a copy of the pixels, with those in the key colour made transparent, so
    // the strip can be deleted afterwards whether or not this succeeded.
    if (m_checkImages) ImageList_AddMasked(m_checkImages, strip, key);
    DeleteObject(strip);
}

void ListView::SetExtendedStyle(DWORD mask, DWORD styles)
{
    const DWORD old = m_exStyle;
    // A mask of 0 means that all styles are replaced. Otherwise only the masked bits change: old
    // 0x21 with mask 0x04 and styles 0x04 gives 0x25.
    if (!mask) mask = ~static_cast<DWORD>(0);
    m_exStyle = (old & ~mask) | (styles & mask);
    const bool checks = CheckBoxes();
    // The work below is done only when the check box style really flips. Setting it again while it
    // is on therefore leaves the users' ticks as they are.
    if (checks != ((old & LVS_EX_CHECKBOXES) != 0)) {
        if (checks) {
            MakeCheckImages();
            m_images[LVSIL_STATE] = m_checkImages;
        } else if (m_images[LVSIL_STATE] == m_checkImages) {
            // The slot is emptied only if it still holds the list's own pictures; a state image
            // list the parent has set since then stays. Emptying comes before the
            // ImageList_Destroy below so that m_images never names a destroyed list.
            m_images[LVSIL_STATE] = nullptr;
        }
        // Every item starts unchecked; without the check boxes no item keeps a state image.
        for (int row = 0; row < Count(); ++row)
            SetState(row, checks ? INDEXTOSTATEIMAGEMASK(1) : 0, LVIS_STATEIMAGEMASK);
        if (!checks && m_checkImages) {
            ImageList_Destroy(m_checkImages);
            m_checkImages = nullptr;
        }
        // Owner-drawn rows keep the height their owner gave; the others have it worked out afresh.
        if (!OwnerDrawn()) m_rowHeight = PlainRowHeight();
        UpdateScrollBars();
    }
    Redraw();
}

HIMAGELIST ListView::SetImageList(int which, HIMAGELIST list)
{
    if (which < LVSIL_NORMAL || which > LVSIL_STATE) return nullptr;
    // The previous handle goes back to the caller and is not destroyed. Replacing the check box
    // pictures in the LVSIL_STATE slot leaves m_checkImages alive until the style is cleared or
    // the list is destroyed.
    const HIMAGELIST old = m_images[which];
    m_images[which] = list;
    if (!OwnerDrawn()) m_rowHeight = PlainRowHeight();
    UpdateScrollBars();
    Redraw();
    return old;
}

// ---- columns --------------------------------------------------------------------------------------

void ListView::SyncHeaderItem(int column, UINT mask)
{
    if (!m_header) return;
    // The values are read from m_columns, so a caller must store its change there before it calls
    // this.
    const ListColumn& c = m_columns[static_cast<size_t>(column)];
    HDITEMA item;
    if (mask & LVCF_WIDTH) item.mask |= HDI_WIDTH;
    if (mask & LVCF_FMT) item.mask |= HDI_FORMAT;
    if (mask & LVCF_TEXT) item.mask |= HDI_TEXT;
    item.cxy = c.width;
    item.fmt = HeaderFormat(c.format);
    item.pszText = const_cast<LPSTR>(c.text.c_str());
    if (!item.mask) return;
    // The header answers HDM_SETITEM with HDN_ITEMCHANGED while SendMessage is still running. The
    // flag lets OnHeaderNotify recognise that echo and skip it, as the column already holds the
    // width.
    m_syncingHeader = true;
    SendMessage(m_header, HDM_SETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    m_syncingHeader = false;
}

int ListView::InsertColumn(int column, const LVCOLUMNA& in)
{
    if (column < 0) return -1;
    const int at = std::min(column, ColumnCount());
    ListColumn c;  // its sub-item is its index, whatever LVCF_SUBITEM says
    if (in.mask & LVCF_FMT) c.format = in.fmt;
    if (in.mask & LVCF_WIDTH) c.width = std::max(0, in.cx);
    if (in.mask & LVCF_TEXT) c.text = TextFrom(in.pszText);
    if (in.mask & LVCF_IMAGE) c.image = in.iImage;
    m_columns.insert(m_columns.begin() + at, c);
    // A row may hold fewer cells than there are columns, the rest counting as empty. For an insert
    // at 2, a row with 3 cells gets an empty one before its last, while a row with 2 or fewer is
    // left as it is, since nothing in it has to move.
    for (ListRow& row : m_rows)
        if (static_cast<int>(row.cells.size()) > at) row.cells.insert(row.cells.begin() + at, ListCell{});
    if (m_header) {
        HDITEMA item;
        item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        item.cxy = c.width;
        item.fmt = HeaderFormat(c.format);
        item.pszText = const_cast<LPSTR>(c.text.c_str());
        SendMessage(m_header, HDM_INSERTITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
    }
    UpdateScrollBars();
    Redraw();
    return at;
}

bool ListView::DeleteColumn(int column)
{
    if (!ValidColumn(column)) return false;
    m_columns.erase(m_columns.begin() + column);
    // Cells to the right of the column move left with their columns. Rows too short to reach the
    // column have nothing to remove.
    for (ListRow& row : m_rows)
        if (static_cast<int>(row.cells.size()) > column) row.cells.erase(row.cells.begin() + column);
    if (m_header) SendMessage(m_header, HDM_DELETEITEM, static_cast<WPARAM>(column), 0);
    UpdateScrollBars();
    Redraw();
    return true;
}

bool ListView::GetColumn(int column, LVCOLUMNA& out) const
{
    if (!ValidColumn(column)) return false;
    const ListColumn& c = m_columns[static_cast<size_t>(column)];
    if (out.mask & LVCF_FMT) out.fmt = c.format;
    if (out.mask & LVCF_WIDTH) out.cx = c.width;
    if (out.mask & LVCF_TEXT) CopyText(c.text, out.pszText, out.cchTextMax);
    // A column's sub-item is its position, so this can differ from what the caller passed to
    // InsertColumn, and it changes when columns before it come or go.
    if (out.mask & LVCF_SUBITEM) out.iSubItem = column;
    if (out.mask & LVCF_IMAGE) out.iImage = c.image;
    return true;
}

bool ListView::SetColumn(int column, const LVCOLUMNA& in)
{
    if (!ValidColumn(column)) return false;
    ListColumn& c = m_columns[static_cast<size_t>(column)];
    if (in.mask & LVCF_FMT) c.format = in.fmt;
    if (in.mask & LVCF_WIDTH) c.width = std::max(0, in.cx);
    if (in.mask & LVCF_TEXT) c.text = TextFrom(in.pszText);
    if (in.mask & LVCF_IMAGE) c.image = in.iImage;
    // Runs after the column is updated because the header's values are copied from it, and passes
    // the caller's mask so that only the changed parts are sent.
    SyncHeaderItem(column, in.mask);
    if (in.mask & LVCF_WIDTH) UpdateScrollBars();
    Redraw();
    return true;
}

int ListView::TextWidth(HDC dc, const std::string& text) const
{
    SIZE extent{};
    // The extent starts at zero, so a failed measurement counts as width 0.
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

int ListView::StringWidth(LPCSTR text) const
{
    if (!text) return 0;
    // A memory DC is enough for measuring text, but it starts with the system font, so the list's
    // own must be selected for the result to match what is drawn.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font());
    const int width = TextWidth(dc, text);
    SelectObject(dc, old);
    DeleteDC(dc);
    return width;
}

// Takes the widest of the rows' contents and, if asked, the caption. In column 0 with 16-pixel
// icons and state images, a row of indent 2 with 50 pixels of text and a total padding of 12 needs
// (2 + 1) * 16 + 16 + 50 + 12 = 126. An empty list without the caption gives 0.
int ListView::AutoWidth(int column, bool withCaption)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font());
    const int pad = 2 * ScaleToScreen(kCellTextPad);
    const int small = ImageSize(LVSIL_SMALL).cx;
    int width = 0;
    // An owner is asked for the rows on screen only.
    const int first = m_ownerData ? FirstVisibleRow() : 0, last = m_ownerData ? LastVisibleRow() : Count();
    for (int row = first; row < last; ++row) {
        // What lies left of the text: the indent, state image and icon in column 0, an icon after.
        const int images = column == 0 ? (Indent(row) + 1) * small + ImageSize(LVSIL_STATE).cx
                                       : (SubItemImages() ? small : 0);
        width = std::max(width, images + TextWidth(dc, CellText(row, column)) + pad);
    }
    if (withCaption) {
        width = std::max(width, TextWidth(dc, m_columns[static_cast<size_t>(column)].text) + pad);
        // The last column also grows to fill the window. Adding m_scrollX takes the scrolling out
        // of the column's left edge: scrolled by 30, an edge at 220 is really at 250, so a client
        // area 400 wide asks for at least 150.
        if (column == ColumnCount() - 1)
            width = std::max(width, static_cast<int>(Client().right) - (ColumnLeft(column) + m_scrollX));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return width;
}

bool ListView::SetColumnWidth(int column, int width)
{
    // LVSCW_AUTOSIZE is -1 and LVSCW_AUTOSIZE_USEHEADER is -2; anything lower is refused. Both are
    // turned into a real width on the next line, before SetColumn would clamp a negative one to 0.
    if (!ValidColumn(column) || width < LVSCW_AUTOSIZE_USEHEADER) return false;
    if (width < 0) width = AutoWidth(column, width == LVSCW_AUTOSIZE_USEHEADER);
    LVCOLUMNA change;
    change.mask = LVCF_WIDTH;
    change.cx = width;
    return SetColumn(column, change);
}

LRESULT ListView::OnHeaderNotify(const NMHDR& header)
{
    // The header asked our notification format and sends the A codes; the W ones come from a
    // header that a subclass of the list answered otherwise, with the same leading fields.
    auto changed = [this](int column, UINT mask, int width) {
        // Three kinds of change are passed over: the echo of the list's own HDM_SETITEM, a column
        // the list does not have, and a change that leaves the width alone.
        if (m_syncingHeader || !ValidColumn(column) || !(mask & HDI_WIDTH)) return;
        // The width is stored directly and not through SetColumn, which would send it back to the
        // header it just came from.
        m_columns[static_cast<size_t>(column)].width = std::max(0, width);
        UpdateScrollBars();
        Redraw();
    };
    switch (header.code) {
    case HDN_ITEMCHANGEDA: {
        const auto& n = reinterpret_cast<const NMHEADERA&>(header);
        if (n.pitem) changed(n.iItem, n.pitem->mask, n.pitem->cxy);
        return 0;
    }
    case HDN_ITEMCHANGEDW: {
        const auto& n = reinterpret_cast<const NMHEADERW&>(header);
        if (n.pitem) changed(n.iItem, n.pitem->mask, n.pitem->cxy);
        return 0;
    }
    case HDN_ITEMCLICKA:
    case HDN_ITEMCLICKW: {
        NMLISTVIEW click;
        // A click on a caption belongs to no row, so iItem is -1 and the column travels in
        // iSubItem.
        click.iItem = -1;
        click.iSubItem = header.code == HDN_ITEMCLICKA ? reinterpret_cast<const NMHEADERA&>(header).iItem
                                                       : reinterpret_cast<const NMHEADERW&>(header).iItem;
        Notify(click.hdr, LVN_COLUMNCLICK);
        return 0;
    }
    default: return 0;
    }
}

// ---- notifications ----------------------------------------------------------------------------------

LRESULT ListView::Notify(NMHDR& header, UINT code) const
{
    HWND parent = GetParent(hwnd);
    if (!parent) return 0;
    // Fills in the common fields, so callers set only what is special to their notification. The
    // header passed must be the one inside the full structure, at its start, because the parent
    // casts this address back to the larger type.
    header.hwndFrom = hwnd;
    header.idFrom = static_cast<UINT_PTR>(Id());
    header.code = code;
    // SendMessage returns only after the parent has handled the notification, which is why callers
    // can keep the structure on the stack. The parent's answer is handed back; Find reads it as a
    // row number.
    return SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void ListView::NotifyActivate(UINT code, POINT client)
{
    NMITEMACTIVATE activate;
    UINT flags = 0;
    // The position is tested again here, after any selection change or scrolling, so the item
    // reported is the one now under the point. It may be no row at all, which the parent has to
    // expect.
    activate.iItem = HitTest(client, flags, &activate.iSubItem);
    activate.ptAction = client;
    // GetKeyState sets the high bit for a key that is down, which makes the result negative.
    if (GetKeyState(VK_MENU) < 0) activate.uKeyFlags |= LVKF_ALT;
    if (GetKeyState(VK_CONTROL) < 0) activate.uKeyFlags |= LVKF_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0) activate.uKeyFlags |= LVKF_SHIFT;
    Notify(activate.hdr, code);
}

// ---- messages -------------------------------------------------------------------------------------

LRESULT ListView::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Going through a signed type keeps -1 as -1. Several messages depend on it, such as
    // LVM_SETITEMSTATE for all rows and LVM_FINDITEM from the beginning.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));  // the item or column of most LVM_
    switch (message) {
    case WM_CREATE: {
        // Read once, at creation. WM_STYLECHANGED does not look at it again, so a list does not
        // change between stored and owner-data rows later.
        m_ownerData = (Style() & LVS_OWNERDATA) != 0;
        const DWORD headerStyle = WS_CHILD | HDS_HORZ | HDS_FULLDRAG | ((Style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
        m_header = CreateWindowEx(0, WC_HEADER, "", headerStyle, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
        if (m_header) SendMessage(m_header, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        Measure();
        LayoutHeader();
        UpdateScrollBars();
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        m_erased = false;  // BeginPaint's WM_ERASEBKGND may come to the list's own handling
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) Paint(dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        m_erased = false;
        Paint(reinterpret_cast<HDC>(wParam), Client());
        return 0;
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(wParam));
        m_erased = true;
        return TRUE;
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        if (m_header) SendMessage(m_header, WM_SETFONT, wParam, FALSE);
        LayoutHeader();
        // The rows' height follows once it is needed, or after the owner's WM_WINDOWPOSCHANGED.
        m_measureDue = true;
        // Posted and not sent, so it is handled only after the present message is finished.
        PostMessage(hwnd, kListLayoutDue, 0, 0);
        if (LOWORD(lParam)) Redraw();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    case kListLayoutDue:
        // Called for its effect on the height that m_measureDue marks as outdated; the value is
        // not needed. It must precede UpdateScrollBars.
        RowHeight();
        UpdateScrollBars();
        Redraw();
        return 0;
    case WM_WINDOWPOSCHANGED: {
        if (OwnerDrawn()) Remeasure();
        // DefWindowProc is what turns this message into WM_SIZE, so without the call the WM_SIZE
        // case would not run. Owner-drawn rows are measured beforehand so that its scroll bars are
        // worked out from the new height.
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        // A new frame (a border, a scroll bar) changes the client area without a WM_SIZE.
        const auto* place = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (place && (place->flags & SWP_FRAMECHANGED)) UpdateScrollBars();
        else LayoutHeader();
        return result;
    }
    case WM_DESTROY:
        m_header = nullptr;  // it goes with the list
        break;
    case WM_SIZE:
        UpdateScrollBars();
        Redraw();
        return 0;
    case WM_STYLECHANGED:
        // A change of the extended window style arrives by the same message with GWL_EXSTYLE and
        // has no bearing on the header's buttons.
        if (wParam == static_cast<WPARAM>(GWL_STYLE) && m_header) {
            const auto headerStyle = static_cast<DWORD>(GetWindowLongPtr(m_header, GWL_STYLE));
            const DWORD buttons = (Style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS;
            if ((headerStyle & HDS_BUTTONS) != buttons)
                SetWindowLongPtr(m_header, GWL_STYLE, static_cast<LONG_PTR>((headerStyle & ~HDS_BUTTONS) | buttons));
            LayoutHeader();
            UpdateScrollBars();
            Redraw();
        }
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The second test matters when there is no header: a notification with a null sender would
        // otherwise equal a null m_header and be taken for the header's.
        if (header && header->hwndFrom == m_header && m_header) return OnHeaderNotify(*header);
        break;
    }
    case WM_NOTIFYFORMAT: return NFR_ANSI;
    case WM_KEYDOWN:
        if (OnKeyDown(static_cast<UINT>(wParam))) return 0;
        break;
    case WM_CHAR:
        OnChar(static_cast<char>(wParam));
        return 0;
    case WM_VSCROLL:
        OnScroll(SB_VERT, wParam);
        return 0;
    case WM_HSCROLL:
        OnScroll(SB_HORZ, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_SETREDRAW:
        m_redraw = wParam != FALSE;
        // Changes made while drawing was off have not been shown, so the scroll bars are brought
        // up to date first; a repaint follows only if one was held back.
        if (m_redraw) {
            UpdateScrollBars();
            if (m_redrawDue) Redraw();
        }
        return 0;
    // In a dialog this keeps arrow keys and letters for the list. Tab and Enter are not claimed
    // and stay with the dialog.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        DialogFocusChanged(hwnd);
        Redraw();
        return 0;
    case WM_KILLFOCUS:
    case WM_ENABLE:
        Redraw();
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click comes as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so
    // it takes the same path. The flag makes OnButtonDown keep an existing selection on a plain
    // double click and send NM_DBLCLK.
    case WM_LBUTTONDBLCLK:
        OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        OnRightButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        m_rightPressed = true;
        return 0;
    case WM_RBUTTONUP:
        // On the release, so that a menu the parent opens does not take the release as a choice.
        if (m_rightPressed) {
            // Cleared before the parent is told, because a menu opened there runs its own message
            // loop and further messages can arrive before the call returns. A release whose press
            // went to another window is not reported.
            m_rightPressed = false;
            NotifyActivate(NM_RCLICK, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        }
        return 0;

    // ---- columns ----
    case LVM_INSERTCOLUMNA:
        return lParam ? InsertColumn(index, *reinterpret_cast<const LVCOLUMNA*>(lParam)) : -1;
    case LVM_DELETECOLUMN: return DeleteColumn(index);
    case LVM_GETCOLUMNA: return lParam && GetColumn(index, *reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA: return lParam && SetColumn(index, *reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_GETCOLUMNWIDTH: return ValidColumn(index) ? m_columns[static_cast<size_t>(index)].width : 0;
    // The width comes in the low word and may be negative: 0xFFFE must be read as a short to
    // become -2 (LVSCW_AUTOSIZE_USEHEADER) and not 65534.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(index, static_cast<short>(LOWORD(lParam)));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(m_header);

    // ---- items ----
    case LVM_GETITEMCOUNT: return Count();
    case LVM_INSERTITEMA: return lParam ? InsertItem(*reinterpret_cast<const LVITEMA*>(lParam)) : -1;
    case LVM_DELETEITEM: return DeleteItem(index);
    case LVM_DELETEALLITEMS:
        DeleteAllItems();
        return TRUE;
    case LVM_GETITEMA: return lParam && GetItem(*reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA: return lParam && SetItem(*reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        if (!item) return 0;
        // For a row or sub-item that does not exist the caller's buffer is set to an empty string,
        // so it does not go on showing the text of an earlier call.
        if (!ValidRow(index) || !ValidSubItem(item->iSubItem) || item->cchTextMax <= 0)
            return CopyText(std::string(), item->pszText, item->cchTextMax);
        return CopyText(Fetch(index, item->iSubItem, LVIF_TEXT, item->cchTextMax).text, item->pszText, item->cchTextMax);
    }
    case LVM_SETITEMTEXTA: {
        const auto* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (!item) return FALSE;
        // This message names the row in wParam and defines only the sub-item and text of the
        // caller's structure. A fresh item keeps its other fields from reaching SetItem.
        LVITEMA change;
        change.mask = LVIF_TEXT;
        change.iItem = index;
        change.iSubItem = item->iSubItem;
        change.pszText = item->pszText;
        return SetItem(change);
    }
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (!item) return FALSE;
        // Row -1 applies the change to all rows.
        if (index == -1) {
            SetStateOfAll(item->state, item->stateMask);
            return TRUE;
        }
        if (!ValidRow(index)) return FALSE;
        SetState(index, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE: return ValidRow(index) ? StateWithImage(index, static_cast<UINT>(lParam)) : 0;
    case LVM_GETNEXTITEM: {
        // The LVNI_ state flags are the LVIS_ bits they ask for.
        const UINT flags = static_cast<UINT>(lParam);
        return NextWithState(index, flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED),
                             (flags & LVNI_ABOVE) != 0);
    }
    case LVM_GETSELECTEDCOUNT: return SelectedCount();
    case LVM_SETITEMCOUNT: return SetItemCount(static_cast<int>(static_cast<INT_PTR>(wParam)), lParam);
    case LVM_FINDITEMA: {
        const auto* info = reinterpret_cast<const LVFINDINFOA*>(lParam);
        // The search starts after the item named, which is itself left out.
        return info ? Find(std::max(index, -1) + 1, *info) : -1;
    }
    case LVM_SORTITEMSEX: return SortItems(reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));

    // ---- scrolling and redrawing ----
    case LVM_ENSUREVISIBLE: return EnsureVisible(index, lParam != 0);
    case LVM_GETTOPINDEX: return FirstVisibleRow();
    case LVM_GETCOUNTPERPAGE: return PerPage();
    case LVM_REDRAWITEMS: {
        // The caller's range includes its last row, while LastVisibleRow is one past the end,
        // hence the - 1. Asked for 0 to 999 with rows 20 to 39 showing, only those 20 are
        // invalidated; a range wholly out of view makes the loop empty.
        const int first = std::max(index, FirstVisibleRow());
        const int last = std::min(static_cast<int>(lParam), LastVisibleRow() - 1);
        for (int row = first; row <= last; ++row) InvalidateRow(row, true);
        return TRUE;
    }
    case LVM_UPDATE:
        if (!ValidRow(index)) return FALSE;
        InvalidateRow(index, true);
        return TRUE;
    case LVM_GETSELECTIONMARK: return m_selectionMark;
    case LVM_SETSELECTIONMARK: {
        const int before = m_selectionMark;
        const int mark = static_cast<int>(lParam);
        // An index that is no row clears the mark. The next Shift selection then starts from the
        // focused row, or from the target row if there is no focus.
        m_selectionMark = ValidRow(mark) ? mark : -1;
        return before;
    }
    case LVM_GETSTRINGWIDTHA: return StringWidth(reinterpret_cast<LPCSTR>(lParam));

    // ---- rectangles and hit tests ----
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // On entry rect->left holds the LVIR_ code of the part wanted, and the answer overwrites
        // it. A caller that reuses the rectangle must set the code again before each call.
        if (!rect || !ValidRow(index) || rect->left < LVIR_BOUNDS || rect->left > LVIR_SELECTBOUNDS) return FALSE;
        *rect = ItemPart(index, rect->left);
        return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // Here rect->top carries the sub-item as well as rect->left the part. Both are read as
        // arguments before the result is stored over them.
        if (!rect || !ValidRow(index) || !ValidSubItem(rect->top) || rect->left < LVIR_BOUNDS ||
            rect->left > LVIR_SELECTBOUNDS)
            return FALSE;
        *rect = SubItemPart(index, rect->top, rect->left);
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info) return -1;
        // LVM_HITTEST passes no place for the sub-item, so this 0 is what its caller gets.
        info->iSubItem = 0;
        info->iItem = HitTest(info->pt, info->flags, message == LVM_SUBITEMHITTEST ? &info->iSubItem : nullptr);
        return info->iItem;
    }

    // ---- images and styles ----
    case LVM_GETIMAGELIST:
        return index >= LVSIL_NORMAL && index <= LVSIL_STATE ? reinterpret_cast<LRESULT>(m_images[index]) : 0;
    case LVM_SETIMAGELIST:
        return reinterpret_cast<LRESULT>(SetImageList(index, reinterpret_cast<HIMAGELIST>(lParam)));
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(m_exStyle);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // Saved first, because SetExtendedStyle overwrites m_exStyle and the message has to return
        // the former styles.
        const DWORD before = m_exStyle;
        SetExtendedStyle(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
        return static_cast<LRESULT>(before);
    }
    default: break;
    }
    // Reached by unknown messages and by the cases that break: WM_DESTROY, keys OnKeyDown did not
    // use, and notifications from a window other than the header.
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<ListView>(hwnd, message, wParam, lParam);
}

} // namespace platform::gui
