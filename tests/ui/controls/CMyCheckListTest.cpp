// The check list beyond its edge cases: the scroll bar's codes and a tap on its arrow, the
// range when the bar takes a row and when items come after the first paint, links (the hand
// cursor, presses, links that need a check, an unclosed link), states outside 0..2, and the
// list without check images.
#include "platform/gui/window/Input.h"
#include "tests/ui/controls/CheckControlsFixture.h"
#include "ui/controls/CMyCheckList.h"

namespace {

constexpr UINT kId = 1016;
constexpr COLORREF kLinkColor = 0x993300;
constexpr COLORREF kGreyLink = 0xA0A0A0;
constexpr COLORREF kThirdState = 0xC47024;  // the flat third-state image's centre
constexpr COLORREF kChecked = 0xC47024;  // the flat checked image's ground

class CMyCheckListTest : public uitest::CheckControlsTest {
protected:
    // Items added before the list is first shown, as a dialog does; WS_HSCROLL by the owner.
    void Make(int count, const char* text = "Gruppe")
    {
        // The parent is hidden while the items are added, so the first paint finds the list
        // complete.
        parent.ShowWindow(SW_HIDE);
        Attach(list, kId, RECT{20, 20, 460, 220});
        // A changed style takes effect on the window's frame only once the frame is computed
        // again, which SWP_FRAMECHANGED asks for.
        list.ModifyStyle(0, WS_HSCROLL, SWP_FRAMECHANGED);
        for (int i = 0; i < count; ++i) list.AddItem(text, static_cast<DWORD>(i + 1), 0);
        parent.ShowWindow(SW_SHOW);
        host.Pump();
    }
    void MakeTexts(std::initializer_list<const char*> texts, std::initializer_list<UINT> states)
    {
        // Starts with an empty list that is already shown; the texts are added afterwards and
        // painted by the last Pump.
        Make(0);
        auto state = states.begin();
        DWORD value = 1;
        // The states are walked in step with the texts, so there must be at least as many of them;
        // values count up from 1.
        for (const char* text : texts) list.AddItem(text, value++, *state++);
        host.Pump();
    }
    RECT Hit(int item) const { return list.m_hitRects.GetAt(item); }
    // Ink of the colour in the rectangle.
    int Count(const RECT& r, COLORREF color) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Pixel(list, x, y) == color;
        // The comparison above adds 1 for each pixel of exactly this colour; blended edges of text
        // do not count.
        return n;
    }
    // The item's row, from its check image to the list's right edge.
    RECT ItemRow(int item) const
    {
        CRect client;
        list.GetClientRect(&client);
        // Two pixels are added above and below the hit rectangle, so that text taller than the
        // check image is included.
        return RECT{Hit(item).left, Hit(item).top - 2, client.right, Hit(item).bottom + 2};
    }

    CMyCheckList list;
};

// The list is first put at column "from", then sent the code; "pos" matters to the thumb codes,
// and the line and page codes carry 0.
struct ScrollCase {
    UINT code;
    int pos;
    int from;
    int expected;
};

// Four columns, two in sight: first columns 0 to 2.
const ScrollCase kScrollCases[] = {
    {SB_LINERIGHT, 0, 0, 1},  {SB_PAGERIGHT, 0, 1, 2},  {SB_LINERIGHT, 0, 2, 2},   {SB_LINELEFT, 0, 2, 1},
    {SB_PAGELEFT, 0, 0, 0},   {SB_THUMBTRACK, 1, 0, 1}, {SB_THUMBTRACK, 9, 0, 2}, {SB_THUMBPOSITION, 0, 2, 0},
    {SB_ENDSCROLL, 0, 1, 1},
};

