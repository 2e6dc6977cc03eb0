// The markup list's rows on the off-screen host: each row drawn by DrawItem into a picture of the
// list's client area and compared, cell by cell, with one the test composes (the cell's fill, its
// text in the font and colour the markup asks for, bars and images where they belong); group,
// sub-group and separator rows, row colours, the drop-target line, the markup-free texts and
// widths, and the check box under a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "tests/ui/controls/ItemPictureSupport.h"
#include "tests/ui/lists/MarkupListSupport.h"
#include "ui/lists/CNewListCtrl3.h"
#include "ui/theme/TintColors.h"
#include "ui/theme/UniTables.h"

namespace {

// Compares rows pixel by pixel: DrawItem paints into a picture that starts out white, Composed()
// paints the expected one with plain GDI calls, and DifferenceIn() answers with an empty string
// when both agree inside a rectangle. Rectangles are asked from the live list, so MakeList and
// Fill come first, and images have to be attached before a row that shows them is drawn. Colours
// that matter at one point only are read as single pixels. The last two tests leave the pictures
// aside and look at the bare texts, the measured widths and the check state after real clicks.
constexpr COLORREF kWhite = 0xFFFFFF;
// All expected texts share these flags. They have to agree with the list's own drawing, or cut-off
// texts and ampersands would come out differently.
constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

class NewListCtrl3Test : public uitest::RowPictureTest {
protected:
    void MakeList(DWORD exStyle = 0) { MakeRowList(list, exStyle); }
    // By default a full drawing of an unselected row; state takes the ODS_ flags and action the
    // ODA_ flags of an owner-draw request.
    std::vector<COLORREF> Drawn(int row, UINT state = 0, UINT action = ODA_DRAWENTIRE)
    {
        return DrawnRow(list, row, state, action);
    }
    CRect Part(int row, int column, int code) { return PartOf(list, row, column, code); }

    // A cell's text as the list draws it.
    static void Text(CDC& dc, const char* text, CRect area, COLORREF color, bool bold, UINT alignment = DT_LEFT)
    {
        CXFont font;
        if (bold) font.CreateBoldPointFontForLanguage(90, GetDefaultFontFace());
        else font.CreatePointFontForLanguage(90, GetDefaultFontFace());
        // The saved state is restored before the font goes out of scope, because a font still
        // selected into a DC must not be deleted.
        const int saved = dc.SaveDC();
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(color);
        // A blank on each side belongs to the text as the list draws it; without them each glyph
        // would sit a few pixels off.
        dc.DrawText(CString(" ") + text + " ", &area, kTextFlags | alignment);
        dc.RestoreDC(saved);
    }

