// The edge cases of the check list, the check box and the picture control, one table: the
// columns and the wheel, the measure of a text with a link, taps beside the check image, the
// three-state cycle, the kept bold marker, data exchange with a standard check box, pictures
// fitted into the frame; and a double click and an empty list, which change a state exactly
// once per click and nothing.
#include "foundation/gui/CXFont.h"
#include "platform/gui/dialogs/CDataExchange.h"
#include "tests/ui/controls/CheckControlsFixture.h"
#include "ui/controls/CImageControl.h"
#include "ui/controls/CMyCheckList.h"
#include "ui/controls/CNewCheckBox.h"

namespace {

// Runs a table of named cases through one parameterised test: an entry holds a pointer to a member
// function of the fixture, and the test body calls it on the fixture built for that entry, so no
// control state passes from one case to the next. List cases start with MakeList, picture cases go
// through FitPicture, and the results are read from the controls' fields, their pixels and the
// commands the parent recorded. A new case needs a declaration, a definition and a row in the
// table.
constexpr UINT kId = 1016;
const RECT kListRect{20, 20, 460, 220};
const RECT kBoxRect{20, 240, 300, 266};
constexpr COLORREF kLinkColor = 0x993300;  // colour entry 44

// Declared ahead because EdgeCase points to its members, while the class itself needs EdgeCase as
// its parameter type.
class CheckControlsEdgeCase;

struct EdgeCase {
    const char* name;
    void (CheckControlsEdgeCase::*run)();
};

class CheckControlsEdgeCase : public uitest::CheckControlsTest, public ::testing::WithParamInterface<EdgeCase> {
public:
    // Public because kEdgeCases, outside the class, takes their addresses.
    void SevenItemsInThreeRowsByTwoColumns();
    void TextWithALinkMeasuresWithoutTheTags();
    void ATapOnAnItemsTextChangesNothing();
    void ThreeStateBoxClickedThreeTimes();
    void BoldMarkerStaysBold();
    void DataExchangeLeavesAStandardCheckBoxAlone();
    void LargePictureShrinksToTheWidth();
    void SmallPictureKeepsItsSize();
    void DoubleClickChangesTheStateTwice();
    void EmptyList();

protected:
    // The check list with its items (values 1, 2 ...) as a dialog makes it before it is
    // shown: WS_HSCROLL added by its owner, the items added before the first paint.
    void MakeList(std::initializer_list<const char*> texts, BOOL triState = FALSE)
    {
        // With the parent hidden the pump inside Attach paints nothing, so the list meets its
        // first paint with the style and the items in place.
        parent.ShowWindow(SW_HIDE);
        Attach(list, kId, kListRect);
        list.m_triState = triState;
        list.ModifyStyle(0, WS_HSCROLL, SWP_FRAMECHANGED);
        DWORD value = 1;
        for (const char* text : texts) list.AddItem(text, value++, 0);
        parent.ShowWindow(SW_SHOW);
        host.Pump();
    }
    RECT Hit(int item) const { return list.m_hitRects.GetAt(item); }
    void FitPicture(int width, int height, const RECT& expected);

