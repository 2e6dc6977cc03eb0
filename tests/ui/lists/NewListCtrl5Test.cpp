// The extended list on the off-screen host: its cells drawn by DrawItem into pictures of the
// list's client area and compared with composed ones (markup, column colours, bars, the check
// pictures and row images of column 0), the row images by the item font size and strip, the
// column stripes under the rows, the check-box click with three states that follow the item data,
// and the row height of the lists measured by their owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ListFontSettings.h"
#include "tests/ui/lists/MarkupListSupport.h"
#include "ui/controls/CheckImages.h"
#include "ui/lists/CNewListCtrl5.h"
#include "ui/lists/ListRowHeight.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr UINT kSmallStrip = 24634, kLargeStrip = 24633, kNineSixteen = 24694;  // 64 x 16, 64 x 32, 9 x 16

enum class Face { normal, bold, struck };


// The size is in tenths of a point, so 90 asks for 9 points. The tests set this height against the
// nominal picture size and expect the larger of the two, because a tall font makes the row
// pictures grow with it.
int TextHeight(int pointSize)
{
    TEXTMETRIC metrics{};
    GetFontMetrics(metrics, pointSize, GetDefaultFontFace());
    return metrics.tmHeight;
}

class NewListCtrl5Test : public uitest::RowPictureTest {
protected:
    static constexpr int kFontSize = 100;  // the terminal's item list font

    // ItemListFont() hands out a shared setting that outlives the test. The body runs after
    // savedFonts has been constructed and before a list window exists, so the list is created with
    // the test's size.
    NewListCtrl5Test() { ItemListFont().pointSize = kFontSize; }

    void MakeList(DWORD exStyle = 0) { MakeRowList(list, exStyle); }
    std::vector<COLORREF> Drawn(int row, UINT state = 0) { return DrawnRow(list, row, state); }
    CRect Part(int row, int column, int code) { return PartOf(list, row, column, code); }

    // A cell's text as the list draws it, at the item font size.
    static void Text(CDC& dc, const char* text, const CRect& area, COLORREF color, Face face = Face::normal)
    {
        // The blank on either side belongs to what this list draws. Without it the glyphs of the
        // composed picture would stand too far left and the comparison would fail.
        uitest::DrawCellText(dc, CString(" ") + text + " ", area, color, kFontSize, face == Face::bold, face == Face::struck);
    }

    // Declared before the list, so it is destroyed after it.
    uitest::SavedListFonts savedFonts;
    CNewListCtrl5 list;
};

