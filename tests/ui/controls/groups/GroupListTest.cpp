// The group list and its panels on the off-screen host: the panel heights (measured entries, a
// collapsed panel, no window), the layout with margins, gaps and an empty slot, scrolling by the
// scroll bar's codes and the wheel within 0 and the maximum, a header click opening and closing
// its panel, an entry click relayed as its command (or the list's id), and the messages for
// panels and entries that do not exist.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/WinControls.h"
#include "platform/gui/gdi/CDC.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/groups/CNewGroupList.h"
#include "ui/controls/groups/GroupPanel.h"
#include "ui/controls/groups/GroupPanelHeight.h"

namespace {

// Builds a list window with panel windows in it, drives them with messages and simulated clicks,
// and reads places, heights and posted commands back. Two tests measure panels that are created
// under the list but never put into a slot, which checks the height calculation apart from the
// layout. The others make the list, fill slots and pump the host before they look at places. A
// click goes to a panel, and its effect shows in the list's layout or in the commands recorded by
// the parent.
constexpr UINT kListId = 1501;

// The smallest of the sizes 4 to 20 points (in half points) whose one-line text is that high.
int SizeForLineHeight(int height)
{
    CClientDC dc(nullptr);
    // The size is in tenths of a point, so a step of 5 is half a point. The 0 after the loop means
    // that no size gave the height; callers assert against it before using the result.
    for (int size = 40; size <= 200; size += 5) {
        CXFont font;
        font.CreatePointFontForLanguage(size, GetDefaultFontFace(), &dc);
        CFont* old = dc.SelectObject(&font);
        CRect r(0, 0, 400, 100);
        dc.DrawText(CString("Kabine"), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        // The old font goes back into the device context before the local font is destroyed at the
        // end of the round.
        dc.SelectObject(old);
        if (r.Height() == height) return size;
    }
    return 0;
}

// The fixture owns the panels and hands the list plain pointers. Members are destroyed in reverse
// order of declaration: the panels first, then the list, then the parent window.
class GroupListTest : public uitest::UiTest {
protected:
    GroupListTest() { parent.CreateTop(RECT{0, 0, 400, 300}); }

    void MakeList(int height = 200)
    {
        ASSERT_TRUE(uitest::TakeOverOwnerDrawnButton(list, parent, kListId, RECT{10, 10, 210, 10 + height}));
    }
    // A panel of the list with entries (commands 100 * slot + 1, + 2 ...), put into its slot.
    GroupPanel& AddPanel(int slot, std::initializer_list<const char*> entries, bool collapsed = false)
    {
        auto& panel = panels[static_cast<size_t>(slot)];
        // Filling a slot a second time destroys the panel it held before.
        panel = std::make_unique<GroupPanel>();
        panel->m_title.Format("Gruppe %d", slot);
        UINT command = 100 * static_cast<UINT>(slot);
        // The number is raised before use: slot 0 gets commands 1, 2 and so on, slot 2 gets 201,
        // 202.
        for (const char* entry : entries) panel->AddEntry(entry, ++command);
        panel->m_collapsed = collapsed;
        // The rectangle is a placeholder; the list's layout gives the panel its real place and
        // height.
        EXPECT_TRUE(panel->Create(&list, RECT{0, 0, 100, 30}, 1600 + static_cast<UINT>(slot)));
        EXPECT_TRUE(list.SetPanel(slot, panel.get()));
        return *panel;
    }
    void Pump()
    {
        for (int i = 0; i < 4; ++i) host.Pump();
    }
    // The result is in the list's client coordinates, so a panel scrolled out at the top has a
    // negative top.
    CRect PlaceOf(const CWnd& panel) const
    {
        CRect r;
        panel.GetWindowRect(&r);
        list.ScreenToClient(&r);
        return r;
    }
    POINT OnScreen(const CWnd& panel, int x, int y) const
    {
        POINT p{x, y};
        panel.ClientToScreen(&p);
        return p;
    }
    std::vector<WPARAM> Posted() const
    {
        std::vector<WPARAM> posted;
        // A command sent by a control carries its window handle in lParam; 0 marks one posted as
        // if from a menu, which is how the list relays entries.
        for (const auto& c : parent.commands)
            if (c.lParam == 0) posted.push_back(c.wParam);
        return posted;
    }

    uitest::CommandRecorder parent;
    CNewGroupList list;
    std::array<std::unique_ptr<GroupPanel>, CNewGroupList::kMaxPanels> panels;
};

TEST_F(GroupListTest, APanelIsItsMeasuredEntriesAnd36OrTheHeaderAloneWhenCollapsed)
{
    MakeList();
    // Fonts are picked by measured line height, not by point size, so that the expected pixel
    // heights below can be fixed numbers.
    const int at13 = SizeForLineHeight(13), at15 = SizeForLineHeight(15), at17 = SizeForLineHeight(17);
    ASSERT_NE(at13, 0);
    ASSERT_NE(at15, 0);
    ASSERT_NE(at17, 0);

    // Without Create there is no window, and the height is 0 even though the panel has an entry.
    GroupPanel windowless;
    windowless.AddEntry("Kabine", 1);
    EXPECT_EQ(GetGroupPanelHeight(windowless), 0);

    struct Case {
        const char* name;
        int fontSize;
        std::vector<const char*> entries;
        bool collapsed;
        int height;
    };
    // An entry takes its text height plus 6, but at least 22: 13 gives 19 and is raised to 22, 15
    // gives 21 and is raised too, 17 gives 23. An open panel adds 36 to the sum of its entries, so
    // two entries of 22 make 80.
    const Case cases[] = {
        {"two one-line entries of height 13", at13, {"Kabine", "Sonnenbank"}, false, 22 + 22 + 36},
        {"an entry of height 15 takes 22", at15, {"Kabine"}, false, 22 + 36},
        {"an entry of height 17 takes 23", at17, {"Kabine"}, false, 23 + 36},
        {"collapsed, whatever its entries", at17, {"Kabine", "Sonnenbank", "Zapfhahn"}, true, 24},
        {"no entries", at13, {}, false, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupPanel panel;
        panel.m_fontSize = c.fontSize;
        panel.m_collapsed = c.collapsed;
        for (const char* entry : c.entries) panel.AddEntry(entry, 1);
        ASSERT_TRUE(panel.Create(&list, RECT{0, 0, 180, 40}, 1700));
        EXPECT_EQ(GetGroupPanelHeight(panel), c.height);
        panel.DestroyWindow();
    }
}

TEST_F(GroupListTest, EntriesWrapToThePanelsWidthAndAreMeasuredAgainOnlyWhenAsked)
{
    MakeList();
    const int at13 = SizeForLineHeight(13);
    GroupPanel panel;
    panel.m_fontSize = at13;
    panel.AddEntry("Kabine", 1);
    panel.AddEntry("Sonnenbank Zapfhahn", 2);
    // From left + 35 to right - 5: room for either word, not for both.
    CClientDC dc(nullptr);
    CXFont font;
    font.CreatePointFontForLanguage(at13, GetDefaultFontFace(), &dc);
    CFont* old = dc.SelectObject(&font);
    const int words = dc.GetTextExtent("Sonnenbank Zapfhahn").cx;
    const CSize x = dc.GetTextExtent("X");
    dc.SelectObject(old);
    // The text room is the width less 35 and 5, which leaves ten pixels less than both words need
    // on one line.
    ASSERT_TRUE(panel.Create(&list, RECT{0, 0, 35 + 5 + words - 10, 40}, 1700));

    // The first entry is one line, 13 + 6 raised to 22; the second wraps to two, 26 + 6 = 32. With
    // the 36 that makes 90, the figure used further down.
    EXPECT_EQ(GetGroupPanelHeight(panel), 22 + (2 * 13 + 6) + 36);
    EXPECT_EQ(panel.m_entryHeights, (std::vector<int>{22, 32}));
    EXPECT_EQ(panel.m_measureSize, x);
    EXPECT_FALSE(panel.m_recalc);

    // The text is changed directly in the vector, past any method of the panel, so the stored
    // entry heights still belong to the old text.
    panel.m_entryTexts[0] = "Kabine Kabine Kabine";
    EXPECT_EQ(GetGroupPanelHeight(panel), 90) << "kept until the re-measure flag is set";
    panel.m_recalc = TRUE;
    // Three words no longer fit on one line, but how many lines they take depends on the font's
    // widths, so the check is for growth alone.
    EXPECT_GT(GetGroupPanelHeight(panel), 90);
}

TEST_F(GroupListTest, PanelsStandInSlotOrderWithMarginsAndGaps)
{
    MakeList();
    GroupPanel& first = AddPanel(0, {"Kabine", "Sonnenbank"});
    list.SetPanel(1, nullptr);  // an empty slot adds nothing
    GroupPanel& third = AddPanel(2, {"Zapfhahn"}, true);
    Pump();
    const int h = GetGroupPanelHeight(first);
    // The first gap is scaled twice; at 96 DPI every scaled size is as it is.
    EXPECT_EQ(PlaceOf(first), CRect(10, 10, 190, 10 + h));
    EXPECT_EQ(list.m_panelRects[0], PlaceOf(first));
    EXPECT_TRUE(list.m_panelRects[1].IsRectEmpty());
    // The second visible panel starts one gap of 10 below the first, as if slot 1 were not there,
    // and has the collapsed height of 24.
    EXPECT_EQ(PlaceOf(third), CRect(10, 10 + h + 10, 190, 10 + h + 10 + 24));
    EXPECT_EQ(list.m_scrollMax, 0);
    EXPECT_FALSE(list.m_layoutNeeded);
    EXPECT_FALSE(list.GetStyle() & WS_VSCROLL) << "nothing to scroll";
}

class GroupListScrollTest : public GroupListTest {
protected:
    // Six open panels in a list of 200 pixels: the stack is taller than the list.
    void MakeTall()
    {
        MakeList();
        for (int slot = 0; slot < 6; ++slot) AddPanel(slot, {"Kabine", "Sonnenbank", "Zapfhahn"});
        Pump();
    }
};

TEST_F(GroupListScrollTest, TheStackScrollsWithinZeroAndItsMaximum)
{
    MakeTall();
    ASSERT_TRUE(list.GetStyle() & WS_VSCROLL);
    CRect client;
    list.GetClientRect(&client);
    const int bottom = list.m_panelRects[5].bottom;
    // The panel rectangles move with scrolling, so this sum holds at position 0. A stack ending at
    // 700 in a client area 200 high would give 700 + 10 - 200 = 510.
    EXPECT_EQ(list.m_scrollMax, bottom + 10 - client.bottom);
    const int max = list.m_scrollMax;
    // The table scrolls to fixed positions up to 30, which must lie inside the range or they would
    // be cut.
    ASSERT_GT(max, 30);
    EXPECT_EQ(PlaceOf(*panels[0]).right, client.right - 10) << "laid out again beside the scroll bar";

    struct Case {
        const char* name;
        int from;
        UINT message;
        int code;  // scroll code, or the wheel's delta
        int to;
    };
    // A line is 10 pixels: 25 goes up to 15, while 7 would reach -3 and is cut to 0. From three
    // pixels before the end, a step down stops at the maximum.
    const Case cases[] = {
        {"line up from 7", 7, WM_VSCROLL, SB_LINEUP, 0},
        {"page up from 7", 7, WM_VSCROLL, SB_PAGEUP, 0},
        {"wheel up from 7", 7, WM_MOUSEWHEEL, 120, 0},
        {"line up from 25", 25, WM_VSCROLL, SB_LINEUP, 15},
        {"line down", 0, WM_VSCROLL, SB_LINEDOWN, 10},
        {"line down near the end", max - 3, WM_VSCROLL, SB_LINEDOWN, max},
        {"page down near the end", max - 3, WM_VSCROLL, SB_PAGEDOWN, max},
        {"wheel down near the end", max - 3, WM_MOUSEWHEEL, -120, max},
        {"thumb tracking", 0, WM_VSCROLL, SB_THUMBTRACK, 25},
        {"the final thumb position", 0, WM_VSCROLL, SB_THUMBPOSITION, 30},
        {"other codes keep it", 12, WM_VSCROLL, SB_ENDSCROLL, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.ScrollTo(c.from);
        const int firstTop = PlaceOf(*panels[0]).top;
        // The wheel's delta is a signed value in the high word, so -120 is narrowed to 16 bits
        // first. For the scroll bar the high word carries the target position, which the two thumb
        // codes take over.
        const WPARAM wParam = c.message == WM_MOUSEWHEEL
                                  ? MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(c.code)))
                                  : MAKEWPARAM(c.code, c.to);
        list.SendMessage(c.message, wParam, 0);
        Pump();
        EXPECT_EQ(list.m_scrollPos, c.to);
        EXPECT_EQ(list.GetScrollPos(SB_VERT), c.to);
        // Panels move against the position: from 25 to 15 the first one comes down by 10.
        EXPECT_EQ(PlaceOf(*panels[0]).top, firstTop - (c.to - c.from)) << "the panels move with it";
        EXPECT_EQ(list.m_panelRects[3], PlaceOf(*panels[3]));
    }
}

TEST_F(GroupListScrollTest, ClosingAPanelAtTheEndLaysTheStackOutAtTheCutPosition)
{
    MakeTall();
    list.ScrollTo(list.m_scrollMax);
    const int max = list.m_scrollMax;
    list.SendMessage(CNewGroupList::WM_TOGGLE_PANEL, 5);
    list.SendMessage(CNewGroupList::WM_TOGGLE_PANEL, 4);
    Pump();
    // The maximum must really have shrunk; otherwise the old position would still be valid and the
    // checks below would prove nothing about cutting it.
    ASSERT_LT(list.m_scrollMax, max);
    EXPECT_EQ(list.m_scrollPos, list.m_scrollMax);
    EXPECT_EQ(PlaceOf(*panels[0]).top, 10 - list.m_scrollPos);
    CRect client;
    list.GetClientRect(&client);
    EXPECT_EQ(PlaceOf(*panels[5]).bottom + 10, client.bottom) << "the stack's end at the list's end";
}

TEST_F(GroupListTest, AHeaderClickOpensOrClosesItsPanelAndAnEntryClickIsRelayed)
{
    MakeList();
    GroupPanel& first = AddPanel(0, {"Kabine", "Sonnenbank"});
    GroupPanel& second = AddPanel(1, {"Zapfhahn"});
    Pump();
    const int open = PlaceOf(first).Height();

    host.Click(OnScreen(first, 40, 10));
    Pump();
    EXPECT_TRUE(first.m_collapsed);
    EXPECT_EQ(PlaceOf(first).Height(), 24);
    EXPECT_EQ(PlaceOf(second).top, 10 + 24 + 10) << "the next panel moves up";
    EXPECT_TRUE(Posted().empty());
    host.Click(OnScreen(first, 40, 10));
    Pump();
    EXPECT_FALSE(first.m_collapsed);
    EXPECT_EQ(PlaceOf(first).Height(), open);

    // The middle of the second entry: past the top of the entries, the whole first entry and half
    // of the second. With heights of 22 and 22 that is 33 pixels below kEntriesTop.
    const int secondEntry = GroupPanel::kEntriesTop + first.m_entryHeights[0] + first.m_entryHeights[1] / 2;
    host.Click(OnScreen(first, 60, secondEntry));
    Pump();
    EXPECT_EQ(Posted(), (std::vector<WPARAM>{2}));
    // With this switched off, a click on an entry posts the list's id in place of the entry's
    // command. The recorder is not emptied, so the 2 from before stays in front.
    list.m_postEntryCommands = FALSE;
    host.Click(OnScreen(second, 60, GroupPanel::kEntriesTop + 5));
    Pump();
    EXPECT_EQ(Posted(), (std::vector<WPARAM>{2, kListId})) << "the list's own id";
}

TEST_F(GroupListTest, MessagesForPanelsAndEntriesThatDoNotExistAreIgnored)
{
    MakeList();
    GroupPanel& first = AddPanel(0, {"Kabine", "Sonnenbank"});
    // Setting a null panel still raises the count to 2. Slot 1 is therefore inside the count but
    // empty, and slot 2 is the first one beyond it.
    list.SetPanel(1, nullptr);
    Pump();
    struct Case {
        const char* name;
        UINT message;
        WPARAM slot;
        LPARAM entry;
    };
    const Case cases[] = {
        {"toggle beyond the count", CNewGroupList::WM_TOGGLE_PANEL, 2, 0},
        {"toggle an empty slot", CNewGroupList::WM_TOGGLE_PANEL, 1, 0},
        {"toggle far beyond the slots", CNewGroupList::WM_TOGGLE_PANEL, 5000, 0},
        {"entry of a slot beyond the count", CNewGroupList::WM_PANEL_ENTRY, 2, 0},
        {"entry of an empty slot", CNewGroupList::WM_PANEL_ENTRY, 1, 0},
        {"entry -1", CNewGroupList::WM_PANEL_ENTRY, 0, -1},
        {"entry beyond the panel's", CNewGroupList::WM_PANEL_ENTRY, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.SendMessage(c.message, c.slot, c.entry), 0);
        Pump();
        EXPECT_FALSE(first.m_collapsed);
        EXPECT_TRUE(Posted().empty());
    }
    // kMaxPanels is one past the last slot; the call is refused and the count stays as it was.
    EXPECT_FALSE(list.SetPanel(CNewGroupList::kMaxPanels, &first));
    EXPECT_EQ(list.m_panelCount, 2);
}

} // namespace