    CNewListCtrl3 list;
    CImageList images;
};

TEST_F(NewListCtrl3Test, CellMarkupPicksFontColourIndentBarsAndImages)
{
    // The expected drawing is given both the cell's label rectangle and the text area, which is
    // the label less 3 pixels on each side; indented cells start again from the label.
    struct Case {
        const char* cell;
        std::function<void(CDC&, const CRect& label, const CRect& text)> expected;
    };
    const COLORREF normal = 0x1E1E1E, blue = GetUniColor(67);
    // Tags count only at the start of the cell, in a fixed order and in any case: bold, then
    // indent, then one colour. What stands out of order or comes second, as the b after the tab or
    // green after red, is drawn as text. Each cell also carries image 1, yet only the icon tag
    // makes it appear.
    const Case cases[] = {
        {"Wort", [&](CDC& dc, const CRect&, const CRect& t) { Text(dc, "Wort", t, normal, false); }},
        {"<b>Fett", [&](CDC& dc, const CRect&, const CRect& t) { Text(dc, "Fett", t, normal, true); }},
        {"<GREEN>Gr\xFCn", [&](CDC& dc, const CRect&, const CRect& t) { Text(dc, "Gr\xFCn", t, CNewListCtrl3::kGreenText, false); }},
        {"<red>Rot", [&](CDC& dc, const CRect&, const CRect& t) { Text(dc, "Rot", t, CNewListCtrl3::kRedText, false); }},
        {"<Blue>Blau", [&](CDC& dc, const CRect&, const CRect& t) { Text(dc, "Blau", t, blue, false); }},
        {"<red><green>Zwei", [&](CDC& dc, const CRect&, const CRect& t) { Text(dc, "<green>Zwei", t, CNewListCtrl3::kRedText, false); }},
        {"<b><tab><red>Einger\xFC" "ckt",
         [&](CDC& dc, const CRect& l, const CRect&) {
             // The indent moves the whole area by 20 pixels and does not narrow it, so the text
             // may run 20 pixels past the column's right edge.
             CRect moved = l;
             moved.OffsetRect(20, 0);
             moved.DeflateRect(3, 0);
             Text(dc, "Einger\xFC" "ckt", moved, CNewListCtrl3::kRedText, true);
         }},
        {"<tab><b>x", [&](CDC& dc, const CRect& l, const CRect&) {
             CRect moved = l;
             moved.OffsetRect(20, 0);
             moved.DeflateRect(3, 0);
             Text(dc, "<b>x", moved, normal, false);
         }},
        {"Mitte<b>", [&](CDC& dc, const CRect&, const CRect& t) { Text(dc, "Mitte<b>", t, normal, false); }},
        {"<proz>-150", [&](CDC& dc, const CRect&, const CRect& t) {
             dc.FillSolidRect(t.left, t.top + 2, 92, t.Height() - 4, CNewListCtrl3::kNegativeBar);  // 141 held to 94 - 2
         }},
        {"<proz>1", [&](CDC& dc, const CRect&, const CRect& t) {
             dc.FillSolidRect(t.left, t.top + 2, 5, t.Height() - 4, CNewListCtrl3::kPositiveBar);  // at least 5
         }},
        {"<PROZ>50", [&](CDC& dc, const CRect&, const CRect& t) {
             // Half of the text area's 94 pixels. The tag is written in capitals here and works
             // the same.
             dc.FillSolidRect(t.left, t.top + 2, 47, t.Height() - 4, CNewListCtrl3::kPositiveBar);
         }},
        {"<icon>3", [&](CDC& dc, const CRect&, const CRect& t) {
             // The number is a count: the cell's own image is repeated side by side, 16 pixels
             // apart and centred in the height.
             for (int i = 0; i < 3; ++i) uitest::DrawTestImage(dc, 1, t.left + 16 * i, t.top + (t.Height() - 16) / 2, 16);
         }},
    };
    MakeList();
    uitest::MakeTestImages(images, 16);
    list.SetImageList(&images, LVSIL_SMALL);
    Fill(list, 100, {{"x", ""}});
    list.SetColumnWidth(0, 60);
    const CRect label = Part(0, 1, LVIR_LABEL);
    // The bar lengths above are worked out for a label of 100 pixels, 94 after the margins, so any
    // other width has to stop the test here.
    ASSERT_EQ(label.Width(), 100);
    CRect text = label;
    text.DeflateRect(3, 0);
    // Reaches 20 pixels past the column to take in indented text, but not beyond the picture.
    const RECT area{label.left, label.top, std::min(width, label.right + 20), label.bottom};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        list.SetItemText(0, 1, c.cell);
        // Set again for each cell, as the icon tag draws nothing without an image index.
        list.SetItem(0, 1, LVIF_IMAGE, nullptr, 1, 0, 0, 0);
        const auto expected = Composed([&](CDC& dc) { c.expected(dc, label, text); });
        EXPECT_EQ(DifferenceIn(Drawn(0), expected, area), "");
    }

    // An index of -1 means no image, and the cell then falls back to showing its tag as ordinary
    // text.
    list.SetItem(0, 1, LVIF_IMAGE, nullptr, -1, 0, 0, 0);
    list.SetItemText(0, 1, "<icon>3");
    const auto plain = Composed([&](CDC& dc) { Text(dc, "<icon>3", text, normal, false); });
    EXPECT_EQ(DifferenceIn(Drawn(0), plain, area), "") << "without an image of its own the tag is text";
}

