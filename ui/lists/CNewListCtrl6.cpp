/*
 * Runs a list whose rows live in the store m_rows, while the view knows only how many there are.
 * Callers and view speak of positions in the current order; GetStoredRow turns a position into the
 * index of the store's per-row arrays, and sorting changes the order behind the positions.
 * SubclassList sets up the window, then SetColumnCount creates columns in view and store alike,
 * AddRow fills the store and tells the view the new count. Painting reads the store directly, and
 * OnGetDispInfo answers what the view itself asks for. While m_autoRedraw is off, changes don't
 * repaint, and RenewRows brings the view up to date afterwards.
 */
#include "ui/lists/CNewListCtrl6.h"

#include <algorithm>
#include <cstring>

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ListFontSettings.h"
#include "foundation/translation/Translation.h"
#include "platform/Exceptions.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/controls/CheckImages.h"
#include "ui/lists/CColumnWnd.h"
#include "ui/lists/ListRowHeight.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kSmallStripEntry = 3;
constexpr unsigned kLargeStripEntry = 8;
constexpr unsigned kSelectionEntry = 51;
constexpr unsigned kSelectedTextEntry = 52;
constexpr int kCaptionLimit = 79;
constexpr int kTextInset = 5;  // of the texts after column 0
constexpr int kCheckBoxWidth = 20;  // added to column 0's base width
constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

// A negative point size stands for "not set" and is replaced by the default, so the functions that
// measure text never get a negative size.
int ListFontSize()
{
    const int size = OwnerDataListFont().pointSize;
    return size < 0 ? kUnsetListFontSize : size;
}

int TextHeight(int pointSize)
{
    TEXTMETRIC metrics{};
    GetFontMetrics(metrics, pointSize, GetDefaultFontFace());
    return metrics.tmHeight;
}

// The tag colours of "<red>", "<gray>" and "<green>" (indexes of the row text colours).
struct TextTag {
    const char* tag;
    int color;
};
// The order decides which tag counts: a text with both "<green>" and "<red>" turns red, and its
// "<green>" stays in the text.
constexpr TextTag kTextTags[] = {{"<red>", 1}, {"<gray>", CNewListCtrl6::kGreyIndex}, {"<green>", 2}};

// The first tag of kTextTags found anywhere in the text, removed everywhere in it; its colour
// index, 0 when none is there.
int TakeTextTag(CString& text)
{
    for (const TextTag& t : kTextTags) {
        const int length = static_cast<int>(std::strlen(t.tag));
        int at = FindNoCase(text, t.tag, 0);
        if (at < 0) continue;
        // The search goes on at the same place, because the rest of the text has moved up to it.
        // "a<red>b<RED>c" becomes "abc" and gives 1.
        for (; at >= 0; at = FindNoCase(text, t.tag, at)) text = text.Left(at) + text.Mid(at + length);
        return t.color;
    }
    return 0;
}

void DrawCentred(CDC& dc, CImageList& images, int index, int size, const CRect& place, int x, UINT style)
{
    // Index -1 is the usual value for a row without an image and is passed over here, so callers
    // needn't test for it.
    if (!images.GetSafeHandle() || index < 0 || index >= images.GetImageCount()) return;
    images.Draw(&dc, index, CPoint(x, place.top + (place.Height() - size) / 2), style);
}

} // namespace

// What the cells of one row's paint share.
struct CNewListCtrl6::RowPaint {
    int position = 0;
    int stored = 0;
    DWORD flags = 0;
    bool selected = false;
    bool ownColor = false;  // selected, or a row colour of its own: the same colours in every cell
    COLORREF background = 0;
    COLORREF text = 0;
    int gap = 0;
    UINT imageStyle = ILD_TRANSPARENT;
    CXFont fonts[4];  // normal, bold, struck out, bold and struck out
};

// The list handles its own notifications by reflection; what the parent needs to know of
// selection, state and menu is posted to it as separate messages by the handlers.
BEGIN_MESSAGE_MAP(CNewListCtrl6, CNewListCtrl2)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, &CNewListCtrl6::OnGetDispInfo)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CNewListCtrl6::OnColumnClick)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_REFLECT(NM_RCLICK, &CNewListCtrl6::OnRightClick)
    ON_NOTIFY_REFLECT(LVN_ODFINDITEMA, &CNewListCtrl6::OnFindItem)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CNewListCtrl6::OnItemChanged)
    ON_MESSAGE(WM_SETFONT, &CNewListCtrl6::OnSetFont)
    ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

