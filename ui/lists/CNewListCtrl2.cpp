/*
 * Adds column fitting, sorting by header click, key and menu commands and a caption strip to a
 * report list. m_baseWidths holds the wanted widths: a size change posts a refit, which turns them
 * into actual widths for list and strip until the user drags a header divider. SetColumnCount
 * zeroes the base widths and compare kinds, so it has to run before they are filled. Methods that
 * touch the strip get it from ColumnWindow, which drops it once its window is gone. Commands and
 * selection changes are posted to the parent.
 */
#include "ui/lists/CNewListCtrl2.h"

#include <algorithm>
#include <numeric>

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/system/ComputerName.h"
#include "platform/CodePage.h"
#include "platform/gui/controls/CMenu.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/lists/CColumnWnd.h"
#include "ui/lists/ListRowCompare.h"
#include "ui/menus/CMetroMenu.h"
#include "ui/menus/OwnerDrawnMenu.h"
#include "ui/menus/TrackedMenuOwner.h"
#include "ui/theme/ParentBackground.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr int kMenuFontSize = 90;  // tenths of a point
constexpr int kMenuImageSize = 16;
constexpr int kDropLineInset = 5;

// Read once for the process: the width the fitting keeps free for a scroll bar.
int ScrollBarWidth()
{
    static const int width = ::GetSystemMetrics(SM_CXHSCROLL);
    return width;
}

// Whether the system repaints a list fully while its thumb is dragged; asked once.
bool RepaintsWhileDragging()
{
    static const bool able = GetWindowsVersion() >= 5;
    return able;
}

bool KeyHeld(int key)
{
    // The high bit marks a key that is down, which makes the returned short negative.
    return ::GetKeyState(key) < 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CNewListCtrl2, CListCtrl)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CNewListCtrl2::OnColumnClick)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CNewListCtrl2::OnItemChanged)
    ON_NOTIFY_REFLECT(NM_RCLICK, &CNewListCtrl2::OnRightClick)
    ON_MESSAGE(WM_PARENT_BACKGROUND, &CNewListCtrl2::OnParentBackground)
    ON_MESSAGE(WM_LIST_REFIT, &CNewListCtrl2::OnRefit)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CNewListCtrl2::CNewListCtrl2() : m_windowRect(0, 0, 0, 0) {}

CNewListCtrl2::~CNewListCtrl2() = default;

CString CNewListCtrl2::GetItemText(int row, int column) const
{
    // Longer text is cut at kMaxCellText characters; the extra byte is for the terminating zero.
    char text[kMaxCellText + 1] = {};
    CListCtrl::GetItemText(row, column, text, static_cast<int>(sizeof text));
    return text;
}

int CNewListCtrl2::GetTextWidth(int row, int column)
{
    return GetStringWidth(GetItemText(row, column));
}

void CNewListCtrl2::SetColumnCount(int count)
{
    count = std::max(0, count);
    CColumnWnd* strip = ColumnWindow();
    const int former = m_columnCount;
    // A growing strip is told before the list gets its columns, a shrinking one after the list has
    // lost them, so the strip does not fall behind the list in between. Either way its captions
    // are emptied.
    if (strip && count >= former) strip->SetColumnCount(count);
    m_columnCount = count;
    m_compareKinds.assign(static_cast<size_t>(count), 0);
    // While all base widths are zero, FittingArea refuses and the columns are left alone.
    m_baseWidths.assign(static_cast<size_t>(count), 0);
    if (!m_hWnd) return;
    CHeaderCtrl* header = GetHeaderCtrl();
    int columns = header ? header->GetItemCount() : 0;
    while (columns > count && DeleteColumn(columns - 1)) --columns;
    if (strip && count < former) strip->SetColumnCount(count);
    // Begins after the columns the header already has, so those keep their captions and formats.
    for (; columns < count; ++columns) {
        LVCOLUMN column;
        // The view reads only the fields named in the mask; the others may stay unset.
        column.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.pszText = const_cast<LPSTR>("");
        column.iSubItem = columns;
        if (InsertColumn(columns, &column) < 0) break;
    }
}

