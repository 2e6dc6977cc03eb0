// The list control base on the off-screen host, driven as staff drive it: a header click sorts by
// the column's comparison kind, the columns fit the window until a divider is dragged, selection
// changes and keys reach the parent, a transparent child gets the list painted under it without
// a refit, and a right click opens the context menu for its owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/translation/RegionalSettings.h"
#include "platform/gui/WinMenus.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/lists/MarkupListSupport.h"
#include "ui/lists/CColumnWnd.h"
#include "ui/lists/CNewListCtrl3.h"
#include "ui/menus/CMetroMenu.h"
#include "ui/theme/ParentBackground.h"
#include "ui/theme/UniTables.h"

namespace {

using uitest::Posted;

// Drives real list windows through clicks, drags, keys and sent messages, then reads the outcome
// back from the list, its column strip and the messages its parent received. Columns have to exist
// before their settings, because SetColumnCount makes the per-column vectors the tests index; a
// strip likewise has to be attached before the count is set to learn of it. Where the list posts
// work to itself, as for a refit after a size change, host.Pump() has to run before the result is
// read. Taken() is called with its result dropped before an action, so that messages from the
// set-up do not count.
class NewListCtrl2Test : public uitest::MarkupListTest {
protected:
    // The date format index is set outside any object and would carry over from one test to the
    // next, so it is put to 0 on both sides. The date cells below are written day first: 04.03
    // sorts before 05.03, and both before 01.12.
    NewListCtrl2Test() { SetDateFormatIndex(0); }
    ~NewListCtrl2Test() override { SetDateFormatIndex(0); }