CNewListCtrl6::CNewListCtrl6()
    : m_smallStrip(static_cast<UINT>(GetUniResourceId(kSmallStripEntry))),
      m_largeStrip(static_cast<UINT>(GetUniResourceId(kLargeStripEntry))),
      m_selectionColor(GetUniColor(kSelectionEntry)),
      m_selectedTextColor(GetUniColor(kSelectedTextEntry))
{
    m_sortColumn = -1;
    // Four fifths of the text height, but not below the size of the pictures themselves: a text
    // height of 30 gives 24. Like the check images it is fixed at construction, and a later font
    // change doesn't alter it.
    m_checkSize = std::max(CHECK_IMAGE_SIZE, TextHeight(ListFontSize()) * 4 / 5);
    CNewBitmapX strip;
    if (!strip.LoadBitmap(IDB_CHECK_BOXES)) return;
    // Scaling comes before the count is taken, since the division below needs pictures of the
    // final size. If a step fails, the list stays without check images, and DrawCell then draws no
    // box and leaves no space for one.
    if (m_checkSize != CHECK_IMAGE_SIZE && !strip.Scale(m_background, -1, m_checkSize)) return;
    const int pictures = std::max(1, static_cast<int>(strip.GetSize().cx / m_checkSize));
    if (m_checkImages.Create(m_checkSize, m_checkSize, ILC_COLOR24 | ILC_MASK, pictures, 1))
        m_checkImages.Add(&strip, BITMAP_MASK_COLOR);
}

CNewListCtrl6::~CNewListCtrl6() = default;

// Has to succeed before the other window-based calls have any effect on the view. The check-box
// flag is read from the window's extended style here once; changing that style later doesn't
// update it.
BOOL CNewListCtrl6::SubclassList(UINT id, CWnd* dialog)
{
    if (!SubclassDlgItem(id, dialog)) return FALSE;
    ModifyStyle(WS_BORDER, LVS_OWNERDATA | LVS_SHOWSELALWAYS);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT);
    m_repaintWhileDragging = TRUE;
    m_hasCheckBoxes = (GetExtendedStyle() & LVS_EX_CHECKBOXES) ? TRUE : FALSE;
    m_font.DeleteObject();
    // The window doesn't take over a font it gets by WM_SETFONT, so the font is a member and has
    // to outlive its use there. The message also leads to OnSetFont, which has the rows measured
    // again.
    if (m_font.CreatePointFontForLanguage(ListFontSize(), GetDefaultFontFace()))
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
    return TRUE;
}

// ---- columns ----------------------------------------------------------------------------------

void CNewListCtrl6::SizeColumnMembers(int count)
{
    const auto n = static_cast<size_t>(std::max(0, count));
    m_compareKinds.resize(n, 0);
    m_baseWidths.resize(n, 0);
    m_columnBackgrounds.resize(n, m_background);
    m_columnTextColors.resize(n, m_textColor);
}

// Brings view, store, column strip and the per-column vectors back to a single column and drops
// all rows. Redrawing is off in between, because view and store don't agree until the end; the
// caller's setting is restored last.
void CNewListCtrl6::ResetColumns()
{
    const BOOL autoRedraw = m_autoRedraw;
    m_autoRedraw = FALSE;
    m_rows.RemoveAllRows();
    if (m_hWnd) {
        // The view must forget its rows as soon as the store is empty, or it would go on asking
        // for rows that are gone.
        SetItemCountEx(0, LVSICF_NOINVALIDATEALL);
        CHeaderCtrl* header = GetHeaderCtrl();
        // Runs from the last column to the second, so a removal doesn't shift the columns still to
        // come: with 4 columns, 3, 2 and 1 go and 0 stays. A store column goes only if the view
        // let go of its own.
        for (int column = header ? header->GetItemCount() : 0; column > 1; --column)
            if (DeleteColumn(column - 1)) m_rows.m_columns.RemoveAt(column - 1);
        if (!header || header->GetItemCount() == 0) {
            LVCOLUMN first;
            first.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
            first.fmt = LVCFMT_LEFT;
            first.pszText = const_cast<LPSTR>("");
            first.iSubItem = 0;
            InsertColumn(0, &first);
        }
    }
    // One store column beside the view's first.
    while (m_rows.GetColumnCount() > 1) m_rows.m_columns.RemoveAt(m_rows.GetColumnCount() - 1);
    if (m_rows.GetColumnCount() == 0) m_rows.AddColumn();
    if (CColumnWnd* strip = ColumnWindow()) {
        strip->SetColumnCount(1);
        strip->SetColumnText(0, CString());
    }
    m_columnCount = 1;
    m_compareKinds.assign(1, 0);
    m_baseWidths.assign(1, 0);
    m_columnBackgrounds.assign(1, m_background);
    m_columnTextColors.assign(1, m_textColor);
    m_stretchColumn = -1;
    // A sort column that no longer exists falls back to 0, while -1, which means unsorted, is
    // kept.
    if (m_sortColumn >= m_columnCount) m_sortColumn = 0;
    if (m_hWnd) Invalidate();
    m_autoRedraw = autoRedraw;
}