void CNewListCtrl2::SetSmallImageBitmap(UINT bitmapId)
{
    // The view lets go of the images before they go.
    if (m_hWnd && m_smallImages.GetSafeHandle() &&
        reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL)) == m_smallImages.m_hImageList)
        SetImageList(nullptr, LVSIL_SMALL);
    m_smallImages.DeleteImageList();
    if (bitmapId == 0) {
        if (m_hWnd) SetImageList(nullptr, LVSIL_SMALL);
        return;
    }
    CNewBitmapX strip;
    // The former images are gone by now, so a failure from here on leaves the list without small
    // images.
    if (!strip.LoadBitmap(bitmapId)) return;
    BITMAP info{};
    strip.GetBitmap(&info);
    const UINT depth = info.bmBitsPixel >= 24 || info.bmPlanes == 3 ? ILC_COLOR24 : ILC_COLOR4;
    if (!m_smallImages.Create(16, 16, depth | ILC_MASK, 4, 4)) return;
    // The strip is cut into images 16 pixels wide: one of 160 by 16 gives ten. Pixels in the mask
    // colour become transparent.
    m_smallImages.Add(&strip, BITMAP_MASK_COLOR);
    if (m_hWnd) SetImageList(&m_smallImages, LVSIL_SMALL);
}

void CNewListCtrl2::ApplyListStyle()
{
    ModifyStyle(0, LVS_SHOWSELALWAYS);
    // Combined with the present style, because setting replaces the whole set and would drop
    // styles given earlier.
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
}

int CNewListCtrl2::GetSubItemImage(int row, int column) const
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    item.iImage = -1;
    return GetItem(&item) ? item.iImage : -1;
}

// Keeps the width of a scroll bar free even when none shows, so a vertical bar that appears later
// does not cover the last column. With 400 pixels and a bar of 17 the columns share 383. An area
// no wider than the bar is used whole.
void CNewListCtrl2::FitColumns(int width, int height)
{
    CRect area;
    if (!FittingArea(width, height, area)) return;
    const int scrollBar = ScrollBarWidth();
    if (area.right - scrollBar > area.left) area.right -= scrollBar;
    ApplyFittedWidths(area.Width());
}

bool CNewListCtrl2::FittingArea(int width, int height, CRect& area)
{
    const int count = std::min({m_columnCount, static_cast<int>(m_baseWidths.size())});
    const long long sum = std::accumulate(m_baseWidths.begin(), m_baseWidths.begin() + count, 0LL);
    // The sum must not be zero, because ApplyFittedWidths divides by it. Once the user has dragged
    // a divider, the user's widths stay.
    if (sum == 0 || m_userSized || !m_hWnd) return false;
    area = CRect(0, 0, width, height);
    // A negative width or height asks for the present client area instead of the size given.
    if (width < 0 || height < 0) GetClientRect(&area);
    return area.Width() != 0;
}

void CNewListCtrl2::ApplyFittedWidths(long long available)
{
    const int count = std::min({m_columnCount, static_cast<int>(m_baseWidths.size())});
    const long long sum = std::accumulate(m_baseWidths.begin(), m_baseWidths.begin() + count, 0LL);
    CColumnWnd* strip = ColumnWindow();
    if (strip) strip->m_scrollOffset = 0;

    std::vector<int> widths(m_baseWidths.begin(), m_baseWidths.begin() + count);
    // Columns are only ever widened: if the base widths fill the space or exceed it, they are
    // applied as they are.
    const bool fitted = sum < available;
    if (fitted && m_stretchColumn == -1) {
        // Base widths of 100 and 200 in 383 pixels become 127 and 255. Cutting the fractions keeps
        // the total from exceeding the space.
        const double factor = static_cast<double>(available) / static_cast<double>(sum);
        for (int& w : widths) w = static_cast<int>(w * factor);
    } else if (fitted && m_stretchColumn >= 0 && m_stretchColumn < count) {
        int& stretched = widths[static_cast<size_t>(m_stretchColumn)];
        // One column takes all the spare room less two pixels: with 100 and 200 in 383, stretching
        // column 1 makes it 200 + 383 - 300 - 2 = 281. An index that is neither -1 nor a column
        // leaves the base widths.
        stretched = static_cast<int>(std::max(0LL, stretched + available - sum - 2));
    }
    for (int i = 0; i < count; ++i) {
        const int w = widths[static_cast<size_t>(i)];
        // An unchanged width is not set again, which spares the list a repaint; the strip is given
        // it regardless, as its own value may differ.
        if (GetColumnWidth(i) != w) SetColumnWidth(i, w);
        if (strip) strip->SetColumnWidth(i, w);
    }
    if (fitted && strip && strip->m_hWnd) {
        strip->Invalidate();
        strip->UpdateWindow();
    }
}

