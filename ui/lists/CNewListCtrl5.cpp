/*
 * Paints the list's rows cell by cell from the texts held in the view and turns clicks on the
 * check square into state changes. DrawItem first prepares what is made on demand (check-box flag,
 * image lists, fonts), gathers the row's shared values and then lets DrawCell paint column after
 * column. DrawCell strips the tags in a fixed order, fills the background and moves the left edge
 * of its area past check box and image, so that what remains belongs to the text or the bar.
 * OnLButtonDown works out the check square from the same image size, so the indentation of the two
 * has to change together.
 */
#include "ui/lists/CNewListCtrl5.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ListFontSettings.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/controls/CaptionMarkers.h"
#include "ui/controls/CheckImages.h"
#include "ui/lists/ListRowHeight.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kSmallStripEntry = 3;
constexpr unsigned kLargeStripEntry = 8;
constexpr unsigned kBlueTextEntry = 67;
constexpr int kSmallPicture = 16;  // the images of the small strip
constexpr int kLargePicture = 32;  // of the large and the fallback strip
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kDefaultText = 0x1E1E1E;
constexpr LONG kBold = 700;
constexpr int kCheckPictureLeft = 2;
constexpr int kCellMargin = 3;    // left and right of the texts after column 0
constexpr int kBarInset = 2;      // of a "<proz>" bar, above and below
constexpr int kMinimumBar = 5;
constexpr int kCheckSquareRise = 13;  // the square's top: (row height - this) / 2 below the row's

// A negative point size means that none has been set; the default size then stands in for it.
int ItemFontSize()
{
    const int size = ItemListFont().pointSize;
    return size < 0 ? kUnsetListFontSize : size;
}

// The bar of a "<proz>" cell: |percent| held to 1..100, of the width, at least kMinimumBar.
CRect PercentBar(const CRect& area, int percent)
{
    // Widened before the absolute value is taken, because the smallest int has no positive
    // counterpart. In an area 200 wide, -40 gives a bar of 80 pixels; 0 counts as 1 percent, which
    // is 2 pixels and is raised to 5.
    const long long share = std::clamp(std::llabs(static_cast<long long>(percent)), 1LL, 100LL);
    const long long length = std::max(share * area.Width() / 100, static_cast<long long>(kMinimumBar));
    return CRect(area.left, area.top + kBarInset, area.left + static_cast<int>(length), area.bottom - kBarInset);
}

// The image centred from top to bottom in the rectangle, at x.
void DrawCentred(CDC& dc, CImageList& images, int index, int size, const CRect& place, int x, UINT style)
{
    // A missing list or an index outside it draws nothing, so callers may pass the -1 of a row
    // without an image. A 16-pixel image in a place 22 high starts 3 pixels below its top.
    if (!images.GetSafeHandle() || index < 0 || index >= images.GetImageCount()) return;
    images.Draw(&dc, index, CPoint(x, place.top + (place.Height() - size) / 2), style);
}

} // namespace

// What the cells of one row's paint share.
struct CNewListCtrl5::CellPaint {
    int row = 0;
    bool selected = false;
    COLORREF rowColor = kWhite;  // with row colouring, the unselected row's palette colour
    bool rowColored = false;
    CRect bounds;
    int gap = 0;  // image size / 4
};

BEGIN_MESSAGE_MAP(CNewListCtrl5, CNewListCtrl3)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CNewListCtrl5::CNewListCtrl5()
    : m_smallStrip(static_cast<UINT>(GetUniResourceId(kSmallStripEntry))),
      m_largeStrip(static_cast<UINT>(GetUniResourceId(kLargeStripEntry))),
      m_blueColor(GetUniColor(kBlueTextEntry))
{
    m_columnBackgrounds.fill(kWhite);
    m_columnTextColors.fill(kDefaultText);
}

CNewListCtrl5::~CNewListCtrl5() = default;

int CNewListCtrl5::GetCheckState(int row) const
{
    // The two-state case relies on the view alone. With three states the item data, narrowed to
    // int, is the key; SetCheckState narrows it in the same way, so both reach the same entry.
    if (!m_threeState) return GetCheck(row) ? 1 : 0;
    return m_checkStates.GetState(static_cast<int>(GetItemData(row)));
}

void CNewListCtrl5::SetCheckState(int row, int state)
{
    if (!m_threeState) {
        SetCheck(row, state != 0);
        return;
    }
    // The new state has to be stored before SetCheck, which makes the view send its change
    // notification during the call: a handler that asks GetCheckState then already gets the new
    // value. The view's own check only flips, so it doesn't tell which of the three states the row
    // has.
    m_checkStates.SetState(static_cast<int>(GetItemData(row)), state);
    SetCheck(row, !GetCheck(row));
}

// The larger of the image size for the font and the font's text height, kept from the first call
// on. A later change of the font size renews the paint fonts but not this value, which the image
// lists are built with.
int CNewListCtrl5::ImageSize()
{
    if (m_imageSize > 0) return m_imageSize;
    const int size = ItemFontSize();
    TEXTMETRIC metrics{};
    GetFontMetrics(metrics, size, GetDefaultFontFace());
    m_imageSize = std::max(ListImageSize(size), static_cast<int>(metrics.tmHeight));
    return m_imageSize;
}