    // A click on the caption of a column.
    void ClickCaption(CNewListCtrl2& list, int column)
    {
        CHeaderCtrl* header = list.GetHeaderCtrl();
        // A failed ASSERT leaves only this helper; the calling test goes on and then fails on the
        // order it reads.
        ASSERT_NE(header, nullptr);
        RECT caption{};
        header->GetItemRect(column, &caption);
        POINT p{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
        // GetItemRect answers in the header's own client coordinates, while the host takes screen
        // points.
        header->ClientToScreen(&p);
        host.Click(p);
    }
    // A divider dragged by the mouse from its place by dx.
    void DragDivider(CNewListCtrl2& list, int column, int dx)
    {
        CHeaderCtrl* header = list.GetHeaderCtrl();
        RECT caption{};
        header->GetItemRect(column, &caption);
        // The right edge of the caption is where the header takes hold of a divider; a press in
        // the middle of the caption would be a click that sorts.
        POINT p{caption.right, (caption.top + caption.bottom) / 2};
        header->ClientToScreen(&p);
        host.MouseDown(p);
        // The release repeats the point of the move, so the width changes by exactly dx.
        host.MoveMouse(POINT{p.x + dx, p.y});
        host.MouseUp(POINT{p.x + dx, p.y});
    }
    static std::vector<int> Widths(CListCtrl& list, int count)
    {
        std::vector<int> widths;
        for (int i = 0; i < count; ++i) widths.push_back(list.GetColumnWidth(i));
        return widths;
    }
};

TEST_F(NewListCtrl2Test, AHeaderClickSortsByTheColumnsKind)
{
    // One cell per row in a single column: the order put in, the order after the first click and,
    // where it differs, the order after the second.
    struct Case {
        const char* name;
        int kind;
        bool stableTies;
        std::vector<const char*> cells;
        std::vector<const char*> sorted;
        std::vector<const char*> again = {};  // after a second click, when not the same
    };
    // Equal cells show how ties work. With stable ties a descending kind puts the later row first,
    // so 1.200 and 1,200, both 1200, change places on each click; without them they stay where
    // they are. Kinds outside 0 to 11 compare all cells equal, which leaves the rows as inserted.
    // In the text case the umlaut counts as "Ae", so "adler" comes before it, d being less than e.
    const Case cases[] = {
        {"descending numbers: both forms of 1200 equal, the later row first", 5, true,
         {"1.200", "1,200", "900"}, {"1,200", "1.200", "900"}, {"1.200", "1,200", "900"}},
        {"without stable ties equal rows stay", 5, false, {"1.200", "1,200", "900"}, {"1.200", "1,200", "900"}},
        {"ascending numbers, the earlier row first", 1, true, {"1,200", "900", "1.200", "x"}, {"x", "900", "1,200", "1.200"}},
        {"date and time: the empty cell last", 9, true, {"", "01.02.2023 10:00"}, {"01.02.2023 10:00", ""}},
        {"date and time descending: the empty cell first", 10, true, {"01.02.2023 10:00", ""}, {"", "01.02.2023 10:00"}},
        {"date and time by date, then time", 9, true,
         {"02.02.2023 09:00", "01.02.2023 11:00", "01.02.2023 10:00"},
         {"01.02.2023 10:00", "01.02.2023 11:00", "02.02.2023 09:00"}},
        {"a date without time equals any text", 9, true, {"x", "01.02.2023", "a"}, {"x", "01.02.2023", "a"}},
        {"text: accents spelt out, case ignored", 0, true, {"Zeder", "\xC4pfel", "adler"}, {"adler", "\xC4pfel", "Zeder"}},
        {"dates, an unreadable one smallest", 2, true, {"05.03.2021", "kein", "01.01.2020"}, {"kein", "01.01.2020", "05.03.2021"}},
        {"dates descending, ties reversed", 6, true, {"01.01.2020", "05.03.2021", "01.01.2020"},
         {"05.03.2021", "01.01.2020", "01.01.2020"}},
        {"times: none before all", 3, true, {"10:30", "9:15", ""}, {"", "9:15", "10:30"}},
        {"times descending", 11, true, {"9:15", "", "10:30"}, {"10:30", "9:15", ""}},
        {"birthdays ignore the year", 4, true, {"05.03.1990", "01.12.1950", "04.03.2001"},
         {"04.03.2001", "05.03.1990", "01.12.1950"}},
        {"trailing numbers, equal ones by bytes", 7, true, {"raum 3", "Raum 12", "Raum 3"}, {"Raum 3", "raum 3", "Raum 12"}},
        {"trailing numbers descending, the texts still ascending", 8, true, {"raum 3", "Raum 3", "Raum 12"},
         {"Raum 12", "Raum 3", "raum 3"}},
        {"a kind past 11 finds all equal", 12, true, {"b", "c", "a"}, {"b", "c", "a"}},
        {"a negative kind finds all equal", -1, true, {"b", "c", "a"}, {"b", "c", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh list, since a click reorders the rows and the second click starts
        // from the result of the first.
        CNewListCtrl2 list;
        Make(list, RECT{10, 10, 310, 210}, 0);
        // This comes before the kind is set: it sizes m_compareKinds and resets its entries to 0.
        list.SetColumnCount(1);
        list.SetColumnWidth(0, 200);
        list.m_compareKinds[0] = c.kind;
        list.m_stableTies = c.stableTies;
        // Rows go in at index i, so the cells' order in the case is the row order on which ties
        // depend.
        for (size_t i = 0; i < c.cells.size(); ++i) list.InsertItem(static_cast<int>(i), c.cells[i]);
        ClickCaption(list, 0);
        EXPECT_EQ(Column(list, 0), std::vector<CString>(c.sorted.begin(), c.sorted.end()));
        // The second click does not turn the direction round; what may change is the order among
        // ties, and only cases with an order in "again" expect that.
        ClickCaption(list, 0);
        const auto& again = c.again.empty() ? c.sorted : c.again;
        EXPECT_EQ(Column(list, 0), std::vector<CString>(again.begin(), again.end())) << "the kind keeps its direction";
        // The window goes before the next case puts its list in the same place.
        list.DestroyWindow();
    }
}

TEST_F(NewListCtrl2Test, TheSortReadsTheClickedColumnAndAMarkupListsBareTexts)
{
    CNewListCtrl3 list;
    Make(list, RECT{10, 10, 310, 210});
    // Only column 1 gets the number kind, and column 0 is read back to show which row went where.
    // The bare numbers are 9, 10 and 11, hence b, a, c; compared as text, 10 and 11 would come
    // before 9.
    Fill(list, 100, {{"a", "<red>10"}, {"b", "<b>9"}, {"c", "<tab>11"}});
    list.m_compareKinds[1] = 1;
    ClickCaption(list, 1);
    EXPECT_EQ(list.m_sortColumn, 1);
    EXPECT_EQ(Column(list, 0), (std::vector<CString>{"b", "a", "c"}));

    CNewListCtrl2 unmanaged;  // its columns made by the owner: texts ignoring case
    ::CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 320, 10, 200, 200, parent.m_hWnd,
                     reinterpret_cast<HMENU>(1302), nullptr, nullptr);
    // The raw list view is found by its id, so 1302 has to match the one given to CreateWindowEx.
    // SetColumnCount is not called on this list, so the test gives its column no kind.
    ASSERT_TRUE(unmanaged.SubclassDlgItem(1302, &parent));
    unmanaged.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    for (const char* text : {"b", "C", "A"}) unmanaged.InsertItem(unmanaged.GetItemCount(), text);
    ClickCaption(unmanaged, 0);
    // A comparison by bytes would put the capitals first: A, C, b.
    EXPECT_EQ(Column(unmanaged, 0), (std::vector<CString>{"A", "b", "C"}));
}

TEST_F(NewListCtrl2Test, TheColumnsFitTheWindowInStepWithTheStrip)
{
    struct Case {
        const char* name;
        std::vector<int> base;
        int stretch;
        int width;
        std::vector<int> widths;
    };
    // 17 pixels are kept back for the scroll bar. Of 400 that leaves 383: scaled, 100 * 383 / 300
    // gives 127; stretched, 383 - 200 - 2 gives 181. With a width of 17 nothing would be left, so
    // all 17 are shared out: 4 * 17 / 10 is 6 and 6 * 17 / 10 is 10. In the last case 118 - 17 -
    // 100 - 2 is -1, which is held at 0.
    const Case cases[] = {
        {"scaled: 383 of 300 pixels, truncated", {100, 100, 100}, -1, 400, {127, 127, 127}},
        {"the stretch column takes the rest less two", {100, 100, 100}, 1, 400, {100, 181, 100}},
        {"too narrow: the base widths", {200, 150, 100}, -1, 400, {200, 150, 100}},
        {"no room for the scroll bar: none kept", {4, 6}, -1, 17, {6, 10}},
        {"a stretch column never below 0", {0, 100}, 0, 118, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNewListCtrl2 list;
        Make(list, RECT{10, 10, 470, 210}, 0);
        CColumnWnd strip;
        strip.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{10, 215, 470, 231}, &parent, 1303);
        // Attached before SetColumnCount, so that the strip receives the count as well.
        list.m_columnWnd = &strip;
        const int count = static_cast<int>(c.base.size());
        list.SetColumnCount(count);
        EXPECT_EQ(strip.m_columnCount, count);
        // SetColumnCount has already sized m_baseWidths, so these indices are in range.
        for (int i = 0; i < count; ++i) list.m_baseWidths[static_cast<size_t>(i)] = c.base[static_cast<size_t>(i)];
        list.m_stretchColumn = c.stretch;
        // An offset other than 0, to show that a fit also takes the strip back to its start.
        strip.m_scrollOffset = 30;
        // The width fitted is the argument, not the window's own width, which is 460 in each case.
        list.FitColumns(c.width, 100);
        EXPECT_EQ(Widths(list, count), c.widths);
        // Only the first count entries are compared, as the strip's array may be longer than the
        // columns in use.
        EXPECT_EQ(std::vector<int>(strip.m_widths.begin(), strip.m_widths.begin() + count), c.widths);
        EXPECT_EQ(strip.m_scrollOffset, 0);
        // The list goes first, while the strip it points to still exists.
        list.DestroyWindow();
        strip.DestroyWindow();
    }
}

TEST_F(NewListCtrl2Test, SetColumnCountRebuildsTheColumnsAndTheStripsCount)
{
    CNewListCtrl2 list;
    Make(list, RECT{10, 10, 310, 210}, 0);
    CColumnWnd strip;
    strip.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{10, 215, 310, 231}, &parent, 1303);
    list.m_columnWnd = &strip;
    list.SetColumnCount(3);
    // A kind and a caption are set so that the rebuild has something to clear; neither may survive
    // the smaller count.
    list.m_compareKinds[2] = 5;
    strip.SetColumnText(0, "Name");
    list.SetColumnCount(1);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 1);
    EXPECT_EQ(strip.m_columnCount, 1);
    EXPECT_EQ(strip.GetColumnText(0), "") << "the strip's captions start empty";
    EXPECT_EQ(list.m_compareKinds, std::vector<int>{0});
    EXPECT_EQ(list.m_baseWidths, std::vector<int>{0});
    // Growing after shrinking: the old columns have to be taken out before new ones are added, or
    // the header would count more than four.
    list.SetColumnCount(4);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 4);
    EXPECT_EQ(strip.m_columnCount, 4);
    LVCOLUMN column;
    // The mask names the fields GetColumn fills in; the rest of the structure stays unset and is
    // not read.
    column.mask = LVCF_FMT;
    ASSERT_TRUE(list.GetColumn(3, &column));
    // The format may carry other bits beside the alignment, so only the alignment bits are
    // compared.
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);

    strip.DestroyWindow();  // a strip that went is let go
    // The next rebuild notices that the strip's window no longer exists, clears the pointer and
    // still makes the list's own columns.
    list.SetColumnCount(2);
    EXPECT_EQ(list.m_columnWnd, nullptr);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
}