// All rows are lost, so this belongs before filling. At least one column remains, even for a count
// of 0.
void CNewListCtrl6::SetColumnCount(int count)
{
    ResetColumns();
    for (int column = 1; column < count; ++column) {
        if (m_hWnd) {
            LVCOLUMN added;
            added.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
            added.fmt = LVCFMT_LEFT;
            added.pszText = const_cast<LPSTR>("");
            added.iSubItem = column;
            if (InsertColumn(column, &added) < 0) break;
        }
        // View and store columns are added in pairs; if the store refuses, the view's column is
        // taken back. m_columnCount moves on only after a complete pair, so a failure at column 3
        // leaves 3 columns, 0 to 2.
        if (m_rows.AddColumn() < 0) {
            if (m_hWnd) DeleteColumn(column);
            break;
        }
        m_columnCount = column + 1;
    }
    SizeColumnMembers(m_columnCount);
    if (CColumnWnd* strip = ColumnWindow()) strip->SetColumnCount(m_columnCount);
}

// Also puts the column back to compare kind 0 and left alignment, so other settings for these have
// to follow the caption. The compare kind is reset even when there is no window and the result is
// FALSE.
BOOL CNewListCtrl6::SetColumnCaption(int column, const CString& text)
{
    if (column >= 0 && column < static_cast<int>(m_compareKinds.size())) m_compareKinds[static_cast<size_t>(column)] = 0;
    LVCOLUMN caption;
    caption.mask = LVCF_FMT | LVCF_TEXT;
    caption.fmt = LVCFMT_LEFT;
    caption.pszText = const_cast<LPSTR>(text.str().c_str());
    if (!m_hWnd || !SetColumn(column, &caption)) return FALSE;
    if (CColumnWnd* strip = ColumnWindow()) strip->SetColumnFormat(column, DT_LEFT);
    return TRUE;
}

CString CNewListCtrl6::GetColumnCaption(int column) const
{
    // Room for 79 characters and the terminator; a longer caption comes back cut off.
    char text[kCaptionLimit + 1] = {};
    LVCOLUMN caption;
    caption.mask = LVCF_TEXT;
    caption.pszText = text;
    caption.cchTextMax = static_cast<int>(sizeof text);
    if (!m_hWnd || !GetColumn(column, &caption)) return CString();
    return text;
}

// Takes widths in characters, or measures the contents when given null. Columns beyond the end of
// the vector keep their earlier base width.
void CNewListCtrl6::SetColumnWidths(const std::vector<int>* characters)
{
    if (!characters) {
        AutoSizeColumns();
        return;
    }
    const int average = ListAverageCharWidth();
    SizeColumnMembers(m_columnCount);
    // With an average of 6 pixels, 10 characters make 74 pixels, and 90 in column 0, which has 16
    // more for the row image. The check box is added later, in ApplyBaseWidths.
    for (int column = 0; column < m_columnCount && column < static_cast<int>(characters->size()); ++column)
        m_baseWidths[static_cast<size_t>(column)] =
            average * (*characters)[static_cast<size_t>(column)] + 14 + (column == 0 ? 16 : 0);
    ApplyBaseWidths();
}

// Takes the widest of caption, cell texts and strip text for each column, estimated as length
// times average width instead of measured. An 8-character caption at 6 pixels gives 73, a
// 15-character cell 95. It reads every cell in the store, so the cost grows with rows times
// columns, and tags in the texts count as characters.
void CNewListCtrl6::AutoSizeColumns()
{
    const int average = ListAverageCharWidth();
    SizeColumnMembers(m_columnCount);
    CColumnWnd* strip = ColumnWindow();
    for (int column = 0; column < m_columnCount; ++column) {
        int width = GetColumnCaption(column).GetLength() * average + 25;
        if (column < m_rows.GetColumnCount())
            for (int row = 0; row < m_rows.GetRowCount(); ++row)
                width = std::max(width, m_rows.GetCellText(row, column).GetLength() * average + 5);
        if (strip) width = std::max(width, (strip->GetColumnText(column) + "XX").GetLength() * average + 5);
        m_baseWidths[static_cast<size_t>(column)] = width;
    }
    ApplyBaseWidths();
}