TEST_F(NewListCtrl5Test, CellMarkupPicksFontColourIndentAndBarsOnTheColumnsColours)
{
    constexpr COLORREF kGround = 0xE8F0FF, kInk = 0x403020;
    // One cell text and what it should show. The function draws the contents alone; the loop below
    // has already filled the ground.
    struct Case {
        const char* cell;
        std::function<void(CDC&, const CRect& text)> expected;
    };
    // The lambdas capture these two by reference. They are 0 while the table is built and get
    // their values once the list exists, before a case draws.
    int size = 0, gap = 0;
    // Area of an indented cell: the left edge moves by one picture and a quarter of it, so 25
    // pixels for a picture size of 20. The right edge stays, which also makes a bar in the cell
    // shorter.
    const auto moved = [&](const CRect& t) { return CRect(t.left + size + gap, t.top, t.right, t.bottom); };
    // A bar leaves 2 pixels free above and below; its length is in pixels.
    const auto bar = [](CDC& dc, const CRect& t, int length, COLORREF color) {
        dc.FillSolidRect(t.left, t.top + 2, length, t.Height() - 4, color);
    };
    // The cases fix the order in which leading tags are read: the indent, then one face tag, then
    // one colour tag, without regard to case. A tag out of that order stays as text, as in
    // "<b><tab>x", and so does a second colour. Bars are held to the full width at 250 and -150
    // and never fall below 5 pixels at 0 or with no number. The literal "\xFC" "ckt" is split
    // because c is a hex digit and would otherwise join the escape.
    const Case cases[] = {
        {"Wort", [&](CDC& dc, const CRect& t) { Text(dc, "Wort", t, kInk); }},
        {"<B>Fett", [&](CDC& dc, const CRect& t) { Text(dc, "Fett", t, kInk, Face::bold); }},
        {"<strike><b>x", [&](CDC& dc, const CRect& t) { Text(dc, "<b>x", t, kInk, Face::struck); }},
        {"<b><tab>x", [&](CDC& dc, const CRect& t) { Text(dc, "<tab>x", t, kInk, Face::bold); }},
        {"<tab><b>Einger\xFC" "ckt", [&](CDC& dc, const CRect& t) { Text(dc, "Einger\xFC" "ckt", moved(t), kInk, Face::bold); }},
        {"<gray>Grau", [&](CDC& dc, const CRect& t) { Text(dc, "Grau", t, CNewListCtrl5::kGrayText); }},
        {"<Red>Rot", [&](CDC& dc, const CRect& t) { Text(dc, "Rot", t, 0x0000A4); }},
        {"<green>Gr\xFCn", [&](CDC& dc, const CRect& t) { Text(dc, "Gr\xFCn", t, 0x209000); }},
        {"<blue>Blau", [&](CDC& dc, const CRect& t) { Text(dc, "Blau", t, GetUniColor(67)); }},
        {"<red><green>Zwei", [&](CDC& dc, const CRect& t) { Text(dc, "<green>Zwei", t, 0x0000A4); }},
        {"<strike><gray>Alt", [&](CDC& dc, const CRect& t) { Text(dc, "Alt", t, CNewListCtrl5::kGrayText, Face::struck); }},
        {"<proz>250", [&](CDC& dc, const CRect& t) { bar(dc, t, t.Width(), CNewListCtrl5::kPositiveBar); }},
        {"<proz>0", [&](CDC& dc, const CRect& t) { bar(dc, t, 5, CNewListCtrl5::kPositiveBar); }},
        {"<proz>", [&](CDC& dc, const CRect& t) { bar(dc, t, 5, CNewListCtrl5::kPositiveBar); }},
        {"<PROZ>-20", [&](CDC& dc, const CRect& t) { bar(dc, t, t.Width() * 20 / 100, CNewListCtrl5::kNegativeBar); }},
        {"<proz>-150", [&](CDC& dc, const CRect& t) { bar(dc, t, t.Width(), CNewListCtrl5::kNegativeBar); }},
        {"<tab><proz>50", [&](CDC& dc, const CRect& t) {
             // With a 94-pixel text area and a picture size of 20, the indent leaves 69 pixels,
             // and 50 percent of that is a bar of 34. The percentage counts from the indented
             // width, not from the whole cell.
             const CRect in = moved(t);
             bar(dc, in, in.Width() / 2, CNewListCtrl5::kPositiveBar);
         }},
    };
    MakeList();
    Fill(list, 100, {{"x", ""}});
    list.SetColumnWidth(0, 60);
    // Colours unlike the defaults show that the column's own are used. A colour tag still wins
    // over the column's text colour, while the ground stays the column's in every case.
    list.m_columnBackgrounds[1] = kGround;
    list.m_columnTextColors[1] = kInk;
    size = list.ImageSize();
    gap = size / 4;
    // Size 100 has a nominal picture size of 20; a taller font raises it.
    ASSERT_EQ(size, std::max(20, TextHeight(kFontSize)));
    const CRect label = Part(0, 1, LVIR_LABEL);
    ASSERT_EQ(label.Width(), 100);
    CRect text = label;
    // The contents stand 3 pixels in on both sides, so the 100-pixel label leaves 94. A bar of -20
    // percent is then 94 * 20 / 100 = 18 pixels long.
    text.DeflateRect(3, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        list.SetItemText(0, 1, c.cell);
        // The ground covers the whole label, including the 3-pixel margins, and the comparison is
        // limited to the same rectangle, so neighbouring cells don't matter.
        const auto expected = Composed([&](CDC& dc) {
            dc.FillSolidRect(&label, kGround);
            c.expected(dc, text);
        });
        EXPECT_EQ(DifferenceIn(Drawn(0), expected, label), "");
    }
}