TEST_F(NewListCtrl2Test, TheSmallImagesComeFromABitmapStrip)
{
    CNewListCtrl2 list;
    Make(list, RECT{10, 10, 310, 210}, 0);
    list.ApplyListStyle();
    EXPECT_TRUE(list.GetStyle() & LVS_SHOWSELALWAYS);
    list.SetSmallImageBitmap(static_cast<UINT>(GetUniResourceId(3)));
    ASSERT_NE(list.m_smallImages.GetSafeHandle(), nullptr);
    // The list has to hand back the very object it owns, not merely a list with equal pictures.
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), &list.m_smallImages);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list.m_smallImages, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_GT(list.m_smallImages.GetImageCount(), 1);
    list.InsertItem(0, "a", 4);
    list.SetItem(0, 0, LVIF_IMAGE, nullptr, 4, 0, 0, 0);
    EXPECT_EQ(list.GetItemImage(0), 4);
    EXPECT_EQ(list.GetSubItemImage(0, 7), -1) << "no such column";

    // An id of 0 takes the images away. The view is asked by message as well, since it keeps a
    // handle of its own that could outlive the member.
    list.SetSmallImageBitmap(0);
    EXPECT_EQ(list.m_smallImages.GetSafeHandle(), nullptr);
    EXPECT_EQ(list.SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL), 0);
    // Images are loaded again so that the failed load after it has something to drop: an unknown
    // id ends like 0 and does not keep the previous pictures.
    list.SetSmallImageBitmap(static_cast<UINT>(GetUniResourceId(3)));
    list.SetSmallImageBitmap(59999);  // no such bitmap
    EXPECT_EQ(list.m_smallImages.GetSafeHandle(), nullptr);
    EXPECT_EQ(list.SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL), 0) << "the view keeps no images that went";
}