void CNewListCtrl6::ApplyBaseWidths()
{
    m_stretchColumn = 0;
    // Added to the stored width itself, so column 0 needs a freshly computed width before each
    // call; otherwise the box's space would be counted again.
    if (m_hasCheckBoxes && !m_baseWidths.empty()) m_baseWidths[0] += kCheckBoxWidth;
    FitColumns(-1, -1);
    if (m_hWnd) Update(0);
}

// Spreads the base widths over the available area. Nothing happens when FittingArea reports that
// there is nothing to fit.
void CNewListCtrl6::FitColumns(int width, int height)
{
    CRect area;
    if (!FittingArea(width, height, area)) return;
    // The scroll bar's width is left free even when none is showing, so that its later appearance
    // doesn't make the columns too wide.
    area.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    CHeaderCtrl* header = GetHeaderCtrl();
    const bool visible = IsWindowVisible() && header && header->IsWindowVisible();
    // Redrawing is stopped only for a visible window, because switching it on again would mark a
    // hidden window as visible. What wasn't painted meanwhile is made up for by the Invalidate
    // below.
    if (visible) {
        SetRedraw(FALSE);
        header->SetRedraw(FALSE);
    }
    ApplyFittedWidths(area.Width());
    if (visible) {
        SetRedraw(TRUE);
        header->SetRedraw(TRUE);
        Invalidate(FALSE);
    }
}

// ---- rows -------------------------------------------------------------------------------------

CString CNewListCtrl6::GetCellText(int position, int column) const
{
    return m_rows.GetCellText(position, column);
}

// A position without a stored row gives 0, which the readers take as unchecked, not indented and
// without special font or colour.
DWORD CNewListCtrl6::FlagsAt(int position) const
{
    const int stored = m_rows.GetStoredRow(position);
    return stored >= 0 && stored < m_rows.m_rowFlags.GetSize() ? m_rows.m_rowFlags.GetAt(stored) : 0;
}

int CNewListCtrl6::GetCheckState(int position) const
{
    return static_cast<int>((FlagsAt(position) & kRowCheckMask) >> kRowCheckShift);
}

BOOL CNewListCtrl6::IsRowIndented(int position) const
{
    return (FlagsAt(position) & kRowIndented) ? TRUE : FALSE;
}

// Replaces all flags of the row at once, so a caller that means one of them has to merge it with
// FlagsAt, as SetCheckState does. Unlike the readers it throws for a position that has no row.
void CNewListCtrl6::SetRowFlags(int position, DWORD flags)
{
    const int stored = m_rows.GetStoredRow(position);
    if (stored < 0 || stored >= m_rows.m_rowFlags.GetSize()) AfxThrowInvalidArgException();
    m_rows.m_rowFlags.SetAt(stored, flags);
    RedrawRow(position);
}

void CNewListCtrl6::SetCheckState(int position, int state)
{
    // States outside 0 to 2 are held to the nearest, so 5 becomes 2 and -1 becomes 0. Only the
    // check bits are exchanged; bold, colour and indentation stay.
    const auto bits = static_cast<DWORD>(std::clamp(state, 0, 2)) << kRowCheckShift;
    SetRowFlags(position, (FlagsAt(position) & ~kRowCheckMask) | bits);
}

void CNewListCtrl6::ToggleCheck(int position)
{
    // Leaves quietly for a position without a row, where SetCheckState would throw.
    if (m_rows.GetStoredRow(position) < 0) return;
    const int state = GetCheckState(position);
    SetCheckState(position, m_threeState ? (state + 1) % 3 : state == 0 ? 1 : 0);
}

// Passes on the position the store gave the row, or its negative result on failure, in which case
// the view's count stays as it was. Without a window only the store grows, and the view has to get
// its count later.
int CNewListCtrl6::AddRow(const CString& text, int image, uint64_t key)
{
    const int position = m_rows.AddRow(text, image, key);
    if (position < 0 || !m_hWnd) return position;
    SetItemCountEx(m_rows.GetRowCount(), LVSICF_NOINVALIDATEALL);
    RedrawRow(position);
    return position;
}

void CNewListCtrl6::RedrawRow(int position)
{
    if (m_autoRedraw && m_hWnd && IsWindowVisible()) RedrawItems(position, position);
}