TEST_F(NewListCtrl5Test, ColumnZeroShowsTheCheckPictureOfTheStateAndTheRowImage)
{
    constexpr COLORREF kSelection = 0x905020, kSelectedText = 0xF8F8F8;
    MakeList(LVS_EX_CHECKBOXES);
    list.m_selectionColor = kSelection;
    list.m_selectedTextColor = kSelectedText;
    list.m_threeState = TRUE;
    Fill(list, 150, {{"Bank", "a"}, {"<tab>Kabine", "b"}});
    list.SetItem(0, 0, LVIF_IMAGE, nullptr, 3, 0, 0, 0);
    list.SetItem(1, 0, LVIF_IMAGE, nullptr, 4, 0, 0, 0);
    // The check states go with the item data, so the data is set before the states and differs
    // between the rows. With equal data both rows would show one common state.
    list.SetItemData(0, 11);
    list.SetItemData(1, 12);
    list.SetCheckState(0, 2);
    list.SetCheckState(1, 1);
    host.Pump();
    const int size = list.ImageSize(), gap = size / 4, icon = list.m_iconSize;

    struct Case {
        const char* name;
        int row;
        UINT state;
        int picture;  // of the check strip
        const char* text;
        bool indented;
    };
    const Case cases[] = {
        {"third state", 0, 0, 8, "Bank", false},
        {"checked and indented", 1, 0, 7, "Kabine", true},
        {"selected", 0, ODS_SELECTED, 8, "Bank", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool selected = c.state != 0;
        const auto drawn = Drawn(c.row, c.state);  // builds the row images at the first paint
        ASSERT_NE(list.m_rowImages.GetSafeHandle(), nullptr);
        const CRect bounds = Part(c.row, 0, LVIR_BOUNDS);
        CRect cell = Part(c.row, 0, LVIR_LABEL);
        // The label rectangle begins after the space the view keeps for its pictures. The check
        // picture and the row image are drawn in that space, so the compared cell starts at the
        // left edge of the bounds.
        cell.left = bounds.left;
        const auto expected = Composed([&](CDC& dc) {
            dc.FillSolidRect(&cell, selected ? kSelection : kWhite);
            // The indent moves the check picture, the row image and the text together, since each
            // position below is counted on from this one.
            int left = cell.left + (c.indented ? size + gap : 0);
            // The picture is centred in the row; the lower limit of 0 keeps it from starting above
            // a row that is lower than the icon.
            list.m_checkImages.Draw(&dc, c.picture, CPoint(left + 2, cell.top + std::max(0, (cell.Height() - icon) / 2)),
                                    ILD_TRANSPARENT);
            // The row image follows one and a half icons on, less a pixel: an icon of 16 would
            // give 16 + 8 - 1 = 23.
            left += icon + icon / 2 - 1;
            // A selected row takes its image from a second list and draws it with ILD_SELECTED, so
            // both lists have to hold the same pictures at the same indexes.
            CImageList& images = selected ? list.m_selectedRowImages : list.m_rowImages;
            images.Draw(&dc, c.row == 0 ? 3 : 4, CPoint(left, cell.top + (cell.Height() - size) / 2),
                        selected ? ILD_SELECTED : ILD_TRANSPARENT);
            left += size + gap;
            // In column 0 the text area runs to the right edge of the label, without the 3-pixel
            // margin of the later columns.
            Text(dc, c.text, CRect(left, cell.top, cell.right, cell.bottom), selected ? kSelectedText : 0x1E1E1E);
        });
        EXPECT_EQ(DifferenceIn(drawn, expected, cell), "");
    }

    // A later column's own image stands a half gap in, its text after it.
    list.SetItem(0, 1, LVIF_IMAGE, nullptr, 5, 0, 0, 0);
    const CRect label = Part(0, 1, LVIR_LABEL);
    const auto expected = Composed([&](CDC& dc) {
        // With a size of 20 and a gap of 5, the image starts 2 pixels into the label and the text
        // 20 + 5 + 3 = 28 pixels in.
        list.m_rowImages.Draw(&dc, 5, CPoint(label.left + gap / 2, label.top + (label.Height() - size) / 2), ILD_TRANSPARENT);
        Text(dc, "a", CRect(label.left + size + gap + 3, label.top, label.right - 3, label.bottom), 0x1E1E1E);
    });
    EXPECT_EQ(DifferenceIn(Drawn(0), expected, label), "");
}

TEST_F(NewListCtrl5Test, RowImagesComeFromTheStripThatFitsTheItemFontSize)
{
    struct Case {
        int fontSize;
        UINT small, large, fallback;
        int count;  // 0: no row images
        int nominal;
    };
    // The choice reads as: a large strip if one is set, else the small strip when the nominal size
    // is 16, else the fallback. Large and fallback strips are cut every 32 pixels, the small one
    // every 16. The strip of nine 16-pixel pictures is 144 pixels wide, so it gives 9 pictures as
    // the small strip but 144 / 32 = 4 as the fallback.
    const Case cases[] = {
        {90, kNineSixteen, 0, 0, 9, 16},                 // the small strip's 16-pixel pictures
        {-1, kNineSixteen, 0, 0, 9, 16},                 // an unset size counts as 9 points
        {90, kNineSixteen, kLargeStrip, 0, 64, 16},      // a large strip wins even at 16 pixels
        {100, kNineSixteen, 0, kSmallStrip, 32, 20},     // the fallback, cut into 32-pixel pictures
        {100, kNineSixteen, 0, 0, 0, 20},
        {120, 0, kLargeStrip, 0, 64, 24},
        {120, 0, 0, kNineSixteen, 4, 24},                // at least one picture per 32 pixels
        {100, 0, 60999, 0, 0, 20},                       // a strip that does not load
        {100, 0, 0, 0, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fontSize << " " << c.small << " " << c.large << " " << c.fallback);
        ItemListFont().pointSize = c.fontSize;
        // A fresh list per case, because the row images are built at the first paint; a list that
        // has already painted would not show the new choice.
        CNewListCtrl5 strips;
        MakeRowList(strips);
        strips.m_smallStrip = c.small;
        strips.m_largeStrip = c.large;
        strips.m_fallbackStrip = c.fallback;
        Fill(strips, 100, {{"Zeile", "<proz>40"}});
        strips.SetItem(0, 0, LVIF_IMAGE, nullptr, 2, 0, 0, 0);
        // The picture itself is not needed here: drawing the row is what makes the list load and
        // cut its strip.
        DrawnRow(strips, 0);
        const int size = std::max(c.nominal, TextHeight(c.fontSize < 0 ? 90 : c.fontSize));
        EXPECT_EQ(strips.ImageSize(), size);
        EXPECT_EQ(strips.m_rowImages.GetImageCount(), c.count);
        EXPECT_EQ(strips.m_selectedRowImages.GetImageCount(), c.count);
        if (c.count) {
            int cx = 0, cy = 0;
            // The stored pictures have the list's picture size, whatever width the strip was cut
            // at.
            ImageList_GetIconSize(strips.m_rowImages.GetSafeHandle(), &cx, &cy);
            EXPECT_EQ(cx, size);
            EXPECT_EQ(cy, size);
        }
        strips.DestroyWindow();
    }
}

TEST_F(NewListCtrl5Test, ColumnStripesFillTheAreaBelowTheHeaderOnlyWhenAColumnIsNotWhite)
{
    constexpr COLORREF kGround = 0xF0F0F0, kStripe = 0xD0E8C0;
    MakeList();
    list.m_background = kGround;
    Fill(list, 90, {{"a", "b", "c"}});
    CRect header;
    list.GetHeaderCtrl()->GetWindowRect(&header);
    list.ScreenToClient(&header);
    // A height well below the header, where the stripes are visible once the background has been
    // erased.
    const int below = header.bottom + 40;
    // Sends the erase message alone, with the picture's own device context, so no row is drawn
    // over the stripes.
    const auto erased = [&] {
        return uitest::PaintPicture(width, height, [&](CDC& dc) { list.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC)); });
    };

    auto picture = erased();
    EXPECT_EQ(std::count(picture.begin(), picture.end(), kGround), static_cast<long>(picture.size())) << "all columns white";

    // One coloured column is enough to switch the stripes on for its white neighbours too. With
    // widths of 90, column 1 covers x from 90 to 179, column 2 runs to 269, and 275 lies beyond
    // them.
    list.m_columnBackgrounds[1] = kStripe;
    picture = erased();
    EXPECT_EQ(PixelOf(picture, 95, below), kStripe);
    EXPECT_EQ(PixelOf(picture, 175, below), kStripe);
    EXPECT_EQ(PixelOf(picture, 85, below), kWhite) << "column 0's white stripe";
    EXPECT_EQ(PixelOf(picture, 185, below), kWhite) << "column 2's";
    EXPECT_EQ(PixelOf(picture, 95, header.bottom - 1), kGround) << "not under the header";
    EXPECT_EQ(PixelOf(picture, 275, below), kGround) << "beyond the columns";

    // The columns now add up to 380 pixels, which gives the list something to scroll. After
    // scrolling by 50, column 1 covers x from 40 to 129, so 45 falls inside it, 35 in column 0 and
    // 135 in column 2.
    list.SetColumnWidth(2, 200);
    list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50));
    ASSERT_EQ(list.GetScrollPos(SB_HORZ), 50);
    picture = erased();
    EXPECT_EQ(PixelOf(picture, 45, below), kStripe) << "the stripes move with the columns";
    EXPECT_EQ(PixelOf(picture, 35, below), kWhite);
    EXPECT_EQ(PixelOf(picture, 135, below), kWhite);
}