TEST_F(NewListCtrl2Test, TheWheelScrollsOnlyWhileThePointerIsOverTheList)
{
    CNewListCtrl2 list;
    Make(list, RECT{10, 10, 310, 210}, 0);
    list.SetColumnCount(1);
    // Sixty rows are more than a window 200 pixels high can show, so there is something to scroll.
    for (int row = 0; row < 60; ++row) list.InsertItem(row, "Zeile");
    const auto wheel = [&](POINT screen) {
        // A wheel message carries its distance in the high word of wParam and the pointer in
        // screen coordinates in lParam. One negative notch scrolls towards the end.
        list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(screen.x, screen.y));
    };
    // The message goes straight to the list both times, so it is the list itself that compares the
    // point with its window; y 240 is past its height of 200.
    wheel(OnScreen(list, 50, 240));
    EXPECT_EQ(list.GetTopIndex(), 0) << "below the list";
    wheel(OnScreen(list, 50, 100));
    EXPECT_GT(list.GetTopIndex(), 0);
}

TEST_F(NewListCtrl2Test, ASizeChangeRefitsUntilADividerIsDragged)
{
    CNewListCtrl2 list;
    Make(list, RECT{10, 10, 310, 210}, 0);
    list.SetColumnCount(2);
    list.m_baseWidths = {100, 100};
    list.SetWindowPos(nullptr, 0, 0, 417, 200, SWP_NOMOVE | SWP_NOZORDER);
    // The size change only posts the refit; without the pump the old widths would still be in
    // place.
    host.Pump();
    CRect client;
    list.GetClientRect(&client);
    // Taken from the client area, so that a border does not upset the sum. Two equal base widths
    // then get half each.
    const int available = client.Width() - 17;
    EXPECT_EQ(Widths(list, 2), (std::vector<int>{available / 2, available / 2})) << "the refit it posted itself";

    DragDivider(list, 0, 30);
    const std::vector<int> dragged = Widths(list, 2);
    EXPECT_TRUE(list.m_userSized);
    // Only the dragged column grows by the 30 pixels.
    EXPECT_EQ(dragged[0], available / 2 + 30);
    list.SetWindowPos(nullptr, 0, 0, 617, 200, SWP_NOMOVE | SWP_NOZORDER);
    host.Pump();
    // After the drag both ways to a refit have to leave the widths alone: the one posted by the
    // size change and this direct call.
    list.FitColumns(600, 200);
    EXPECT_EQ(Widths(list, 2), dragged) << "the user's widths stay";
}