// Used when many rows have changed, as after a sort. It does nothing while m_autoRedraw is off, so
// a caller that fills the list in bulk has to switch it on again first.
void CNewListCtrl6::RenewRows()
{
    if (!m_autoRedraw || !m_hWnd) return;
    const int count = m_rows.GetRowCount();
    SetItemCountEx(count, LVSICF_NOINVALIDATEALL);
    // Without rows the range would end at -1, so an empty list is only told its count.
    if (count > 0) RedrawItems(0, count - 1);
}

void CNewListCtrl6::SelectRow(int position)
{
    const int count = m_rows.GetRowCount();
    if (position < 0 || position >= count || !m_hWnd) return;
    const int top = GetTopIndex();
    // Scrolls only if the row lies outside the full rows in sight: with top row 20 and 10 rows to
    // a page, positions 20 to 29 leave the view where it is.
    if (position < top || position >= top + GetCountPerPage()) EnsureVisible(position, FALSE);
    // One state change for all rows: none selected or focused, then this one.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(position, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (m_autoRedraw) RedrawItems(0, count - 1);
    Invalidate(TRUE);
    UpdateWindow();
}

// The first selected row, or -1 when nothing is selected or there is no window.
int CNewListCtrl6::GetSelectedRow() const
{
    return m_hWnd ? GetNextItem(-1, LVNI_SELECTED) : -1;
}

// ---- painting ---------------------------------------------------------------------------------

int CNewListCtrl6::ImageSize()
{
    if (m_imageSize > 0) return m_imageSize;
    const int size = ListFontSize();
    m_imageSize = std::max(ListImageSize(size), TextHeight(size));
    return m_imageSize;
}

// Makes the lists that are still missing, at the first paint. The large strip is preferred
// whatever the size. The second list is made only together with the row images, so a second strip
// set after that has no effect while they exist; the rating images have their own test and can
// follow later.
void CNewListCtrl6::MakeImageLists()
{
    const int size = ImageSize();
    if (!m_rowImages.GetSafeHandle() && (m_smallStrip || m_largeStrip)) {
        m_rowImages.CreateThemed(m_largeStrip ? m_largeStrip : m_smallStrip, m_background, size);
        if (m_secondStrip) m_secondImages.CreateThemed(m_secondStrip, m_background, size);
        else m_secondImages.DeleteImageList();
    }
    if (m_ratingColumn >= 0 && !m_ratingImages.GetSafeHandle()) m_ratingImages.CreateThemed(kRatingBitmap, m_background, size);
}

