/*
 * Paints the rows of a report list itself, driven by markup tags at the start of the cell texts.
 * DrawItem collects the row's state in a RowPaint, then column 0's leading tag decides between a
 * band across the row, a separator line and painting cell by cell. The tagged text comes from
 * CNewListCtrl2::GetItemText, while the override here returns it stripped, so painting and hit
 * testing name the base version explicitly. Row colours are keyed by item data, not by row number.
 * Fonts and the check box state are fetched on first use and then shared by painting, measuring
 * and clicks.
 */
#include "ui/lists/CNewListCtrl3.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/controls/CaptionMarkers.h"
#include "ui/controls/CheckImages.h"
#include "ui/theme/TintColors.h"
#include "ui/theme/UniTables.h"

namespace {

// Entries for GetUniColor. The constructor reads the first four once into members; the blue text
// entry is looked up each time a blue cell is painted.
constexpr unsigned kGroupColorEntry = 42;
constexpr unsigned kGroupTextEntry = 43;
constexpr unsigned kSelectionEntry = 51;
constexpr unsigned kSelectedTextEntry = 52;
constexpr unsigned kBlueTextEntry = 67;
constexpr int kFontSize = 90;  // tenths of a point
constexpr LONG kBold = 700;
constexpr int kBarInset = 2;      // of a "<proz>" bar, above and below
constexpr int kMinimumBar = 5;

// COLORREF keeps red in the low byte, so 0xFFCCAA is red AA, green CC, blue FF, a light blue.
constexpr std::array<COLORREF, 8> kRowPalette = {0xFFFFFF, 0xFFCCAA, 0xCCFFC2, 0xAAF5F5,
                                                 0xC8C8FF, 0xF0B4D2, 0xD2D2D2, 0x78AAF5};

int CheckPictureSize()
{
    TEXTMETRIC metrics{};
    GetFontMetrics(metrics, kFontSize, GetDefaultFontFace());
    return std::max(16, static_cast<int>(metrics.tmHeight));
}

// The bar of a "<proz>" cell: |percent| of the width, at least kMinimumBar pixels, at most the
// width less two.
CRect PercentBar(const CRect& area, int percent)
{
    // Worked in long long so that a large percent cannot overflow the product. At width 100, -30
    // gives 30 pixels and 0 gives the minimum of 5, while 250 is cut to 98. The upper limit is
    // applied after the minimum, so at width 3 the bar is 1 pixel, and below 2 it comes out
    // negative and is raised to an empty bar.
    const long long width = area.Width();
    long long length = std::llabs(static_cast<long long>(percent)) * width / 100;
    length = std::min(std::max(length, static_cast<long long>(kMinimumBar)), width - 2);
    return CRect(area.left, area.top + kBarInset, area.left + static_cast<int>(std::max(0LL, length)),
                 area.bottom - kBarInset);
}

} // namespace

// What one row's paint shares between its cells.
struct CNewListCtrl3::RowPaint {
    int row = 0;
    bool selected = false;
    COLORREF rowColor = 0xFFFFFF;
    COLORREF brushColor = 0xFFFFFF;  // the row's fills: the selection colour or the row colour
    COLORREF textColor = 0;
    UINT imageStyle = ILD_TRANSPARENT;
    int columns = 0;
    CRect bounds;  // the row
    HIMAGELIST images = nullptr;  // the view's small images

    // The image at the left of the rectangle, centred from top to bottom.
    void DrawImage(CDC& dc, int index, const CRect& place, int x) const
    {
        int cx = 0, cy = 0;
        // A cell without an image, an index past the list's end or a view without small images
        // draws nothing, so callers pass the index unchecked.
        if (!images || index < 0 || index >= ImageList_GetImageCount(images) || !ImageList_GetIconSize(images, &cx, &cy))
            return;
        ImageList_Draw(images, index, dc.m_hDC, x, place.top + (place.Height() - cy) / 2, imageStyle);
    }
};