TEST_F(NewListCtrl2Test, ATransparentChildGetsTheListPaintedUnderItAndNoRefit)
{
    constexpr COLORREF kListBackground = 0x30A0F0, kSelected = 0x802000;
    CNewListCtrl3 list;
    list.m_background = kListBackground;
    list.m_selectionColor = kSelected;
    Make(list, RECT{10, 10, 310, 210});
    Fill(list, 120, {{"eins", "zwei"}});
    // Base widths unlike the present 120 pixels, so that an unwanted refit would show at once in
    // the widths.
    list.m_baseWidths = {100, 100};
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    CRect row;
    list.GetItemRect(0, &row, LVIR_BOUNDS);
    // A control without a background of its own over the selected row.
    const RECT spot{200, row.top, 260, row.bottom};
    guitest::ProbeWnd child;
    // The child says its background is erased without painting any, then asks its parent for it
    // while painting. Returning false leaves every other message to the default handling.
    child.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message == WM_ERASEBKGND) result = 1;
        else if (message == WM_PAINT) {
            CPaintDC dc(&child);
            PaintParentBackground(&child);
        } else {
            return false;
        }
        return true;
    };
    child.CreateChild(&list, spot, 1304);
    list.Invalidate();
    host.Pump();
    // The row covers x 0 to 240 and the child starts at 200, so both points lie in the selected
    // row. Under the child the list paints only its background, not the selection band.
    EXPECT_EQ(uitest::ClientPixel(list, 190, row.top + 2), kSelected) << "the row beside the child";
    EXPECT_EQ(uitest::ClientPixel(list, 230, row.top + 2), kListBackground) << "under the child";
    EXPECT_EQ(Widths(list, 2), (std::vector<int>{120, 120})) << "the child's message is no refit";

    // A real refit carries the width in wParam and the height in lParam: 217 less 17 gives 100 for
    // each column, 417 less 17 gives 200.
    EXPECT_EQ(list.SendMessage(WM_LIST_REFIT, 217, 100), 0);
    EXPECT_EQ(Widths(list, 2), (std::vector<int>{100, 100}));
    EXPECT_EQ(list.SendMessage(WM_LIST_REFIT, 417, 100), 0);
    EXPECT_EQ(Widths(list, 2), (std::vector<int>{200, 200}));
}