TEST_F(CMyCheckListTest, TheScrollBarsCodesMoveByWholeColumns)
{
    Make(12);
    SizeWithScrollBar(list, 2 * list.m_columnWidth, 3 * list.m_rowHeight);
    host.Pump();
    // Twelve items in three rows fill four columns, and two are in sight, so the last possible
    // first column is 4 - 2 = 2.
    ASSERT_EQ(list.m_lastFirstColumn, 2);
    for (const ScrollCase& c : kScrollCases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " pos " << c.pos << " from " << c.from);
        // A thumb message sets the starting column, so the cases do not depend on the one before
        // them.
        list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.from), 0);
        list.SendMessage(WM_HSCROLL, MAKEWPARAM(c.code, c.pos), 0);
        // Moves are held within 0 to 2: a line right from 2 stays at 2, and a thumb position of 9
        // gives 2.
        EXPECT_EQ(list.m_firstColumn, c.expected);
        EXPECT_EQ(list.GetScrollPos(SB_HORZ), c.expected);
        host.Pump();
        // Items run down the columns, three to each, so item 3 x column is the top one of that
        // column.
        EXPECT_EQ(Hit(3 * c.expected).left, 5 + 16 / 4) << "that column drawn at the left edge";
    }
}

TEST_F(CMyCheckListTest, ATapOnTheBarsRightArrowShowsTheNextColumn)
{
    Make(12);
    SizeWithScrollBar(list, 2 * list.m_columnWidth, 3 * list.m_rowHeight);
    host.Pump();
    CRect window;
    list.GetWindowRect(&window);
    // Taken from the window rectangle, since the bar lies outside the client area; 4 px in from
    // the bottom right corner is on its right arrow.
    const POINT arrow{window.right - 4, window.bottom - 4};
    platform::gui::InjectMouseButton(arrow, platform::gui::MouseButton::Left, true);
    platform::gui::InjectMouseButton(arrow, platform::gui::MouseButton::Left, false);
    host.Pump();
    EXPECT_EQ(list.m_firstColumn, 1);
}

TEST_F(CMyCheckListTest, TheColumnsCountTheRowsTheShownBarLeaves)
{
    // Four rows fit without the bar; with the bar three do, so ten items take four columns.
    Make(10);
    // The bar must be lower than a row, or it would take more than one of the four rows and the
    // numbers below would not hold.
    ASSERT_LT(GetSystemMetrics(SM_CYHSCROLL), list.m_rowHeight);
    list.SetWindowPos(nullptr, 0, 0, 2 * list.m_columnWidth, 4 * list.m_rowHeight,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    host.Pump();
    // Ten items in three rows need four columns, and 4 - 2 = 2. Counting four rows would give
    // three columns and a last first column of 1, with item 9 in column 3 out of reach.
    EXPECT_EQ(list.m_lastFirstColumn, 2);
    list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2), 0);
    host.Pump();
    CRect client;
    list.GetClientRect(&client);
    EXPECT_TRUE(client.PtInRect(CPoint(Hit(9).left, Hit(9).top))) << "the last item can be reached";
}

TEST_F(CMyCheckListTest, ItemsAddedAfterTheFirstPaintCanBeScrolledTo)
{
    // Make is not used, because one item has to be painted before the others arrive.
    Attach(list, kId, RECT{20, 20, 460, 220});
    list.ModifyStyle(0, WS_HSCROLL, SWP_FRAMECHANGED);
    list.AddItem("Flatrate", 1, 0);
    const int column = list.m_columnWidth, row = list.m_rowHeight;
    SizeWithScrollBar(list, 2 * column, 3 * row);
    host.Pump();
    for (DWORD value = 2; value <= 7; ++value) list.AddItem("Gruppe", value, 0);
    EXPECT_EQ(list.m_columnWidth, column) << "the measure stays";
    // Seven items in three rows make three columns, so 3 - 2 = 1. No Pump comes before this check:
    // the range must follow from adding the items alone.
    EXPECT_EQ(list.m_lastFirstColumn, 1);
}