// The header control is a child of the list view with control id 0, so its notifications arrive
// here. It sends the A or the W form depending on its Unicode setting, hence both entries.
BEGIN_MESSAGE_MAP(CNewListCtrl3, CNewListCtrl2)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY(HDN_ENDTRACKA, 0, &CNewListCtrl3::OnHeaderEndTrack)
    ON_NOTIFY(HDN_ENDTRACKW, 0, &CNewListCtrl3::OnHeaderEndTrack)
END_MESSAGE_MAP()

CNewListCtrl3::CNewListCtrl3()
    : m_groupColor(GetUniColor(kGroupColorEntry)),
      m_groupTextColor(GetUniColor(kGroupTextEntry)),
      m_selectionColor(GetUniColor(kSelectionEntry)),
      m_selectedTextColor(GetUniColor(kSelectedTextEntry)),
      m_iconSize(CheckPictureSize())
{
    // Each early return leaves m_checkImages without a handle. DrawCell tests for that and leaves
    // the check picture out, while clicks in its square still toggle the check.
    CNewBitmapX strip;
    if (!strip.LoadBitmap(IDB_CHECK_BOXES)) return;
    if (m_iconSize != CHECK_IMAGE_SIZE && !strip.Scale(m_background, -1, m_iconSize)) return;
    // The pictures are square, so the strip's width over the edge length gives their number: 32
    // pixels at size 16 make 2. DrawCell takes picture 0 for unchecked and 1 for checked.
    const int pictures = std::max(1, static_cast<int>(strip.GetSize().cx / m_iconSize));
    if (m_checkImages.Create(m_iconSize, m_iconSize, ILC_COLOR24 | ILC_MASK, pictures, 1))
        m_checkImages.Add(&strip, BITMAP_MASK_COLOR);
}

CNewListCtrl3::~CNewListCtrl3() = default;

// Searches the keys linearly, once per unselected row painted while row colouring is on. Because
// the key is the item data, a row keeps its colour when sorting moves it; rows with equal data
// share one colour, and an unknown key gives index 0.
int CNewListCtrl3::GetRowColorIndex(DWORD_PTR data) const
{
    const auto found = std::find(m_rowKeys.begin(), m_rowKeys.end(), data);
    if (found == m_rowKeys.end()) return 0;
    const auto index = static_cast<size_t>(found - m_rowKeys.begin());
    return index < m_rowColorIndexes.size() ? m_rowColorIndexes[index] : 0;
}

void CNewListCtrl3::SetRowColorIndex(DWORD_PTR data, int index)
{
    const auto found = std::find(m_rowKeys.begin(), m_rowKeys.end(), data);
    // Taken before push_back, which may invalidate the iterator. For a new key it equals the old
    // size, the slot the key is about to get: with 3 keys stored, at is 3 and the resize makes
    // room for it.
    const auto at = static_cast<size_t>(found - m_rowKeys.begin());
    if (found == m_rowKeys.end()) m_rowKeys.push_back(data);
    m_rowColorIndexes.resize(m_rowKeys.size(), 0);
    m_rowColorIndexes[at] = index;
}

COLORREF CNewListCtrl3::RowPaletteColor(int index) const
{
    if (m_extendedPalette) return index < 0 ? 0xFFFFFF : GetTintColor(index);
    return index >= 0 && index < static_cast<int>(kRowPalette.size()) ? kRowPalette[static_cast<size_t>(index)] : 0xFFFFFF;
}

bool CNewListCtrl3::StartsWithTag(const CString& text, const char* tag)
{
    // The helper strips the tag it finds, so the test runs on a copy and the caller's text stays
    // whole.
    CString probe = text;
    return RemoveLeadingTagNoCase(probe, tag);
}