TEST_F(NewListCtrl3Test, WithSubItemImagesALaterCellFillsItsWholeSubItem)
{
    constexpr COLORREF kSelection = 0x905020, kSelectedText = 0xF8F8F8;
    MakeList(LVS_EX_SUBITEMIMAGES);
    list.m_selectionColor = kSelection;
    list.m_selectedTextColor = kSelectedText;
    uitest::MakeTestImages(images, 16);
    list.SetImageList(&images, LVSIL_SMALL);
    Fill(list, 90, {{"a", "Zwei", "Drei"}});
    for (int column = 1; column < 3; ++column) {
        SCOPED_TRACE(column);
        const CRect whole = Part(0, column, LVIR_BOUNDS);
        // The view starts the label 16 pixels in, after the image slot. Filling only the label
        // would leave that slot unpainted in the selection band.
        ASSERT_EQ(Part(0, column, LVIR_LABEL).left, whole.left + 16) << "the view's label leaves the image slot out";
        CRect text = whole;
        text.DeflateRect(3, 0);
        // Fill and text both start from the full bounds, so the text begins 3 pixels from the
        // cell's edge and not after the empty slot.
        const auto expected = Composed([&](CDC& dc) {
            dc.FillSolidRect(&whole, kSelection);
            Text(dc, column == 1 ? "Zwei" : "Drei", text, kSelectedText, false);
        });
        EXPECT_EQ(DifferenceIn(Drawn(0, ODS_SELECTED), expected, whole), "") << "no gap in the selection band";
    }
}

TEST_F(NewListCtrl3Test, GroupSubGroupAndSeparatorRowsSpanTheColumns)
{
    constexpr COLORREF kGroup = 0xF0D0B0, kGroupText = 0x402010, kSelection = 0x905020, kSelectedText = 0xF8F8F8;
    MakeList();
    list.m_groupColor = kGroup;
    list.m_groupTextColor = kGroupText;
    list.m_selectionColor = kSelection;
    list.m_selectedTextColor = kSelectedText;
    uitest::MakeTestImages(images, 16);
    list.SetImageList(&images, LVSIL_SMALL);
    // The later cells hold texts so that the pictures can show they are not drawn: a row of these
    // kinds covers them from column 0 to the last.
    Fill(list, 90, {{"<group>Ger\xE4te", "a", "b"}, {"<SubGroup>Teil", "c", "d"}, {"<line>", "e", "f"}});
    list.SetItem(0, 0, LVIF_IMAGE, nullptr, 1, 0, 0, 0);

    struct Case {
        const char* name;
        int row;
        UINT state;
        COLORREF fill, text;
        bool bold;
    };
    // A group is bold and has its own colours, a sub-group looks like a plain row without its tag;
    // the selection colours replace either one's fill and text.
    const Case bands[] = {
        {"group", 0, 0, kGroup, kGroupText, true},
        {"selected group", 0, ODS_SELECTED, kSelection, kSelectedText, true},
        {"sub-group", 1, 0, kWhite, 0x1E1E1E, false},
        {"selected sub-group", 1, ODS_SELECTED, kSelection, kSelectedText, false},
    };
    for (const Case& c : bands) {
        SCOPED_TRACE(c.name);
        const CRect icon = Part(c.row, 0, LVIR_ICON);
        CRect band = Part(c.row, 0, LVIR_LABEL);
        // One band from the first label to the right end of the last column. The icon's rectangle
        // is filled separately, as it lies before the label.
        band.right = Part(c.row, 2, LVIR_LABEL).right;
        const auto expected = Composed([&](CDC& dc) {
            dc.FillSolidRect(&icon, c.fill);
            // Drawn after the icon's fill, which would otherwise cover it. A selected row shows
            // the image blended in the selected style.
            if (c.row == 0)
                images.Draw(&dc, 1, CPoint(icon.left, icon.top + (icon.Height() - 16) / 2),
                            c.state ? ILD_SELECTED : ILD_TRANSPARENT);
            dc.FillSolidRect(&band, c.fill);
            Text(dc, c.row == 0 ? "Ger\xE4te" : "Teil", band, c.text, c.bold);
        });
        // Starts at 0 rather than at the icon, so anything painted left of the row would show as a
        // difference.
        const RECT row{0, icon.top, band.right, icon.bottom};
        EXPECT_EQ(DifferenceIn(Drawn(c.row, c.state), expected, row), "");
    }

    const CRect icon = Part(2, 0, LVIR_ICON);
    const int right = Part(2, 2, LVIR_LABEL).right;
    const auto line = Composed([&](CDC& dc) {
        // One pixel high at half the row's height, starting a pixel inside the icon and ending at
        // the last column's right edge.
        dc.FillSolidRect(icon.left + 1, (icon.top + icon.bottom) / 2, right - icon.left - 1, 1, kGroup);
    });
    EXPECT_EQ(DifferenceIn(Drawn(2), line, RECT{0, icon.top, width, icon.bottom}), "") << "a separator: no text";
}