    CMyCheckList list;
    CNewCheckBox box;
};

void CheckControlsEdgeCase::SevenItemsInThreeRowsByTwoColumns()
{
    MakeList({"Flatrate", "Zehnerkarte", "Personal", "Gold", "Silber", "Bronze", "Gast"});
    const int column = list.m_columnWidth, row = list.m_rowHeight;
    ASSERT_GT(row, 0);
    SizeWithScrollBar(list, 2 * column, 3 * row);
    host.Pump();
    CRect client;
    list.GetClientRect(&client);
    ASSERT_EQ(client.Size(), CSize(2 * column, 3 * row)) << "the scroll bar is shown below";

    // Seven items at three rows fill columns of 3, 3 and 1; with two in sight the first column can
    // be at most 3 - 2 = 1.
    EXPECT_EQ(list.m_lastFirstColumn, 1) << "three columns, two in sight";
    SCROLLINFO info;
    ASSERT_TRUE(list.GetScrollInfo(SB_HORZ, &info));
    // The highest position a scroll bar reaches is nMax - nPage + 1, here 1 - 1 + 1 = 1, the same
    // as m_lastFirstColumn.
    EXPECT_EQ(info.nMax, 1);
    EXPECT_EQ(info.nPage, 1u);

    host.Wheel(OnScreen(list, POINT{10, 10}), -WHEEL_DELTA);
    EXPECT_EQ(list.m_firstColumn, 1);
    EXPECT_EQ(list.GetScrollPos(SB_HORZ), 1);
    EXPECT_LT(Hit(0).left, 0) << "the first column is out of sight";
    // Items run down a column first: 3 / 3 = 1 and 6 / 3 = 2 with no remainder, so both are in row
    // 0.
    EXPECT_EQ(Hit(3).top, Hit(0).top) << "item 3 tops the second column";
    EXPECT_EQ(Hit(6).top, Hit(0).top) << "item 6 tops the third";
    EXPECT_EQ(Hit(6).left - Hit(3).left, column);
    EXPECT_GE(Hit(3).left, 0);
    EXPECT_LT(Hit(6).right, client.right);
    EXPECT_EQ(Pixel(list, Hit(3).left + 1, Centre(Hit(3)).y), 0x787878u) << "item 3's check box in sight";

    host.Wheel(OnScreen(list, POINT{10, 10}), -WHEEL_DELTA);
    EXPECT_EQ(list.m_firstColumn, 1) << "no further than the last first column";
}

void CheckControlsEdgeCase::TextWithALinkMeasuresWithoutTheTags()
{
    MakeList({"Gold <link>Premium</link>", "Aus"});
    TEXTMETRIC metrics;
    GetFontMetrics(metrics, 100, CString());
    // "Gold Premium" is 12 characters and the sum allows two more widths; with an average width of
    // 7 that is 98 + 24 + 10 = 132. Counting the tags would make 25 characters.
    EXPECT_EQ(list.m_columnWidth, 14 * metrics.tmAveCharWidth + 16 * 3 / 2 + 2 * 5) << "12 characters";
    EXPECT_EQ(list.m_rowHeight, metrics.tmHeight + metrics.tmInternalLeading + 2 * 2);

    ASSERT_EQ(list.m_linkRects.GetCount(), 1);
    EXPECT_EQ(list.m_linkItems[0], 0);
    const RECT link = list.m_linkRects.GetAt(0);
    // Text edges and the underline are smoothed: ink of the link colour is blue.
    auto bluish = [](COLORREF c) { return GetBValue(c) > GetRValue(c) + 40; };
    int underline = -1, exact = 0;
    for (int y = link.top; y < link.bottom; ++y) {
        int inked = 0;
        for (int x = link.left; x < link.right; ++x) {
            inked += bluish(Pixel(list, x, y));
            exact += Pixel(list, x, y) == kLinkColor;
        }
        // A row nine tenths inked is taken as the underline, since letters leave gaps: a link 50
        // wide needs 45 bluish pixels. The lowest such row wins, and a -1 left over fails the
        // check below.
        if (inked >= (link.right - link.left) * 9 / 10) underline = y;
    }
    EXPECT_GT(exact, 0) << "the word in the link colour";
    EXPECT_GT(underline, Centre(link).y) << "a line under the word";
    for (int y = link.top; y < link.bottom; ++y)
        for (int x = Hit(0).right; x < link.left; ++x)
            ASSERT_FALSE(bluish(Pixel(list, x, y))) << "\"Gold \" is plain text, at " << x << "," << y;
}

void CheckControlsEdgeCase::ATapOnAnItemsTextChangesNothing()
{
    MakeList({"Flatrate", "Zehnerkarte"});
    // The text is tapped first, while the state is still 0; the tap on the image then shows that
    // taps do reach the list.
    Tap(list, POINT{Hit(0).right + 30, Centre(Hit(0)).y});
    EXPECT_EQ(list.GetItemState(0), 0u);
    Tap(list, Centre(Hit(0)));
    EXPECT_EQ(list.GetItemState(0), 1u) << "a tap on the check image does";
}

void CheckControlsEdgeCase::ThreeStateBoxClickedThreeTimes()
{
    box.m_triState = TRUE;
    Attach(box, kId, kBoxRect, "Nur Gruppen mit Geb\xFChr");
    const POINT centre{40, 13};
    for (int expected : {1, 2, 0}) {
        Tap(box, centre);
        EXPECT_EQ(box.m_state, expected);
    }
    host.Pump();
    EXPECT_EQ(PostedCommands(kId), 3);
    // CommandParent records what the reflection left unhandled, so a count of 0 means that the box
    // handled its own click.
    EXPECT_EQ(Notifications(kId, BN_CLICKED), 0) << "the reflected BN_CLICKED goes no further";
}

void CheckControlsEdgeCase::BoldMarkerStaysBold()
{
    CNewCheckBox plain;
    Attach(box, kId, kBoxRect, "<b>Autostart");
    Attach(plain, kId + 1, RECT{20, 300, 300, 326}, "Autostart");
    EXPECT_EQ(box.m_logFont.lfWeight, FW_BOLD);
    const RECT area{0, 0, 280, 26};
    const auto legend = {uitest::PixelLegend{0xFFFFFF, '.'}, uitest::PixelLegend{0x282828, '#'}};
    const auto marked = PixelRows(box, area, legend);
    box.SetWindowText("Autostart");
    host.Pump();
    EXPECT_EQ(PixelRows(box, area, legend), marked) << "the marker was not drawn, and bold is kept";
    // Without this the comparison above would also hold if neither caption were drawn bold.
    EXPECT_NE(PixelRows(plain, area, legend), marked) << "a caption without the marker is not bold";
}

void CheckControlsEdgeCase::DataExchangeLeavesAStandardCheckBoxAlone()
{
    ::CreateWindowEx(0, "Button", "Autostart", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 20, 20, 200, 20,
                     parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(kId)), nullptr, nullptr);
    parent.CheckDlgButton(kId, BST_CHECKED);
    EXPECT_EQ(parent.SendDlgItemMessage(kId, WM_NEWCHECK_QUERY), 0);
    // 7 and then 0 differ from the checked button's 1, so a write in either direction would show.
    int value = 7;
    CDataExchange save(&parent, TRUE);
    DDX_NewCheck(&save, kId, value);
    EXPECT_EQ(value, 7);
    value = 0;
    CDataExchange load(&parent, FALSE);
    DDX_NewCheck(&load, kId, value);
    EXPECT_EQ(parent.IsDlgButtonChecked(kId), static_cast<UINT>(BST_CHECKED));
}