void CNewListCtrl5::MakeRowImages()
{
    if (m_rowImages.GetSafeHandle() || (!m_smallStrip && !m_largeStrip && !m_fallbackStrip)) return;
    const int size = ImageSize();
    // The small strip serves only if images are 16 pixels and no large strip is set; otherwise the
    // large strip is used, then the fallback. The divisor below follows this choice: a large strip
    // 320 pixels wide holds 10 images, and at size 20 they are stretched into a picture of 200 x
    // 20.
    const bool small = size == kSmallPicture && !m_largeStrip && m_smallStrip;
    const UINT id = small ? m_smallStrip : m_largeStrip ? m_largeStrip : m_fallbackStrip;
    CNewBitmapX strip;
    if (!id || !strip.LoadBitmap(id)) return;
    const int count = std::max(1, static_cast<int>(strip.GetSize().cx / (small ? kSmallPicture : kLargePicture)));
    const RECT whole{0, 0, count * size, size};

    const auto build = [&](CImageList& images, COLORREF background) {
        CBitmapDC picture(nullptr, count * size, size);
        if (!picture.m_hDC || !strip.StretchDrawMasked(&picture, background, whole)) return false;
        if (!images.Create(size, size, ILC_COLOR24 | ILC_MASK, count, 1)) return false;
        images.Add(&picture.GetBitmap(), BITMAP_MASK_COLOR);
        return true;
    };
    // Both lists exist or neither does. The test at the top looks at the first list only, so a
    // half-finished pair would never be completed; with both removed, the next paint tries again.
    if (!build(m_rowImages, m_background) || !build(m_selectedRowImages, m_selectionColor)) {
        m_rowImages.DeleteImageList();
        m_selectedRowImages.DeleteImageList();
    }
}

void CNewListCtrl5::MakePaintFonts(int pointSize)
{
    // The handle is tested as well as the size, so that a failed creation is tried again at the
    // next paint instead of being taken for finished.
    if (m_paintFontSize == pointSize && m_paintNormal.GetSafeHandle()) return;
    m_paintNormal.DeleteObject();
    m_paintBold.DeleteObject();
    m_paintStruck.DeleteObject();
    m_paintFontSize = pointSize;
    if (!m_paintNormal.CreatePointFontForLanguage(pointSize, GetDefaultFontFace())) return;
    LOGFONT face{};
    if (!m_paintNormal.GetLogFont(&face)) return;
    // Bold is copied off before the strike-out flag is set in the shared description, so the bold
    // font isn't struck out and the struck font keeps the normal weight.
    LOGFONT bold = face;
    bold.lfWeight = kBold;
    m_paintBold.CreateFontIndirectForLanguage(&bold);
    face.lfStrikeOut = TRUE;
    m_paintStruck.CreateFontIndirectForLanguage(&face);
}