TEST_F(NewListCtrl3Test, RowColoursComeFromThePaletteOfTheRowsItemData)
{
    MakeList();
    Fill(list, 120, {{"a", "b"}});
    // Colours are kept by item data, not by row number: row 0 gets its colour through the key 77,
    // and so would any row holding the same data.
    list.SetItemData(0, 77);
    list.m_rowColoring = TRUE;
    struct Case {
        int index;
        BOOL extended;
        UINT state;
        COLORREF fill;
    };
    // Index 8 gives white in the basic palette, while 9 is looked up in the extended one; a
    // negative index is white there too. The selection wins over the row's colour.
    const Case cases[] = {
        {2, FALSE, 0, 0xCCFFC2},
        {7, FALSE, 0, 0x78AAF5},
        {8, FALSE, 0, kWhite},
        {9, TRUE, 0, GetTintColor(9)},
        {-1, TRUE, 0, kWhite},
        {2, FALSE, ODS_SELECTED, GetUniColor(51)},
    };
    const CRect cell = Part(0, 1, LVIR_LABEL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        list.SetRowColorIndex(77, c.index);
        list.m_extendedPalette = c.extended;
        // A point near the upper right corner, clear of the short text at the left, so it shows
        // the fill alone.
        EXPECT_EQ(PixelOf(Drawn(0, c.state), cell.right - 2, cell.top + 1), c.fill);
    }
    // Still the index of the last case above; being selected while drawn does not change what is
    // stored.
    EXPECT_EQ(list.GetRowColorIndex(77), 2);
    EXPECT_EQ(list.GetRowColorIndex(78), 0) << "item data without a colour";
    // Switching the colouring off leaves the stored index alone but stops it from being used.
    list.m_rowColoring = FALSE;
    EXPECT_EQ(PixelOf(Drawn(0), cell.right - 2, cell.top + 1), kWhite);
    // The picture starts white, so if every pixel is still white nothing was painted.
    const auto focusOnly = Drawn(0, 0, ODA_FOCUS);
    EXPECT_EQ(std::count(focusOnly.begin(), focusOnly.end(), kWhite), static_cast<long>(focusOnly.size()))
        << "a focus change alone draws nothing";
}

TEST_F(NewListCtrl3Test, TheDropTargetGetsADottedLineAlongItsTop)
{
    MakeList();
    Fill(list, 100, {{"a", "b"}, {"c", "d"}});
    list.SetItemState(1, LVIS_DROPHILITED, LVIS_DROPHILITED);
    const CRect row = Part(1, 0, LVIR_BOUNDS);
    const int right = Part(1, 1, LVIR_BOUNDS).right;
    const auto drawn = Drawn(1);
    std::vector<int> dots;
    // Only the row's top line of pixels is searched, and the x of each pixel in the line's colour
    // is kept.
    for (int x = 0; x < width; ++x)
        if (PixelOf(drawn, x, row.top) == CNewListCtrl3::kDropLine) dots.push_back(x);
    ASSERT_FALSE(dots.empty());
    // The line keeps 5 pixels clear at either end, which leaves room for right - 10 pixels at
    // most; a dotted one has to have fewer.
    EXPECT_EQ(dots.front(), row.left + 5);
    EXPECT_LT(dots.back(), right - 5);
    EXPECT_LT(dots.size(), static_cast<size_t>(right - 10)) << "dotted, not solid";
    // The other row is not marked as the target, so the line's colour must not turn up in its
    // picture.
    const auto plain = Drawn(0);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), CNewListCtrl3::kDropLine), 0);
}