UINT CNewListCtrl2::ColumnAlignment(int column) const
{
    LVCOLUMN format;
    format.mask = LVCF_FMT;
    if (!GetColumn(column, &format)) return DT_LEFT;
    // The format can carry image bits beside the alignment, so only the justify bits are compared.
    switch (format.fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

CRect CNewListCtrl2::CellRect(int row, int column) const
{
    CRect cell;
    // For column 0 the bounds cover the whole row, so the label rectangle is used there; it leaves
    // out the icon.
    GetSubItemRect(row, column, column == 0 ? LVIR_LABEL : LVIR_BOUNDS, cell);
    return cell;
}

void CNewListCtrl2::DrawDropLine(CDC& dc, int row, const CRect& bounds, int columns)
{
    // Only a row with the drop highlight gets the line. Without columns the code below would ask
    // for column -1.
    if (columns <= 0 || !(GetItemState(row, LVIS_DROPHILITED) & LVIS_DROPHILITED)) return;
    CRect last;
    GetSubItemRect(row, columns - 1, LVIR_BOUNDS, last);
    CPen dotted(PS_DOT, 1, kDropLine);
    CPen* previous = dc.SelectObject(&dotted);
    dc.MoveTo(bounds.left + kDropLineInset, bounds.top);
    dc.LineTo(last.right - kDropLineInset, bounds.top);
    dc.SelectObject(previous);
}

void CNewListCtrl2::EraseWithColumnStripes(CDC& dc, const COLORREF* backgrounds, int count, COLORREF plain,
                                           COLORREF ground)
{
    CRect client;
    GetClientRect(&client);
    CHeaderCtrl* header = GetHeaderCtrl();
    count = std::min(count, header ? header->GetItemCount() : 0);
    // One fill is enough when no column has a colour of its own. The lower limit of 0 keeps a
    // negative count from giving a reversed range.
    if (!std::any_of(backgrounds, backgrounds + std::max(0, count), [&](COLORREF c) { return c != plain; })) {
        dc.FillSolidRect(&client, ground);
        return;
    }
    int top = client.top;
    if (header && header->IsWindowVisible()) {
        CRect place;
        header->GetWindowRect(&place);
        ScreenToClient(&place);
        top = std::max(top, static_cast<int>(place.bottom));
    }
    const int saved = dc.SaveDC();
    // Stripes move with the list: at scroll position 30 a first column of 100 runs from -30 to 70.
    int left = -GetScrollPos(SB_HORZ);
    for (int column = 0; column < count; ++column) {
        const int width = GetColumnWidth(column);
        const CRect stripe(left, top, left + width, client.bottom);
        dc.FillSolidRect(&stripe, backgrounds[column]);
        // Taken out of the clip region so that the last fill reaches only the space around the
        // stripes and does not paint over them. RestoreDC brings the region back.
        dc.ExcludeClipRect(&stripe);
        left += width;
    }
    dc.FillSolidRect(&client, ground);
    dc.RestoreDC(saved);
}

// SortItemsEx passes row indexes, not item data, which is what lets the texts be read from the
// list here. The column comes from m_sortColumn.
int CALLBACK CNewListCtrl2::CompareRows(LPARAM a, LPARAM b, LPARAM list)
{
    auto* self = reinterpret_cast<CNewListCtrl2*>(list);
    const int rowA = static_cast<int>(a), rowB = static_cast<int>(b);
    const int column = self->m_sortColumn;
    const CString textA = self->GetItemText(rowA, column), textB = self->GetItemText(rowB, column);
    // A list that was given no column count has no compare kinds either, so its texts are compared
    // without regard to case.
    if (self->m_columnCount == 0) {
        const int order = platform::CompareNoCaseAnsi(textA.str(), textB.str());
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    // A column the kinds do not reach compares as an unknown kind: all equal.
    const auto& kinds = self->m_compareKinds;
    const int kind = column >= 0 && column < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(column)] : -1;
    return CompareListCells(kind, textA, textB, rowA, rowB, self->m_stableTies != FALSE);
}

BOOL CNewListCtrl2::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && (header->code == HDN_BEGINTRACKA || header->code == HDN_BEGINTRACKW)) {
        const CHeaderCtrl* own = GetHeaderCtrl();
        // From now on FittingArea refuses, so a later size change does not undo the width the user
        // chose.
        if (own && header->hwndFrom == own->m_hWnd) m_userSized = TRUE;
    }
    return CListCtrl::OnNotify(wParam, lParam, result);
}