void CNewListCtrl6::DrawItem(LPDRAWITEMSTRUCT item)
{
    // Font size and average character width are shared settings that may still be unset at the
    // first paint. They are settled before anything else, because the gap and the fonts below
    // depend on them.
    if (OwnerDataListFont().pointSize < 0 || ListAverageCharWidth() < 0) {
        if (OwnerDataListFont().pointSize < 0) OwnerDataListFont().pointSize = kUnsetListFontSize;
        CalcListRowHeight();
    }
    if (!item || static_cast<int>(item->itemID) < 0 || !(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    RowPaint paint;
    paint.position = static_cast<int>(item->itemID);
    paint.stored = m_rows.GetStoredRow(paint.position);
    if (!dc || paint.stored < 0) return;
    paint.flags = FlagsAt(paint.position);
    MakeImageLists();
    // Half an average character or a quarter of the image, whichever is more: with 6 and 16
    // pixels, 3 against 4 gives 4.
    paint.gap = std::max(ListAverageCharWidth() / 2, ImageSize() / 4);

    const int size = ListFontSize();
    paint.fonts[0].CreatePointFontForLanguage(size, GetDefaultFontFace());
    paint.fonts[1].CreateBoldPointFontForLanguage(size, GetDefaultFontFace());
    // Each struck-out font is derived from its plain partner, 2 from normal and 3 from bold. If a
    // partner is missing, its struck form stays empty too, and DrawCell then keeps the font of the
    // device context.
    for (int i = 0; i < 2; ++i) {
        LOGFONT face{};
        if (!paint.fonts[i].GetSafeHandle() || !paint.fonts[i].GetLogFont(&face)) continue;
        face.lfStrikeOut = TRUE;
        paint.fonts[2 + i].CreateFontIndirectForLanguage(&face);
    }

    paint.selected = (item->itemState & ODS_SELECTED) != 0;
    paint.imageStyle = paint.selected ? ILD_SELECTED : ILD_TRANSPARENT;
    // 0 stands for "no colour of its own", so black can't be used as a row colour. For a real one
    // the text colour is chosen to stand out against it.
    const COLORREF own = m_rows.GetRowColor(paint.position);
    if (paint.selected) {
        paint.ownColor = true;
        paint.background = m_selectionColor;
        paint.text = m_selectedTextColor;
    } else if (own != 0 && own != m_background) {
        paint.ownColor = true;
        paint.background = own;
        paint.text = ContrastTextColor(own);
    }

    const CHeaderCtrl* header = GetHeaderCtrl();
    const int columns = header ? header->GetItemCount() : 0;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    for (int column = 0; column < columns; ++column) DrawCell(*dc, paint, column);
    DrawDropLine(*dc, paint.position, item->rcItem, columns);
    // The context is put back before the fonts in the paint data are destroyed at the end of this
    // function, so none of them is still selected then.
    dc->RestoreDC(saved);
}

// The text colour is settled in this order: selection, the row's own colour, the colour index in
// the row flags, a tag in the text, and last the column's colour. The rest works from left to
// right, with area.left moving on past each thing drawn.
void CNewListCtrl6::DrawCell(CDC& dc, RowPaint& paint, int column)
{
    const auto at = static_cast<size_t>(column);
    COLORREF background = at < m_columnBackgrounds.size() ? m_columnBackgrounds[at] : m_background;
    COLORREF text = at < m_columnTextColors.size() ? m_columnTextColors[at] : m_textColor;
    if (paint.ownColor) {
        background = paint.background;
        text = paint.text;
    }
    CString cell = column < m_rows.GetColumnCount() ? m_rows.GetCellText(paint.position, column) : CString();
    const bool struck = (paint.flags & kRowStruckOut) && (m_strikeColumn == -1 || m_strikeColumn == column);
    // Struck out counts 2 and bold 1, which gives the place in the font array: a bold, struck-out
    // cell takes font 3. Strike column -1 means that the whole row is struck out.
    CFont& font = paint.fonts[(struck ? 2 : 0) + ((paint.flags & kRowBold) ? 1 : 0)];
    // Tags are removed even when the row's own colours make them ineffective, since they would
    // show as text otherwise.
    const int tag = m_textTags ? TakeTextTag(cell) : 0;
    const int index = static_cast<int>((paint.flags & kRowColorMask) >> kRowColorShift);
    // An index beyond the colour table gives light grey instead of reading past its end.
    if (!paint.ownColor && index > 0) text = index < static_cast<int>(kRowTextColors.size()) ? kRowTextColors[static_cast<size_t>(index)] : kLightGrey;
    else if (!paint.ownColor && tag > 0) text = kRowTextColors[static_cast<size_t>(tag)];

    const int size = ImageSize();
    CRect area = CellRect(paint.position, column);
    if (column == 0) {
        CRect left;
        GetSubItemRect(paint.position, 0, m_hasCheckBoxes ? LVIR_BOUNDS : LVIR_ICON, left);
        area.left = left.left;
    }
    // Has to precede the indentation, so that the space left of an indented cell gets the
    // background as well.
    dc.FillSolidRect(&area, background);
    if (column == 0 && (paint.flags & kRowIndented)) area.left += size + paint.gap;

    if (column == 0 && m_hasCheckBoxes && m_checkImages.GetSafeHandle()) {
        const int top = area.top + std::max(0, (area.Height() - m_checkSize) / 2);
        m_checkImages.Draw(&dc, CheckImageIndex(GetCheckState(paint.position), true),
                           CPoint(area.left + m_checkSize / 6, top), ILD_TRANSPARENT);
        // One and a half box widths in all: for a size of 16 the picture starts 2 pixels in and
        // what follows starts at 24.
        area.left += m_checkSize * 3 / 2;
    }
    if (column == m_ratingColumn && !cell.IsEmpty()) {
        // The first character is the number of rating images and is always taken off the text:
        // "3abc" draws three images and then "abc". A character that isn't a digit counts as 0,
        // and the text then starts without a gap.
        const char first = cell.str()[0];
        const int count = first >= '0' && first <= '9' ? first - '0' : 0;
        cell = cell.Mid(1);
        if (count > 0) {
            // Rows or texts marked grey use the second rating image, so that the images match the
            // text.
            const bool grey = index == kGreyIndex || tag == kGreyIndex;
            int drawn = 0;
            if (m_ratingImages.GetSafeHandle()) {
                const int top = area.top + (area.Height() - m_ratingImages.GetImageSize().cy) / 2;
                drawn = m_ratingImages.DrawRepeated(&dc, grey ? 1 : 0, ILD_TRANSPARENT, count, area.left + paint.gap, top);
            }
            area.left += paint.gap + drawn + paint.gap;
        }
    } else if (column == 0) {
        const int stored = paint.stored;
        // The store counts images from 1 and uses 0 for none; subtracting 1 turns this into the
        // list's index or -1.
        const int image = stored < m_rows.m_images.GetSize() ? static_cast<int>(m_rows.m_images.GetAt(stored)) - 1 : -1;
        DrawCentred(dc, m_rowImages, image, size, area, area.left, paint.imageStyle);
        // The space is kept for rows without an image too, so the texts of column 0 line up. With
        // no strip at all only the gap remains.
        area.left += (m_smallStrip || m_largeStrip) ? size + paint.gap : paint.gap;
    } else if (column == m_imageColumn) {
        const int stored = paint.stored;
        const int image =
            stored < m_rows.m_secondImages.GetSize() ? static_cast<int>(m_rows.m_secondImages.GetAt(stored)) - 1 : -1;
        // Without a second list of its own, the image column takes its pictures from the row
        // images.
        CImageList& images = m_secondImages.GetSafeHandle() ? m_secondImages : m_rowImages;
        if (images.GetSafeHandle() && image >= 0 && image < images.GetImageCount()) {
            DrawCentred(dc, images, image, size, area, area.left, paint.imageStyle);
            area.left += size + paint.gap;
        }
    }

    // The image column has no inset on its left: its text follows the image and gap, or starts at
    // the cell's edge when there is no image.
    if (column == m_imageColumn && column != 0) area.right -= kTextInset;
    else if (column > 0) area.DeflateRect(kTextInset, 0);
    CFont* previous = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
    dc.SetTextColor(text);
    dc.DrawText(cell, &area, kTextFlags | ColumnAlignment(column));
    if (previous) dc.SelectObject(previous);
}

// Reports the erasing as done in either case, so that the view doesn't erase over the column
// stripes.
BOOL CNewListCtrl6::OnEraseBkgnd(CDC* dc)
{
    if (dc)
        EraseWithColumnStripes(*dc, m_columnBackgrounds.data(), static_cast<int>(m_columnBackgrounds.size()), m_background,
                               m_background);
    return TRUE;
}

// ---- messages ---------------------------------------------------------------------------------

void CNewListCtrl6::OnLButtonDown(UINT flags, CPoint point)
{
    const int row = m_hasCheckBoxes ? HitTest(point) : -1;
    if (m_rows.GetStoredRow(row) >= 0) {
        CRect square;
        GetSubItemRect(row, 0, LVIR_BOUNDS, square);
        const int size = ImageSize();
        // The square moves with the indented box, by one image and a quarter: 20 pixels at an
        // image size of 16.
        if (IsRowIndented(row)) square.left += size / 4 + size;
        square.top += (square.Height() - m_checkSize) / 2;
        square.right = square.left + m_checkSize;
        square.bottom = square.top + m_checkSize;
        if (square.PtInRect(point)) ToggleCheck(row);
    }
    // Called after a toggle as well, so a click on the box also selects the row as usual.
    CNewListCtrl2::OnLButtonDown(flags, point);
}

// Answers the view's requests for a row it doesn't hold itself. Only what the mask asks for is
// filled in, and a position without a row gets no answer.
void CNewListCtrl6::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
    LVITEMA& item = info->item;
    const int stored = m_rows.GetStoredRow(item.iItem);
    *result = 0;
    if (stored < 0) return;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const CString text =
            item.iSubItem >= 0 && item.iSubItem < m_rows.GetColumnCount() ? m_rows.GetCellText(item.iItem, item.iSubItem) : CString();
        // One place is kept for the terminator: a buffer of 80 takes at most 79 characters, and
        // the rest is cut off.
        const size_t length = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(item.cchTextMax - 1));
        std::memcpy(item.pszText, text.str().c_str(), length);
        item.pszText[length] = '\0';
    }
    if (item.mask & LVIF_IMAGE)
        item.iImage = stored < m_rows.m_images.GetSize() ? static_cast<int>(m_rows.m_images.GetAt(stored)) - 1 : -1;
    // The view asks for the check box's state image with the image, or alone.
    if (m_hasCheckBoxes && (item.mask & (LVIF_IMAGE | LVIF_STATE))) {
        item.mask |= LVIF_STATE;
        item.stateMask |= LVIS_STATEIMAGEMASK;
        // The view has just two state images, 1 for unchecked and 2 for checked, so check states 1
        // and 2 look the same to it. DrawCell takes the full state from the store instead.
        item.state = INDEXTOSTATEIMAGEMASK(GetCheckState(item.iItem) != 0 ? 2 : 1);
    }
}