// Each tag is tried once and in this order, so the markup has to follow it: "<b><tab><red>12"
// gives "12", but in "<tab><b>12" the "<b>" stays, as its turn has passed. Separator and bar cells
// have no readable text and give an empty string.
CString CNewListCtrl3::GetItemText(int row, int column) const
{
    CString text = CNewListCtrl2::GetItemText(row, column);
    for (const char* tag : {"<b>", "<strike>", "<tab>", "<icon>"}) RemoveLeadingTagNoCase(text, tag);
    for (const char* tag : {"<green>", "<red>", "<gray>", "<blue>"})
        if (RemoveLeadingTagNoCase(text, tag)) break;
    if (!RemoveLeadingTagNoCase(text, "<group>")) RemoveLeadingTagNoCase(text, "<subgroup>");
    if (StartsWithTag(text, "<line>") || StartsWithTag(text, "<proz>")) text.Empty();
    return text;
}

int CNewListCtrl3::GetTextWidth(int row, int column)
{
    const CString raw = CNewListCtrl2::GetItemText(row, column);
    // Bands and separators run across the columns, so their text must not widen the one column
    // that holds it.
    if (StartsWithTag(raw, "<group>") || StartsWithTag(raw, "<subgroup>") || StartsWithTag(raw, "<line>")) return 1;
    MakeFonts();
    CClientDC dc(this);
    CFont* font = StartsWithTag(raw, "<b>") ? &m_boldFont : &m_normalFont;
    CFont* previous = font->GetSafeHandle() ? dc.SelectObject(font) : nullptr;
    const CString text = GetItemText(row, column);
    const int width = dc.GetTextExtent(text, text.GetLength()).cx + 1;
    if (previous) dc.SelectObject(previous);
    return width;
}

void CNewListCtrl3::MakeFonts()
{
    // A font that could not be created is tried again at the next call. The bold one is derived
    // from the normal one's LOGFONT and therefore waits for it; users of either test the handle
    // first.
    if (!m_normalFont.GetSafeHandle()) m_normalFont.CreatePointFontForLanguage(kFontSize, GetDefaultFontFace());
    if (m_boldFont.GetSafeHandle() || !m_normalFont.GetSafeHandle()) return;
    LOGFONT face{};
    if (!m_normalFont.GetLogFont(&face)) return;
    face.lfWeight = kBold;
    m_boldFont.CreateFontIndirectForLanguage(&face);
}

bool CNewListCtrl3::HasCheckBoxes()
{
    // A negative value means not yet read. The style is asked for once, so a later change of
    // LVS_EX_CHECKBOXES goes unnoticed while the cached value stands.
    if (m_hasCheckBoxes < 0) m_hasCheckBoxes = (GetExtendedStyle() & LVS_EX_CHECKBOXES) ? 1 : 0;
    return m_hasCheckBoxes != 0;
}

void CNewListCtrl3::DrawItem(LPDRAWITEMSTRUCT item)
{
    // An item id of -1 stands for an empty list, and a pure focus change needs no repaint because
    // no focus mark is drawn.
    if (!item || static_cast<int>(item->itemID) < 0 || !(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc) return;
    // Called for its side effect: DrawCell reads m_hasCheckBoxes directly.
    HasCheckBoxes();
    RowPaint paint;
    paint.row = static_cast<int>(item->itemID);
    paint.selected = (item->itemState & ODS_SELECTED) != 0;
    if (m_rowColoring && !paint.selected) paint.rowColor = RowPaletteColor(GetRowColorIndex(GetItemData(paint.row)));
    paint.brushColor = paint.selected ? m_selectionColor : paint.rowColor;
    paint.textColor = paint.selected ? m_selectedTextColor : IsWindowEnabled() ? m_textColor : m_disabledTextColor;
    paint.imageStyle = paint.selected ? ILD_SELECTED : ILD_TRANSPARENT;
    paint.bounds = item->rcItem;
    const CHeaderCtrl* header = GetHeaderCtrl();
    paint.columns = header ? header->GetItemCount() : 0;
    paint.images = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));

    MakeFonts();
    // RestoreDC at the end undoes the font, background mode and text colour, which lets DrawBand
    // select its font without putting the old one back.
    const int saved = dc->SaveDC();
    if (m_normalFont.GetSafeHandle()) dc->SelectObject(&m_normalFont);
    dc->SetBkMode(TRANSPARENT);
    if (paint.columns > 0) {
        CString first = CNewListCtrl2::GetItemText(paint.row, 0);
        if (RemoveLeadingTagNoCase(first, "<group>")) DrawBand(*dc, paint, first, true);
        else if (RemoveLeadingTagNoCase(first, "<subgroup>")) DrawBand(*dc, paint, first, false);
        else if (StartsWithTag(first, "<line>")) DrawSeparator(*dc, paint);
        else
            for (int column = 0; column < paint.columns; ++column) DrawCell(*dc, paint, column);

        // Comes after the cells, whose fills would otherwise cover it.
        DrawDropLine(*dc, paint.row, paint.bounds, paint.columns);
    }
    dc->RestoreDC(saved);
}