void CheckControlsEdgeCase::FitPicture(int width, int height, const RECT& expected)
{
    CImageControl picture;
    Attach(picture, kId, RECT{20, 20, 220, 320});
    ASSERT_TRUE(picture.LoadImage(WritePicture("picture.png", width, height, 0x30A050).c_str()));
    host.Pump();
    EXPECT_EQ(picture.m_drawn, CRect(expected));
    EXPECT_EQ(Pixel(picture, Centre(expected).x, Centre(expected).y), 0x30A050u);
    // Needs expected.top above 0: a picture reaching the top edge has no background row to read.
    EXPECT_EQ(Pixel(picture, Centre(expected).x, expected.top - 1), 0xFFFFFFu) << "the background above";
}

void CheckControlsEdgeCase::LargePictureShrinksToTheWidth()
{
    // In the frame of 200 x 300 the scale is 200 / 400, giving 200 x 150; the rest of the height
    // is split, (300 - 150) / 2 = 75.
    FitPicture(400, 300, RECT{0, 75, 200, 225});
}

void CheckControlsEdgeCase::SmallPictureKeepsItsSize()
{
    // Nothing is enlarged: (200 - 100) / 2 = 50 and (300 - 50) / 2 = 125 centre it.
    FitPicture(100, 50, RECT{50, 125, 150, 175});
}