void CNewListCtrl6::OnColumnClick(NMHDR* header, LRESULT* result)
{
    // Remembered before the range check, because OnFindItem searches in this column and makes the
    // same check itself.
    m_sortColumn = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
    *result = 0;
    if (m_sortColumn < 0 || m_sortColumn >= m_rows.GetColumnCount()) return;
    const auto at = static_cast<size_t>(m_sortColumn);
    const int kind = at < m_compareKinds.size() ? m_compareKinds[at] : 0;
    // Only the store's order changes; the view keeps nothing but positions, so all rows have to be
    // redrawn after it.
    m_rows.Sort(m_sortColumn, kind, m_sortWithKeys != FALSE);
    RenewRows();
}

// Tells the parent by posted messages, which it handles after the view has finished the change.
// Moving the selection from row 2 to row 5 can therefore bring first -1 for the row given up and
// then 5.
void CNewListCtrl6::OnItemChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    CWnd* parent = GetParent();
    const auto id = static_cast<LPARAM>(GetDlgCtrlID());
    int row = change->iItem;
    if ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) {
        row = (change->uNewState & LVIS_SELECTED) ? change->iItem : -1;
        if (parent) parent->PostMessage(kSelectionMessage, static_cast<WPARAM>(row), id);
    }
    // Follows the selection message for the same change and carries the same row, which is -1 when
    // the row lost its selection.
    if (parent && (change->uChanged & LVIF_STATE)) parent->PostMessage(kStateMessage, static_cast<WPARAM>(row), id);
    *result = 0;
}