TEST_F(CMyCheckListTest, APressedLinkShowsTheHandAndStaysWhileReleasedOnIt)
{
    MakeTexts({"Gold <link>Bedingungen</link>"}, {0});
    ASSERT_EQ(list.m_linkRects.GetCount(), 1);
    const POINT link = OnScreen(list, Centre(list.m_linkRects.GetAt(0)));
    // A point off the link first, so that the hand seen afterwards is due to the link.
    host.MoveMouse(OnScreen(list, POINT{5, 5}));
    EXPECT_NE(host.CursorShape(), list.m_handCursor);
    host.MoveMouse(link);
    EXPECT_EQ(host.CursorShape(), list.m_handCursor) << "over the link";

    host.Click(link);
    EXPECT_EQ(list.m_pressedLink, 0);
    EXPECT_EQ(list.GetItemState(0), 0u) << "a link is no check image";
    EXPECT_EQ(Notifications(kId, BN_CLICKED), 1) << "the parent reads the pressed link";

    // A second passes so that the next press stands apart from the click before it.
    clock.Advance(1000);
    host.MouseDown(link);
    host.MouseUp(OnScreen(list, POINT{5, 5}));
    EXPECT_EQ(list.m_pressedLink, -1) << "released off the link";
}

struct LinkCase {
    const char* name;
    const char* text;
    BOOL needCheck;
    UINT state;
    COLORREF ink;
    // The number of link rectangles recorded while painting. An unclosed link has the link colour
    // but records none, and neither does a grey one.
    int rects;
};

const LinkCase kLinkCases[] = {
    {"Link", "Gold <link>Bedingungen</link>", FALSE, 0, kLinkColor, 1},
    {"TagsInCapitals", "Gold <LINK>Bedingungen</Link>", FALSE, 0, kLinkColor, 1},
    {"UncheckedWhenLinksNeedACheck", "Gold <link>Bedingungen</link>", TRUE, 0, kGreyLink, 0},
    {"CheckedWhenLinksNeedACheck", "Gold <link>Bedingungen</link>", TRUE, 1, kLinkColor, 1},
    {"UnclosedIsALinkToTheEnd", "Gold <link>Bedingungen und Preise", FALSE, 0, kLinkColor, 0},
};

// Adds the parameter to the same fixture, so these cases share its helpers and its list.
class CMyCheckListLinks : public CMyCheckListTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(CMyCheckListLinks, AreDrawnAndRecordedByTheirItemsState)
{
    const LinkCase& c = GetParam();
    // Set before the texts are made, because painting decides the colour and records the
    // rectangles.
    list.m_linksNeedCheck = c.needCheck;
    MakeTexts({c.text}, {c.state});
    EXPECT_EQ(list.m_linkRects.GetCount(), c.rects);
    EXPECT_GT(Count(ItemRow(0), c.ink), 0) << "the link's colour";
    // Link-coloured pixels must be there exactly when that is the expected ink, so a grey link may
    // not contain a single one.
    EXPECT_EQ(Count(ItemRow(0), kLinkColor) > 0, c.ink == kLinkColor) << "and no other";
}

// The case names become part of the test names, where googletest allows no spaces; that is why
// they are written as one word.
INSTANTIATE_TEST_SUITE_P(Cases, CMyCheckListLinks, testing::ValuesIn(kLinkCases),
                         [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(CMyCheckListTest, AStateOutsideTheCycleIsDrawnAsTheThirdAndStartsOver)
{
    MakeTexts({"Flatrate"}, {5});
    EXPECT_EQ(Pixel(list, Centre(Hit(0)).x, Centre(Hit(0)).y), kThirdState);
    // The state after 2 is 0, and a value beyond 2 is treated alike: 5 goes to 0 and not to 6.
    Tap(list, Centre(Hit(0)));
    EXPECT_EQ(list.GetItemState(0), 0u);
}

TEST_F(CMyCheckListTest, WithoutCheckImagesAnItemIsItsOwnHitAreaAndHasNoState)
{
    list.m_showChecks = FALSE;
    // The first item is added with state 1, which has to be dropped because there is no check
    // image to show it.
    MakeTexts({"Flatrate", "Zehnerkarte"}, {1, 0});
    EXPECT_EQ(Hit(0).left, 0);
    EXPECT_EQ(Hit(0).right, list.m_columnWidth);
    EXPECT_EQ(list.GetItemState(0), 0u);
    list.SetItemState(1, 1);
    // The stored value is read directly, to show that the state was not kept at all rather than
    // hidden by GetItemState.
    EXPECT_EQ(list.m_states[1], 0u);
    EXPECT_EQ(Count(Hit(0), kChecked), 0) << "no check image";
}

} // namespace