BOOL CNewListCtrl2::PostCommand(UINT command)
{
    CWnd* parent = GetParent();
    if (!parent) return FALSE;
    parent->PostMessage(WM_COMMAND, command, 0);
    return TRUE;
}

// A key whose command is set and can be posted is used up here; otherwise it falls through to the
// later tests and finally to the list. Delete and Return are tested before the Ctrl key and so
// post their commands with Ctrl held too.
BOOL CNewListCtrl2::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN) {
        const auto key = static_cast<UINT>(msg->wParam);
        if (key == VK_DELETE && m_deleteCommand && PostCommand(m_deleteCommand)) return TRUE;
        if (key == VK_RETURN && m_returnCommand && PostCommand(m_returnCommand)) return TRUE;
        if (KeyHeld(VK_CONTROL)) {
            if ((key == VK_INSERT || key == 'C') && m_copyCommand && PostCommand(m_copyCommand)) return TRUE;
            if (key == 'V' && m_pasteCommand && PostCommand(m_pasteCommand)) return TRUE;
            // Leaves before the key table, so Ctrl with a key does not run the command meant for
            // the key alone.
            return CListCtrl::PreTranslateMessage(msg);
        }
        if (key == VK_INSERT && KeyHeld(VK_SHIFT) && m_pasteCommand && PostCommand(m_pasteCommand)) return TRUE;
        const UINT command = static_cast<UINT>(m_keyTable.GetCommand(key));
        if (command && PostCommand(command)) return TRUE;
    }
    return CListCtrl::PreTranslateMessage(msg);
}

void CNewListCtrl2::SetColumnWindow(CColumnWnd* strip)
{
    m_columnWnd = m_seenStrip = strip;
    m_seenStripWindow = strip ? strip->m_hWnd : nullptr;
}

// Also copes with m_columnWnd being changed without SetColumnWindow, and with a strip whose window
// is made later: the handle is noted when first seen. After that the check compares only the
// pointer's value and does not look into the object, which may be deleted already.
CColumnWnd* CNewListCtrl2::ColumnWindow()
{
    if (!m_columnWnd) return nullptr;
    if (m_columnWnd != m_seenStrip) {
        m_seenStrip = m_columnWnd;
        m_seenStripWindow = m_columnWnd->m_hWnd;
    } else if (!m_seenStripWindow) {
        m_seenStripWindow = m_columnWnd->m_hWnd;
    }
    // A strip that deleted itself with its window leaves only its old handle behind.
    if (m_seenStripWindow && CWnd::FromHandlePermanent(m_seenStripWindow) != m_columnWnd) {
        m_columnWnd = m_seenStrip = nullptr;
        m_seenStripWindow = nullptr;
    }
    return m_columnWnd;
}

void CNewListCtrl2::CopyWidthsToStrip()
{
    CColumnWnd* strip = ColumnWindow();
    if (!strip || !strip->m_hWnd) return;
    const CHeaderCtrl* header = GetHeaderCtrl();
    const int columns = header ? header->GetItemCount() : 0;
    for (int i = 0; i < columns; ++i) strip->SetColumnWidth(i, GetColumnWidth(i));
    strip->Invalidate();
    strip->UpdateWindow();
}

void CNewListCtrl2::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CListCtrl::OnHScroll(code, pos, bar);
    CColumnWnd* strip = ColumnWindow();
    if (!strip) return;
    // Read after the base handler has scrolled, when the position is the new one.
    strip->m_scrollOffset = GetScrollPos(SB_HORZ);
    if (!strip->m_hWnd) return;
    strip->Invalidate();
    strip->UpdateWindow();
}

void CNewListCtrl2::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CListCtrl::OnVScroll(code, pos, bar);
    if (m_repaintWhileDragging && RepaintsWhileDragging() && KeyHeld(VK_LBUTTON)) {
        Invalidate();
        // Paints at once; the invalidated area alone would wait until no other messages are
        // queued, and the list would lag behind the thumb.
        UpdateWindow();
    }
}

void CNewListCtrl2::OnDestroy()
{
    CListCtrl::OnDestroy();
    m_smallImages.DeleteImageList();
}

void CNewListCtrl2::OnSize(UINT type, int cx, int cy)
{
    CListCtrl::OnSize(type, cx, cy);
    CRect now;
    GetWindowRect(&now);
    // Fitting can show or hide a scroll bar, which changes the client size and brings another
    // WM_SIZE. The window rectangle stays the same then, so this test ends the cycle.
    if (now == m_windowRect) return;
    m_windowRect = now;
    PostMessage(WM_LIST_REFIT, static_cast<WPARAM>(cx), static_cast<LPARAM>(cy));
}