void CNewListCtrl3::DrawBand(CDC& dc, RowPaint& paint, const CString& text, bool group)
{
    CRect icon, band, last;
    GetSubItemRect(paint.row, 0, LVIR_ICON, icon);
    GetSubItemRect(paint.row, 0, LVIR_LABEL, band);
    GetSubItemRect(paint.row, paint.columns - 1, LVIR_LABEL, last);
    // Stretches column 0's label to the right edge of the last column; the texts of the columns
    // between are not drawn. This needs at least one column, which DrawItem checks.
    band.right = last.right;
    const COLORREF fill = paint.selected ? m_selectionColor : group ? m_groupColor : paint.rowColor;
    dc.FillSolidRect(&icon, fill);
    paint.DrawImage(dc, GetItemImage(paint.row), icon, icon.left);
    dc.FillSolidRect(&band, fill);
    CFont* font = group ? &m_boldFont : &m_normalFont;
    if (font->GetSafeHandle()) dc.SelectObject(font);
    dc.SetTextColor(paint.selected ? m_selectedTextColor : group ? m_groupTextColor : paint.textColor);
    const CString shown = " " + text + " ";
    dc.DrawText(shown, &band, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CNewListCtrl3::DrawSeparator(CDC& dc, RowPaint& paint)
{
    CRect icon, last;
    GetSubItemRect(paint.row, 0, LVIR_ICON, icon);
    GetSubItemRect(paint.row, paint.columns - 1, LVIR_LABEL, last);
    CPen line(PS_SOLID, 1, paint.selected ? m_selectionColor : m_groupColor);
    CPen* previous = dc.SelectObject(&line);
    const int y = (icon.top + icon.bottom) / 2;
    dc.MoveTo(icon.left + 1, y);
    dc.LineTo(last.right, y);
    // The pen is local and is destroyed before DrawItem restores the context, and GDI cannot
    // delete a pen that is still selected.
    dc.SelectObject(previous);
}

void CNewListCtrl3::DrawCell(CDC& dc, RowPaint& paint, int column)
{
    const UINT alignment = ColumnAlignment(column);
    CString text = CNewListCtrl2::GetItemText(paint.row, column);
    const int image = GetSubItemImage(paint.row, column);
    const bool bold = RemoveLeadingTagNoCase(text, "<b>");
    const bool indented = RemoveLeadingTagNoCase(text, "<tab>");
    COLORREF color = paint.textColor;
    bool icons = false;
    if (RemoveLeadingTagNoCase(text, "<green>")) color = kGreenText;
    else if (RemoveLeadingTagNoCase(text, "<red>")) color = kRedText;
    else if (RemoveLeadingTagNoCase(text, "<blue>")) color = GetUniColor(kBlueTextEntry);
    else if (image >= 0 && RemoveLeadingTagNoCase(text, "<icon>")) icons = true;
    // The added blank is why the bar test below looks for " <proz>" and skips 7 characters: "
    // <proz>40 " leaves "40 ", which atoi reads as 40.
    text = " " + text + " ";

    CRect label = CellRect(paint.row, column);
    if (column == 0) {
        CRect bounds, icon;
        GetSubItemRect(paint.row, 0, LVIR_BOUNDS, bounds);
        GetSubItemRect(paint.row, 0, LVIR_ICON, icon);
        if (m_hasCheckBoxes > 0 && m_checkImages.GetSafeHandle()) {
            // With "<tab>" everything moves one slot to the right: the check picture into the icon
            // slot, the image to the start of the label. The label's own fill then begins kIndent
            // further right and leaves that strip of the image visible.
            const CRect& corner = indented ? icon : bounds;
            m_checkImages.Draw(&dc, GetCheck(paint.row) ? 1 : 0, CPoint(corner.left + 2, corner.top + 1), ILD_TRANSPARENT);
        }
        const CRect& place = indented ? label : icon;
        dc.FillSolidRect(&place, paint.brushColor);
        paint.DrawImage(dc, image, place, place.left);
    }
    if (indented) label.OffsetRect(kIndent, 0);
    dc.FillSolidRect(&label, paint.brushColor);
    CRect area = label;
    if (column > 0) area.DeflateRect(kCellMargin, 0);

    if (icons) {
        // The cell's number says how often its image is repeated, so "3" draws three side by side,
        // stopping once one would start beyond the right edge. Text that is no number counts as 0
        // and draws none.
        const int count = std::atoi(text);
        for (int i = 0, x = area.left; i < count && x < area.right; ++i, x += kIconStep) paint.DrawImage(dc, image, area, x);
        return;
    }
    if (StartsWithTag(text, " <proz>")) {
        const int percent = std::atoi(text.Mid(7));
        const CRect bar = PercentBar(area, percent);
        if (bar.Width() > 0) dc.FillSolidRect(&bar, percent < 0 ? kNegativeBar : kPositiveBar);
        return;
    }
    CFont* font = bold ? &m_boldFont : &m_normalFont;
    CFont* previous = font->GetSafeHandle() ? dc.SelectObject(font) : nullptr;
    dc.SetTextColor(color);
    dc.DrawText(text, &area, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | alignment);
    if (previous) dc.SelectObject(previous);
}

BOOL CNewListCtrl3::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (dc) dc->FillSolidRect(&client, m_background);
    // TRUE tells Windows that the background is done, so the default erase does not run.
    return TRUE;
}

void CNewListCtrl3::OnLButtonDown(UINT flags, CPoint point)
{
    if (HasCheckBoxes()) {
        const int row = HitTest(point);
        if (row >= 0 && row < GetItemCount()) {
            const bool indented = FindNoCase(CNewListCtrl2::GetItemText(row, 0), "<tab>", 0) >= 0;
            CRect base;
            GetSubItemRect(row, 0, indented ? LVIR_ICON : LVIR_BOUNDS, base);
            // The square lies where the check picture is drawn.
            const CRect square(base.left + 2, base.top + 1, base.left + 2 + m_iconSize, base.top + 1 + m_iconSize);
            if (square.PtInRect(point)) {
                SetCheck(row, !GetCheck(row));
                // Returns without the base handler, so ticking a box does not also act as a click
                // on the row.
                return;
            }
        }
    }
    CNewListCtrl2::OnLButtonDown(flags, point);
}

void CNewListCtrl3::OnHeaderEndTrack(NMHDR*, LRESULT* result)
{
    CopyWidthsToStrip();
    *result = 0;
}

void CNewListCtrl3::PostNcDestroy()
{
    // The last call a window object gets, so deleting here is possible only for a list created
    // with new, and no member may be touched afterwards.
    if (m_autoDelete) delete this;
}