void CheckControlsEdgeCase::DoubleClickChangesTheStateTwice()
{
    MakeList({"Flatrate", "Zehnerkarte"}, TRUE);
    const POINT image = OnScreen(list, Centre(Hit(0)));
    // Pressed and released by hand instead of with Tap, which would move the clock past the
    // double-click time.
    host.MouseDown(image);
    host.MouseUp(image);
    host.MouseDown(image);  // within the double-click time: WM_LBUTTONDBLCLK
    host.MouseUp(image);
    host.Pump();
    EXPECT_EQ(list.GetItemState(0), 2u) << "0 -> 1 -> 2, not round to 0";
    // The two clicks reach the parent by different routes: a BN_CLICKED with a nonzero lParam, and
    // a posted command with lParam 0.
    EXPECT_EQ(Notifications(kId, BN_CLICKED), 1) << "the first click";
    EXPECT_EQ(PostedCommands(kId), 1) << "the double click";
    EXPECT_EQ(Pixel(list, Centre(Hit(0)).x, Centre(Hit(0)).y), 0xC47024u) << "the third state drawn";
}

void CheckControlsEdgeCase::EmptyList()
{
    MakeList({});
    EXPECT_EQ(list.GetItemState(0), 0u);
    EXPECT_EQ(list.GetItemState(-1), 0u);
    // Setting a state must not grow the array of a list without items.
    list.SetItemState(3, 1);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.m_states.GetCount(), 0);
    Tap(list, POINT{20, 10});
    EXPECT_EQ(list.m_pressedItem, -1);

    list.AddItem("Flatrate", 1, 1);
    // With one item both 99 and -5 land on index 0.
    EXPECT_EQ(list.GetItemState(99), 1u) << "an index outside is clamped";
    list.SetItemState(-5, 0);
    EXPECT_EQ(list.GetItemState(0), 0u);
}

const EdgeCase kEdgeCases[] = {
    {"SevenItemsInThreeRowsByTwoColumns", &CheckControlsEdgeCase::SevenItemsInThreeRowsByTwoColumns},
    {"TextWithALinkMeasuresWithoutTheTags", &CheckControlsEdgeCase::TextWithALinkMeasuresWithoutTheTags},
    {"ATapOnAnItemsTextChangesNothing", &CheckControlsEdgeCase::ATapOnAnItemsTextChangesNothing},
    {"ThreeStateBoxClickedThreeTimes", &CheckControlsEdgeCase::ThreeStateBoxClickedThreeTimes},
    {"BoldMarkerStaysBold", &CheckControlsEdgeCase::BoldMarkerStaysBold},
    {"DataExchangeLeavesAStandardCheckBoxAlone", &CheckControlsEdgeCase::DataExchangeLeavesAStandardCheckBoxAlone},
    {"LargePictureShrinksToTheWidth", &CheckControlsEdgeCase::LargePictureShrinksToTheWidth},
    {"SmallPictureKeepsItsSize", &CheckControlsEdgeCase::SmallPictureKeepsItsSize},
    {"DoubleClickChangesTheStateTwice", &CheckControlsEdgeCase::DoubleClickChangesTheStateTwice},
    {"EmptyList", &CheckControlsEdgeCase::EmptyList},
};

TEST_P(CheckControlsEdgeCase, Holds)
{
    (this->*GetParam().run)();
}

// The name becomes the test's suffix, which gtest requires to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CheckControlsEdgeCase, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

} // namespace