LRESULT CNewListCtrl2::OnRefit(WPARAM wParam, LPARAM lParam)
{
    if (m_columnCount > 0 && !m_baseWidths.empty()) FitColumns(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

LRESULT CNewListCtrl2::OnParentBackground(WPARAM, LPARAM lParam)
{
    const auto* rect = reinterpret_cast<const RECT*>(lParam);
    if (!rect) return 0;
    CDC* dc = GetDC();
    if (!dc) return 0;
    // The list's own erasing, kept to the child's rectangle.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(rect);
    SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->m_hDC));
    dc->RestoreDC(saved);
    ReleaseDC(dc);
    return 0;
}

void CNewListCtrl2::OnColumnClick(NMHDR* header, LRESULT* result)
{
    // Must be set before sorting, since CompareRows reads it. No direction is kept: a second click
    // on the same column sorts the same way again.
    m_sortColumn = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
    SortItemsEx(&CNewListCtrl2::CompareRows, reinterpret_cast<DWORD_PTR>(this));
    *result = 0;
}

void CNewListCtrl2::OnItemChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    CWnd* parent = GetParent();
    const auto id = static_cast<LPARAM>(GetDlgCtrlID());
    // The exclusive or finds a change of the selected bit. Selecting row 3 posts 3 and deselecting
    // it posts -1, so a move between rows can post both.
    if (parent && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)) {
        const int row = (change->uNewState & LVIS_SELECTED) ? change->iItem : -1;
        parent->PostMessage(kSelectionMessage, static_cast<WPARAM>(row), id);
    }
    // Sent for other state changes such as the focus as well; a selection change therefore posts
    // two messages.
    if (parent && (change->uChanged & LVIF_STATE))
        parent->PostMessage(kStateMessage, static_cast<WPARAM>(change->iItem), id);
    *result = 0;
}

void CNewListCtrl2::OnRightClick(NMHDR*, LRESULT* result)
{
    if (!m_menuId) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CPoint client = cursor;
    ScreenToClient(&client);
    // Set before the menu opens, so that a command handler can read the clicked row from the
    // selection mark; beside the rows it is -1.
    SetSelectionMark(HitTest(client));
    *result = 0;
    ShowContextMenu(cursor);
}

void CNewListCtrl2::ShowContextMenu(CPoint cursor)
{
    CWnd* owner = m_menuOwner ? m_menuOwner : GetParent();
    if (!owner) return;
    if (GetUniOption(UNI_OPTION_STYLE) < 1) {
        CMenu menu;
        // A menu resource has a bar at its top level, so the pop-up is its first submenu. It
        // belongs to menu and goes with it.
        CMenu* popup = menu.LoadMenu(m_menuId) ? menu.GetSubMenu(0) : nullptr;
        if (!popup) return;
        HWND frameWindow = nullptr;
        TrackedMenuOwner* frame = m_pageFlag ? FindTrackedMenuOwner(m_hWnd, &frameWindow) : nullptr;
        if (frame) {
            frame->m_trackedMenu = popup;
            PrepareOwnerDrawnMenu(popup, FALSE);
        }
        popup->TrackPopupMenu(0, cursor.x, cursor.y, owner);
        // Tracking runs a message loop in which the frame can be destroyed, hence the window test.
        // The pointer must be cleared because the pop-up ends with this block.
        if (frame && ::IsWindow(frameWindow)) frame->m_trackedMenu = nullptr;
        return;
    }
    CMetroMenu menu;
    CMenu* popup = menu.LoadMenu(m_menuId) ? menu.GetSubMenu(0) : nullptr;
    if (!popup) return;
    menu.SetFontSize(kMenuFontSize);
    menu.m_imageWidth = menu.m_imageHeight = kMenuImageSize;
    menu.PrepareItems(popup, FALSE);
    if (!m_pageFlag && m_menuOwner) menu.UpdateCmdUI(m_menuOwner);
    // Declared after menu and so destroyed before it: the scope does not outlive the menu it
    // points to.
    ActiveMetroMenuScope active(&menu);
    popup->TrackPopupMenu(0, cursor.x, cursor.y, owner);
}

BOOL CNewListCtrl2::OnMouseWheel(UINT, short, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // Wheel messages carry screen coordinates, which have to be converted before the test against
    // the client area.
    ScreenToClient(&point);
    if (!client.PtInRect(point)) return FALSE;
    Default();
    return TRUE;
}