void CNewListCtrl5::DrawItem(LPDRAWITEMSTRUCT item)
{
    // A call that reports only a focus change is ignored, as no focus mark is drawn here.
    if (!item || static_cast<int>(item->itemID) < 0 || !(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc) return;
    if (m_hasCheckBoxes < 0) m_hasCheckBoxes = (GetExtendedStyle() & LVS_EX_CHECKBOXES) ? 1 : 0;
    MakeRowImages();
    MakePaintFonts(ItemFontSize());

    CellPaint paint;
    paint.row = static_cast<int>(item->itemID);
    paint.selected = (item->itemState & ODS_SELECTED) != 0;
    // Selection wins over row colouring, so a selected row shows the selection colour in all its
    // cells.
    paint.rowColored = m_rowColoring && !paint.selected;
    if (paint.rowColored) paint.rowColor = RowPaletteColor(GetRowColorIndex(GetItemData(paint.row)));
    paint.bounds = item->rcItem;
    paint.gap = ImageSize() / 4;
    const CHeaderCtrl* header = GetHeaderCtrl();
    const int columns = header ? header->GetItemCount() : 0;

    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    for (int column = 0; column < columns; ++column) DrawCell(*dc, paint, column);
    DrawDropLine(*dc, paint.row, paint.bounds, columns);
    dc->RestoreDC(saved);
}

void CNewListCtrl5::DrawCell(CDC& dc, CellPaint& paint, int column)
{
    const bool own = column < kMaxColumns;
    // Columns from 100 on have no entry in the colour arrays and take the default colours. Row
    // colouring replaces only the background; the text keeps its column's colour.
    COLORREF text = paint.selected ? m_selectedTextColor : own ? m_columnTextColors[static_cast<size_t>(column)] : kDefaultText;
    COLORREF background = paint.selected ? m_selectionColor : own ? m_columnBackgrounds[static_cast<size_t>(column)] : kWhite;
    if (paint.rowColored) background = paint.rowColor;
    CImageList& images = paint.selected ? m_selectedRowImages : m_rowImages;
    const UINT imageStyle = paint.selected ? ILD_SELECTED : ILD_TRANSPARENT;
    const UINT alignment = ColumnAlignment(column);

    CString cell = CNewListCtrl2::GetItemText(paint.row, column);
    const bool indented = RemoveLeadingTagNoCase(cell, "<tab>");
    CFont* font = &m_paintNormal;
    if (RemoveLeadingTagNoCase(cell, "<strike>")) font = &m_paintStruck;
    else if (RemoveLeadingTagNoCase(cell, "<b>")) font = &m_paintBold;
    // Checked after the font tags, so "<b><red>x" is bold and red, while in "<red><b>x" the second
    // tag stays in the text. A colour tag also overrides the text colour of a selected row.
    if (RemoveLeadingTagNoCase(cell, "<gray>")) text = kGrayText;
    else if (RemoveLeadingTagNoCase(cell, "<red>")) text = m_redColor;
    else if (RemoveLeadingTagNoCase(cell, "<green>")) text = m_greenColor;
    else if (RemoveLeadingTagNoCase(cell, "<blue>")) text = m_blueColor;
    cell = " " + cell + " ";

    const int size = ImageSize();
    CRect area = CellRect(paint.row, column);
    if (column == 0) {
        CRect left;
        // With check boxes the area starts at the row's left bound, so that the space of the box
        // is filled too; without them it starts at the image.
        GetSubItemRect(paint.row, 0, m_hasCheckBoxes > 0 ? LVIR_BOUNDS : LVIR_ICON, left);
        area.left = left.left;
    }
    // Filled before the indentation moves the left edge; otherwise the strip left of an indented
    // cell would keep its old pixels.
    dc.FillSolidRect(&area, background);
    if (indented) area.left += size + paint.gap;

    if (column == 0) {
        if (m_hasCheckBoxes > 0 && m_checkImages.GetSafeHandle()) {
            const int top = area.top + std::max(0, (area.Height() - m_iconSize) / 2);
            m_checkImages.Draw(&dc, CheckImageIndex(GetCheckState(paint.row), true),
                               CPoint(area.left + kCheckPictureLeft, top), ILD_TRANSPARENT);
            area.left += m_iconSize + m_iconSize / 2 - 1;
        }
        if (m_smallStrip || m_largeStrip) {
            DrawCentred(dc, images, GetItemImage(paint.row), size, area, area.left, imageStyle);
            // Column 0 leaves the image's space even for a row without an image, which keeps the
            // texts below each other. The other columns, below, move their text only when there is
            // an image.
            area.left += size + paint.gap;
        }
    } else {
        const int image = GetSubItemImage(paint.row, column);
        if (image >= 0) {
            DrawCentred(dc, images, image, size, area, area.left + paint.gap / 2, imageStyle);
            area.left += size + paint.gap;
        }
        area.DeflateRect(kCellMargin, 0);
    }

    // The blank put before the cell text is part of the tag here, hence 7 characters are skipped:
    // " <proz>-40 " gives -40. Text without a number gives 0 and thus the shortest bar.
    if (StartsWithTag(cell, " <proz>")) {
        const int percent = std::atoi(cell.Mid(7));
        const CRect bar = PercentBar(area, percent);
        dc.FillSolidRect(&bar, percent < 0 ? kNegativeBar : kPositiveBar);
        return;
    }
    CFont* previous = font->GetSafeHandle() ? dc.SelectObject(font) : nullptr;
    dc.SetTextColor(text);
    dc.DrawText(cell, &area, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | alignment);
    if (previous) dc.SelectObject(previous);
}

BOOL CNewListCtrl5::OnEraseBkgnd(CDC* dc)
{
    // The erase message is answered as done in either case, so the default erasing doesn't paint
    // over the stripes.
    if (dc) EraseWithColumnStripes(*dc, m_columnBackgrounds.data(), kMaxColumns, kWhite, m_background);
    return TRUE;
}

void CNewListCtrl5::OnLButtonDown(UINT flags, CPoint point)
{
    // Read here too, because a click can arrive before the first paint has set the flag.
    if (m_hasCheckBoxes < 0) m_hasCheckBoxes = (GetExtendedStyle() & LVS_EX_CHECKBOXES) ? 1 : 0;
    if (m_hasCheckBoxes > 0) {
        const int row = HitTest(point);
        if (row >= 0 && row < GetItemCount()) {
            CRect square;
            GetSubItemRect(row, 0, LVIR_BOUNDS, square);
            if (FindNoCase(CNewListCtrl2::GetItemText(row, 0), "<tab>", 0) >= 0)
                square.OffsetRect(ImageSize() + ImageSize() / 4, 0);
            square.top += (square.Height() - kCheckSquareRise) / 2;
            square.right = square.left + kCheckSquare;
            square.bottom = square.top + kCheckSquare;
            if (square.PtInRect(point)) {
                const int state = GetCheckState(row);
                SetCheckState(row, m_threeState ? (state + 1) % 3 : state == 0 ? 1 : 0);
                // A click on the square ends here and never reaches the view, so it changes the
                // state without selecting the row.
                return;
            }
        }
    }
    // The base's own check square is not tried again: this list's square decides alone.
    CNewListCtrl2::OnLButtonDown(flags, point);
}