TEST_F(NewListCtrl3Test, TextsAndWidthsWithoutTheMarkup)
{
    MakeList();
    Fill(list, 100, {{"x"}});
    struct Case {
        const char* cell;
        const char* bare;
    };
    // Leading tags are removed by the same order rule as in drawing, so one out of place stays in
    // the text. A separator or a percent bar gives an empty text, even with something after the
    // tag, whereas the icon tag leaves its number.
    const Case cases[] = {
        {"<b><red>Wort", "Wort"},
        {"<line>", ""},
        {"<LINE>x", ""},
        {"<proz>50", ""},
        {"<b><strike><tab><icon>3", "3"},
        {"<gray>Grau", "Grau"},
        {"<red><green>x", "<green>x"},
        {"<group>Kopf", "Kopf"},
        {"<subgroup>Teil", "Teil"},
        {"<tab><b>x", "<b>x"},
        {"Mitte<b>", "Mitte<b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        list.SetItemText(0, 0, c.cell);
        EXPECT_EQ(list.GetItemText(0, 0), c.bare);
        // Naming the base class goes past the list's own GetItemText and reads what the view
        // really stores.
        EXPECT_EQ(list.CListCtrl::GetItemText(0, 0), c.cell) << "the view keeps the markup";
    }
    // A text longer than the limit is cut at it and not refused.
    list.SetItemText(0, 0, CString('a', 1500));
    EXPECT_EQ(list.GetItemText(0, 0).GetLength(), CNewListCtrl2::kMaxCellText);

    // Measures with the font the cell would be drawn in. The DC is declared after the font and so
    // is destroyed first, which frees the font before it is deleted.
    const auto extent = [](const char* text, bool bold) {
        CXFont font;
        if (bold) font.CreateBoldPointFontForLanguage(90, GetDefaultFontFace());
        else font.CreatePointFontForLanguage(90, GetDefaultFontFace());
        CBitmapDC dc(nullptr, 1, 1);
        dc.SelectObject(&font);
        return dc.GetTextExtent(text, static_cast<int>(std::strlen(text))).cx;
    };
    list.SetItemText(0, 0, "<b>Breite");
    // GetTextWidth adds one pixel to the bare text's extent. The tag itself takes no width but
    // still decides between the bold and the normal font.
    EXPECT_EQ(list.GetTextWidth(0, 0), extent("Breite", true) + 1);
    list.SetItemText(0, 0, "<red>Breite");
    EXPECT_EQ(list.GetTextWidth(0, 0), extent("Breite", false) + 1);
    // Rows that span the columns count as having no text of their own, so only the added pixel is
    // left and they cannot widen column 0.
    for (const char* whole : {"<group>Kopf", "<subgroup>Teil", "<line>"}) {
        list.SetItemText(0, 0, whole);
        EXPECT_EQ(list.GetTextWidth(0, 0), 1) << whole;
    }
}

TEST_F(NewListCtrl3Test, AClickOnTheCheckPictureTogglesItOnceEvenOnItsUpperPart)
{
    // Set before MakeList, which builds the list with it.
    rowHeight = 34;  // the terminal's row spacing of 9 makes rows much taller than the picture
    MakeList(LVS_EX_CHECKBOXES);
    Fill(list, 140, {{"eins"}, {"<tab>zwei"}});
    host.Pump();
    const int size = list.m_iconSize;
    // The offsets below are worked out from this size, so a list without a check picture has to
    // stop here.
    ASSERT_GE(size, 16);
    struct Case {
        const char* name;
        int row;
        int code;        // the rectangle the picture stands in
        int dx, dy;      // from its corner
        bool toggles;
    };
    // The picture stands 2 pixels right of and 1 below the rectangle's corner. At a size of 16 it
    // covers x 2 to 17 and y 1 to 16: the lower part is hit at 16, 15, while y 19 is below it and
    // x 21 beside it, both still inside the 34-pixel row.
    const Case cases[] = {
        {"the upper part of the picture", 0, LVIR_BOUNDS, 2 + 3, 1 + 2, true},
        {"an indented row's picture, upper part", 1, LVIR_ICON, 2 + 3, 1 + 2, true},
        {"the lower part", 1, LVIR_ICON, 2 + size - 2, 1 + size - 2, true},
        {"below the picture", 1, LVIR_ICON, 2 + 3, 1 + size + 2, false},
        {"right of the picture", 1, LVIR_ICON, 2 + size + 3, 1 + 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, because the earlier clicks have already changed the check.
        const BOOL before = list.GetCheck(c.row);
        const CRect base = Part(c.row, 0, c.code);
        host.Click(OnScreen(list, base.left + c.dx, base.top + c.dy));
        // Compared with the state before the click, so a picture that toggled twice would look
        // unchanged and fail.
        EXPECT_EQ(list.GetCheck(c.row) != before, c.toggles);
    }
}

} // namespace