TEST_F(NewListCtrl2Test, SelectionChangesAreToldToTheParent)
{
    CNewListCtrl2 list;
    Make(list, RECT{10, 10, 310, 210}, LVS_SINGLESEL);
    Fill(list, 150, {{"a"}, {"b"}, {"c"}});
    Taken();
    CRect second;
    // The click is placed from the row's rectangle, so the test does not depend on the row height.
    list.GetItemRect(1, &second, LVIR_BOUNDS);
    host.Click(OnScreen(list, 20, second.top + 3));
    const std::vector<Posted> selected = Taken();
    const Posted rowSelected{CNewListCtrl2::kSelectionMessage, 1, kListId};
    // Other messages may come with the click, so the two expected ones are searched for and then
    // compared by position.
    EXPECT_NE(std::find(selected.begin(), selected.end(), rowSelected), selected.end());
    EXPECT_NE(std::find(selected.begin(), selected.end(), Posted{CNewListCtrl2::kStateMessage, 1, kListId}), selected.end());
    EXPECT_LT(std::find(selected.begin(), selected.end(), rowSelected),
              std::find(selected.begin(), selected.end(), Posted{CNewListCtrl2::kStateMessage, 1, kListId}))
        << "the selection first";

    host.Click(OnScreen(list, 20, 190));  // beside the rows
    // Here the whole record has to match. The selection message says -1 for no row, while the
    // state message still names row 1, the one that lost its selection.
    EXPECT_EQ(Taken(), (std::vector<Posted>{{CNewListCtrl2::kSelectionMessage, static_cast<WPARAM>(-1), kListId},
                                            {CNewListCtrl2::kStateMessage, 1, kListId}}));
}