TEST_F(NewListCtrl5Test, ClicksOnTheCheckSquareStepTheStateThatStaysWithItsRow)
{
    // In a row of 30 the 13-pixel square begins (30 - 13) / 2 = 8 pixels down, so a click 14 below
    // its top is still within the same row.
    rowHeight = 30;
    MakeList(LVS_EX_CHECKBOXES);
    list.m_threeState = TRUE;
    list.SetColumnCount(1);
    list.SetColumnWidth(0, 200);
    list.m_compareKinds[0] = 0;
    const char* texts[] = {"Bert", "Anna", "<tab>Carl", "Dora"};
    const DWORD_PTR data[] = {20, 10, 30, 20};  // Bert and Dora share their item data
    for (int row = 0; row < 4; ++row) {
        list.InsertItem(row, texts[row]);
        list.SetItemData(row, data[row]);
    }
    host.Pump();
    const int size = list.ImageSize();
    // Rows are looked up by item data because the header click reorders them. Dora has to be
    // skipped by her text, as she shares the key 20 with Bert.
    const auto rowOf = [&](DWORD_PTR key) {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemData(row) == key && list.CListCtrl::GetItemText(row, 0) != "Dora") return row;
        return -1;
    };
    // A click at dx, dy from the top left of the row's square as the list places it; a second
    // apart, so that two clicks in one place make no double click.
    const auto click = [&](int row, int dx, int dy, int shift = 0) {
        clock.Advance(1000);
        const CRect bounds = Part(row, 0, LVIR_BOUNDS);
        host.Click(OnScreen(list, bounds.left + shift + dx, bounds.top + (bounds.Height() - 13) / 2 + dy));
        return list.GetCheckState(row);
    };

    const int bert = rowOf(20);
    EXPECT_EQ(click(bert, 1, 1), 1);
    // The square's limits are inclusive: an offset of 13 still counts, 14 does not.
    EXPECT_EQ(click(bert, 13, 13), 2) << "the square's far corner";
    EXPECT_EQ(list.GetCheckState(3), 2) << "Dora shares Bert's item data";
    EXPECT_EQ(click(bert, 14, 5), 2) << "right of the square";
    EXPECT_EQ(click(bert, 5, 14), 2) << "below it";
    EXPECT_EQ(click(bert, 5, 5), 0);
    EXPECT_EQ(click(bert, 5, 5), 1);
    const auto notices = Taken();
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [](const uitest::Posted& p) {
        return p.message == CNewListCtrl2::kStateMessage;
    })) << "every step flips the view's check state, which the view reports";

    const int carl = rowOf(30);
    EXPECT_EQ(click(carl, 5, 5), 0) << "an indented row's square moved right";
    // The shift is the indent of the row, one picture and a gap, so the hit area follows the drawn
    // square.
    EXPECT_EQ(click(carl, 5, 5, size + size / 4), 1);
    EXPECT_EQ(click(carl, 5, 5, size + size / 4), 2);

    // The header click sorts Anna first; the states go with the item data.
    CHeaderCtrl* header = list.GetHeaderCtrl();
    RECT caption{};
    header->GetItemRect(0, &caption);
    POINT p{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
    header->ClientToScreen(&p);
    host.Click(p);
    ASSERT_EQ(list.CListCtrl::GetItemText(0, 0), "Anna");
    EXPECT_EQ(list.GetCheckState(rowOf(10)), 0);
    EXPECT_EQ(list.GetCheckState(rowOf(20)), 1);
    EXPECT_EQ(list.GetCheckState(rowOf(30)), 2);
    EXPECT_EQ(click(rowOf(30), 5, 5, size + size / 4), 0) << "third state back to 0";

    // Without the third state the step runs between 0 and 1 and matches the view's own check.
    list.m_threeState = FALSE;
    const int anna = rowOf(10);
    EXPECT_EQ(click(anna, 5, 5), 1) << "two states from the view";
    EXPECT_TRUE(list.GetCheck(anna));
    EXPECT_EQ(click(anna, 5, 5), 0);
}