void CNewListCtrl6::OnRightClick(NMHDR* header, LRESULT* result)
{
    // The base deals with the right click unless the menu is set to the parent's handling.
    if (m_menuId != kOwnMenu) {
        CNewListCtrl2::OnRightClick(header, result);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CPoint client = cursor;
    ScreenToClient(&client);
    SetSelectionMark(HitTest(client));
    *result = 0;
    if (CWnd* parent = GetParent()) {
        // Screen coordinates go as two signed 16-bit halves. Left of the main screen x can be
        // negative, -5 for example travels as 0xFFFB, so the receiver has to extend the sign.
        const LPARAM at = MAKELPARAM(static_cast<WORD>(static_cast<short>(cursor.x)), static_cast<WORD>(static_cast<short>(cursor.y)));
        parent->PostMessage(kMenuMessage, static_cast<WPARAM>(GetDlgCtrlID()), at);
    }
}

// An owner-data view can't search texts it doesn't hold and asks here, for instance when the user
// types a letter. Only text searches are answered, beginning at the row the view names; -1 means
// not found.
void CNewListCtrl6::OnFindItem(NMHDR* header, LRESULT* result)
{
    const auto* find = reinterpret_cast<const NMLVFINDITEMA*>(header);
    *result = -1;
    if (!(find->lvfi.flags & LVFI_STRING) || !find->lvfi.psz) return;
    // A search without a sort column of the store finds nothing; there is no wrap-around.
    if (m_sortColumn < 0 || m_sortColumn >= m_rows.GetColumnCount()) return;
    *result = m_rows.FindPrefix(find->lvfi.psz, m_sortColumn, find->iStart);
}

LRESULT CNewListCtrl6::OnSetFont(WPARAM, LPARAM)
{
    // The view has to take the new font first; the measuring set off below would otherwise still
    // go by the old one.
    const LRESULT done = Default();
    // The view measures its rows again on a window-position change. The window keeps its
    // rectangle, so the WM_SIZE that follows is no size change to refit the columns for.
    CRect window;
    GetWindowRect(&window);
    // Set before the message is sent, as the size handling that it triggers compares with this
    // rectangle.
    m_windowRect = window;
    WINDOWPOS place{};
    place.hwnd = m_hWnd;
    place.cx = window.Width();
    place.cy = window.Height();
    place.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&place));
    return done;
}

// Gives the view the height of its rows. The view asks again after the position message that
// OnSetFont sends, which is how a new font reaches the row height.
void CNewListCtrl6::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    if (item) item->itemHeight = static_cast<UINT>(CalcListRowHeight());
}

BOOL CNewListCtrl6::PreTranslateMessage(MSG* msg)
{
    // The base's keys but Delete and Return, which are no commands here.
    if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_DELETE || msg->wParam == VK_RETURN))
        return CListCtrl::PreTranslateMessage(msg);
    return CNewListCtrl2::PreTranslateMessage(msg);
}

void CNewListCtrl6::PostNcDestroy()
{
    // Requires a list made with new when the flag is set. It must remain the last statement, as no
    // member may be touched afterwards.
    if (m_autoDelete) delete this;
}