TEST_F(NewListCtrl2Test, KeysBecomeCommandsOfTheParent)
{
    // Four commands have a field of their own in the list; the refresh command goes through the
    // key table.
    constexpr UINT kDelete = 4101, kReturn = 4102, kCopy = 4103, kPaste = 4104, kRefresh = 4105;
    CNewListCtrl2 list;
    Make(list, RECT{10, 10, 310, 210});
    Fill(list, 150, {{"a"}, {"b"}});
    list.m_deleteCommand = kDelete;
    list.m_returnCommand = kReturn;
    list.m_copyCommand = kCopy;
    list.m_pasteCommand = kPaste;
    list.m_keyTable.Set(VK_F5, kRefresh);
    list.SetFocus();
    Taken();
    struct Case {
        const char* name;
        std::vector<UINT> held;
        UINT key;
        UINT command;  // 0: none posted
    };
    // With Ctrl held only the copy and paste keys count: F5 is in the table, yet Ctrl+F5 posts
    // nothing.
    const Case cases[] = {
        {"Delete", {}, VK_DELETE, kDelete},
        {"Return", {}, VK_RETURN, kReturn},
        {"Ctrl+C", {VK_CONTROL}, 'C', kCopy},
        {"Ctrl+Insert", {VK_CONTROL}, VK_INSERT, kCopy},
        {"Ctrl+V", {VK_CONTROL}, 'V', kPaste},
        {"Shift+Insert", {VK_SHIFT}, VK_INSERT, kPaste},
        {"Ctrl+X is left to the list", {VK_CONTROL}, 'X', 0},
        {"Ctrl with a key of the table", {VK_CONTROL}, VK_F5, 0},
        {"a key of the table", {}, VK_F5, kRefresh},
        {"a key without command", {}, VK_F6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressKey(c.key, c.held);
        std::vector<Posted> commands;
        // Moving keys may also post selection messages, so only commands are compared. Their
        // lParam is 0, with no control named as the sender.
        for (const Posted& p : Taken())
            if (p.message == WM_COMMAND) commands.push_back(p);
        if (c.command) EXPECT_EQ(commands, (std::vector<Posted>{{WM_COMMAND, c.command, 0}}));
        else EXPECT_TRUE(commands.empty());
    }
    // A command of 0 switches the key off. Here nothing at all may be posted, not just no command.
    list.m_deleteCommand = 0;
    PressKey(VK_DELETE);
    EXPECT_TRUE(Taken().empty()) << "no delete command: nothing posted";
}

TEST_F(NewListCtrl2Test, ARightClickOpensTheMenusFirstPopupForItsOwner)
{
    constexpr UINT kMenu = 61150;  // its first pop-up: 33001, a separator, 53256
    for (int style : {UNI_STYLE_CLASSIC, UNI_STYLE_TOUCH}) {
        SCOPED_TRACE(style);
        SetUniOption(UNI_OPTION_STYLE, style);
        guitest::MenuStepWindow<guitest::ProbeWnd> owner;
        owner.CreateTop(RECT{0, 0, 20, 20});
        CNewListCtrl2 list;
        Make(list, RECT{10, 10, 310, 210});
        Fill(list, 150, {{"a"}, {"b"}, {"c"}});
        list.m_menuId = kMenu;
        list.m_menuOwner = &owner;
        bool metro = false;
        int fontSize = 0;
        // Runs while the open menu waits for input, the only time GetActiveMetroMenu() can be
        // asked about it. Down moves to the first entry and Return picks it, which closes the menu
        // and lets the click return.
        owner.whileMenuWaits = [&] {
            metro = GetActiveMetroMenu() != nullptr;
            if (metro) fontSize = GetActiveMetroMenu()->m_fontSize;
            guitest::TapKey(VK_DOWN);
            guitest::TapKey(VK_RETURN);
        };
        CRect third;
        list.GetItemRect(2, &third, LVIR_BOUNDS);
        host.Click(OnScreen(list, 30, third.top + 3), platform::gui::MouseButton::Right);
        // Lets a command still waiting in the queue reach the owner before its record is read.
        host.Pump();
        EXPECT_EQ(owner.commands, std::vector<UINT>{33001});
        // The right click also moves the selection mark to the row under the pointer.
        EXPECT_EQ(list.GetSelectionMark(), 2);
        EXPECT_EQ(metro, style != UNI_STYLE_CLASSIC) << "the touch style's menu is the framework's";
        if (metro) EXPECT_EQ(fontSize, 90);
        EXPECT_EQ(GetActiveMetroMenu(), nullptr);

        bool opened = false;
        // Neither 0 nor an unknown id may open anything; the hook sends no keys, it only notes
        // that a menu was waiting.
        for (UINT id : {0u, 59999u}) {
            list.m_menuId = id;
            owner.whileMenuWaits = [&] { opened = true; };
            host.Click(OnScreen(list, 30, third.top + 3), platform::gui::MouseButton::Right);
            EXPECT_FALSE(opened) << "no menu " << id;
        }
        list.DestroyWindow();
    }
}

} // namespace