TEST(ListRowHeightTest, RowHeightFollowsTheOwnerDataListFontAsMeasured)
{
    uitest::SavedListFonts saved;
    struct Case {
        int size, spacing, image;
    };
    const Case cases[] = {{90, 9, 16}, {100, 9, 20}, {120, 9, 24}, {100, 0, 20}, {-1, 2, 16}};
    // Deliberately far from the sizes in the table, so a height taken from the item list font
    // would not match.
    ItemListFont() = ListFontSetting{140, 30};  // the other family plays no part
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        OwnerDataListFont() = ListFontSetting{c.size, c.spacing};
        TEXTMETRIC m{};
        GetFontMetrics(m, c.size < 0 ? 90 : c.size, GetDefaultFontFace());
        const int h = m.tmHeight;
        // The row holds the taller of the picture and the text with its spacing and leading, plus
        // a sixth of the text height. For a text height of 16, a picture of 20, a spacing of 9 and
        // no leading that is max(20, 25) + 2 = 27. A size of -1 is measured as 90.
        const int expected = std::max(std::max(h, c.image), c.spacing + static_cast<int>(m.tmExternalLeading) + h) + h / 6;
        // An impossible value, so the check below shows that calculating the height also stores
        // the average character width.
        ListAverageCharWidth() = -1;
        EXPECT_EQ(CalcListRowHeight(), expected);
        EXPECT_EQ(ListAverageCharWidth(), m.tmAveCharWidth);
        EXPECT_GT(ListAverageCharWidth(), 0);
        EXPECT_EQ(ListImageSize(c.size < 0 ? 90 : c.size), c.image);
    }
}

} // namespace
