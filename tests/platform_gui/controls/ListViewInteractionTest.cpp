// The list view as it is used: owner data (cells asked for the rows on screen only, the
// type-ahead search), selection by mouse and keys with its LVN_ITEMCHANGED notifications,
// scrolling by rows, pixels, the wheel and the thumb, sorting, redrawing, and input outside the
// rows. list-view-scrolled.png in the build folder shows a scrolled owner-data list.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/platform_gui/ControlTestSupport.h"
#include "platform/gui/controls/CListCtrl.h"

using namespace guitest;

namespace {

// The tests build a real list inside a probe parent window, drive it with injected input and
// window messages, and compare what it reports and shows with exact expected values. The parent's
// message hook is the listening side: it records notifications in the fixture's vectors and
// answers owner-data requests from the fixture's settings, so those settings must stand before the
// list asks. The list subclass records scrolling, drawing and right clicks. Most input is queued,
// so a test pumps messages before it looks, and clears a record before the step it wants to
// measure.
constexpr UINT kListId = 4300;
constexpr UINT kDeleteCommand = 4301;
constexpr UINT kReleaseButton = WM_APP + 7;  // to the parent: let go of the left button
// The two states a plain click gives a row together; the expected notifications below are written
// in terms of this pair.
constexpr UINT SF = LVIS_SELECTED | LVIS_FOCUSED;
constexpr ULONGLONG kTypeAheadMs = 1000;  // WinControls.h: letters within this time make one prefix

// One entry for each vertical scroll request that reached the subclass. Equal top rows mean the
// request moved nothing, as with SB_ENDSCROLL or a scroll at either end.
struct Scrolled {
    UINT code;
    int topBefore, topAfter;  // around the list's own handling
    bool buttonDown;
};

// A list view subclassed as the framework's lists are: its keys, its vertical scrolling and
// its right clicks reach it before the list handles them.
class InteractiveList : public CListCtrl {
public:
    std::vector<Scrolled> scrolled;
    // Row indexes in the order they were painted, repeats included. It fills only in lists made
    // with LVS_OWNERDRAWFIXED, because DrawItem is not called for others.
    std::vector<int> drawnRows;
    // Screen coordinates, read while the notification is being handled.
    std::vector<POINT> rightClickCursor;
    bool repaintWhileDragging = false;
    bool eatEnd = false;

    // Returning TRUE ends the message here, so the list's own key handling never runs for it.
    // Delete becomes a command posted to the parent, which arrives only when the queue is next
    // pumped.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE) {
            GetParent()->PostMessage(WM_COMMAND, kDeleteCommand, 0);
            return TRUE;
        }
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_END && eatEnd) return TRUE;
        return CListCtrl::PreTranslateMessage(msg);
    }
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        drawnRows.push_back(static_cast<int>(item->itemID));
        // Fills the row with the window colour and draws no text; the owner-drawn tests look at
        // which rows were drawn, not at their content.
        FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_WINDOW));
    }

protected:
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar)
    {
        // Must be read before the base class call, since that call moves the rows; the second
        // reading comes after it, and the pair shows who acted first.
        const int before = GetTopIndex();
        CListCtrl::OnVScroll(code, pos, bar);
        // GetKeyState sets the high bit for a key that is down, which makes the SHORT negative.
        // The state belongs to the message being handled, so it tells a drag from a request sent
        // by SendMessage.
        const bool down = GetKeyState(VK_LBUTTON) < 0;
        scrolled.push_back(Scrolled{code, before, GetTopIndex(), down});
        // As the framework's lists do: the rows follow the thumb while it is dragged.
        if (repaintWhileDragging && down) {
            Invalidate();
            // Invalidate alone would leave the painting to a later WM_PAINT. UpdateWindow paints
            // before the handler returns, so the new rows are drawn while the button is still
            // held.
            UpdateWindow();
        }
    }
    void OnRightClick(NMHDR*, LRESULT* result)
    {
        POINT p{};
        GetCursorPos(&p);
        rightClickCursor.push_back(p);
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Both entries are needed for the records to fill: the handlers are ordinary methods, not
// overrides, and are reached through this map. The reflected entry brings a notification meant for
// the parent back to the list.
BEGIN_MESSAGE_MAP(InteractiveList, CListCtrl)
    ON_WM_VSCROLL()
    ON_NOTIFY_REFLECT(NM_RCLICK, &InteractiveList::OnRightClick)
END_MESSAGE_MAP()

struct Change {
    // -1 stands for all rows at once, as owner-data lists tell it.
    int item;
    UINT oldState, newState;
    bool operator==(const Change&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Change& c)
{
    return out << "{" << c.item << ": " << c.oldState << " -> " << c.newState << "}";
}

// One LVN_ODSTATECHANGED: a run of rows, both ends included, that went through the same change.
// Owner-data lists use it in place of one Change per row.
struct Range {
    int from, to;
    UINT oldState, newState;
    bool operator==(const Range&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Range& r)
{
    return out << "{" << r.from << "-" << r.to << ": " << r.oldState << " -> " << r.newState << "}";
}

// A copy of one LVN_ODFINDITEM request. The text is copied into a string because the
// notification's pointer is good only while it is being handled.
struct Search {
    int start;
    std::string text;
    UINT flags;
};

class ListViewInteractionTest : public ControlTest {
protected:
    // Creates the parent and installs the hook. The hook returns true for what it has answered
    // itself, with the answer in result, and false for state changes and everything it does not
    // know, which it merely watches.
    void SetUp() override
    {
        parent.CreateTop(RECT{0, 0, 620, 440});
        parent.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (message == kReleaseButton) {
                platform::gui::InjectMouseButton(releaseAt, platform::gui::MouseButton::Left, false);
                return true;
            }
            if (message == WM_COMMAND) {
                commands.push_back(LOWORD(wParam));
                return true;
            }
            if (message != WM_NOTIFY) return false;
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            switch (header->code) {
            case LVN_ITEMCHANGED: {
                const auto* n = reinterpret_cast<const NMLISTVIEW*>(lParam);
                // Checked on every change notification in all tests, so a list telling of a text
                // or image change here would fail whichever test was running.
                EXPECT_EQ(n->uChanged, LVIF_STATE);
                changes.push_back(Change{n->iItem, n->uOldState, n->uNewState});
                return false;
            }
            case LVN_ODSTATECHANGED: {
                const auto* n = reinterpret_cast<const NMLVODSTATECHANGE*>(lParam);
                ranges.push_back(Range{n->iFrom, n->iTo, n->uOldState, n->uNewState});
                return false;
            }
            case LVN_GETDISPINFOA: {
                auto& item = reinterpret_cast<NMLVDISPINFOA*>(lParam)->item;
                // Recorded once per request, not per row: a row painted with three columns can
                // appear three times.
                asked.push_back(item.iItem);
                Answer(item);
                result = 0;
                return true;
            }
            case LVN_ODFINDITEMA: {
                const auto* find = reinterpret_cast<const NMLVFINDITEMA*>(lParam);
                // A null text becomes an empty string, since building a std::string from a null
                // pointer is undefined.
                searches.push_back(Search{find->iStart, find->lvfi.psz ? find->lvfi.psz : "", find->lvfi.flags});
                // With no findAnswer set the reply is -1, no match; calling an empty std::function
                // would throw instead.
                result = findAnswer ? findAnswer(searches.back()) : -1;
                return true;
            }
            default: return false;
            }
        };
    }

    // The owner's cells: "Zeile <row>" in column 0, "<row>.<column>" after it; every third
    // row checked, image row % 4.
    void Answer(LVITEMA& item)
    {
        // Fills in only what the mask asks for, as an owner must. The first branch that applies
        // decides how the text is given: an own string, a full buffer without an end, or a normal
        // copy.
        if (item.mask & LVIF_TEXT) {
            const std::string text = item.iSubItem == 0 ? "Zeile " + std::to_string(item.iItem)
                                                        : std::to_string(item.iItem) + "." + std::to_string(item.iSubItem);
            if (!ownText.empty()) {
                // Redirects the pointer rather than copying, so the text is not limited by
                // cchTextMax. The string is a fixture member and so outlives the request; it must
                // not be changed while one is being answered.
                item.pszText = const_cast<LPSTR>(ownText.c_str());  // a text of the owner's own, longer than the buffer
            } else if (fillWithoutEnd) {
                std::fill_n(item.pszText, item.cchTextMax, 'y');  // the whole buffer, and no end
            } else if (item.cchTextMax > 0) {
                // Leaves room for the terminator: a buffer of 10 takes at most 9 characters. The
                // check for a size above zero matters, as 0 - 1 cast to size_t would be a huge
                // count and the copy would run past the buffer.
                const size_t n = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
                std::copy_n(text.begin(), n, item.pszText);
                item.pszText[n] = '\0';
            }
        }
        if (item.mask & LVIF_IMAGE) item.iImage = item.iItem % 4;
        if (checkBoxes) {
            // The owner adds the state to its answer whether or not it was asked for. Image 2 is a
            // ticked box and 1 an empty one: row 3 gives 3 % 3 == 0, so ticked, and row 4 gives 1,
            // so empty. The state mask limits the answer to the image bits, leaving selection and
            // focus to the list.
            item.mask |= LVIF_STATE;
            item.state = INDEXTOSTATEIMAGEMASK(item.iItem % 3 == 0 ? 2 : 1);
            item.stateMask = LVIS_STATEIMAGEMASK;
        }
    }

    // The columns add up to 500 pixels in a list 400 wide, so there is something to scroll
    // sideways. A failed ASSERT leaves only this helper; the calling test still goes on.
    void Make(DWORD style, RECT rect = RECT{10, 10, 410, 290})
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | style, rect, &parent, kListId));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 160);
        list.InsertColumn(1, "Wert", LVCFMT_RIGHT, 140);
        list.InsertColumn(2, "Ort", LVCFMT_LEFT, 200);
    }
    void AddRows(int count)
    {
        // Inserts at the end each time, so a row's index and the number in its text agree until a
        // test inserts or sorts.
        for (int i = 0; i < count; ++i) list.InsertItem(i, ("Zeile " + std::to_string(i)).c_str());
    }
    RECT ItemRect(int item, UINT code = LVIR_BOUNDS) const
    {
        // Stays all zeros if the list refuses the item, so callers should pass rows that exist.
        RECT r{};
        list.GetItemRect(item, &r, code);
        return r;
    }
    POINT OnRow(int row) const
    {
        const RECT r = ItemRect(row, LVIR_LABEL);
        // A point in screen coordinates, on the label and halfway down the row. Measuring from the
        // label keeps the click off a check box or icon to its left. The row has to be on screen
        // for the click to reach it.
        return At(list.m_hWnd, r.left + 10, (r.top + r.bottom) / 2);
    }
    void ClickRow(int row, UINT modifier = 0)
    {
        // The modifier goes down before the click and up after it; releasing it any earlier would
        // turn a Shift or Ctrl click into a plain one.
        if (modifier) Key(modifier, true);
        ClickAt(OnRow(row));
        if (modifier) Key(modifier, false);
    }
    int RowsArea() const
    {
        RECT client{};
        list.GetClientRect(&client);
        // The top row begins where the header ends, so this is the height left for rows, a partly
        // shown last row included.
        return client.bottom - ItemRect(list.GetTopIndex()).top;
    }
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        // The search begins after the index it is given: -1 takes in row 0, and passing the row
        // just found moves on to the next. The result is in ascending order and empty when nothing
        // is selected.
        for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
    // -1 when no row has the focus.
    int Focused() const { return list.GetNextItem(-1, LVNI_FOCUSED); }

    ProbeWnd parent;
    InteractiveList list;
    std::vector<Change> changes;
    std::vector<Range> ranges;
    std::vector<int> asked;
    std::vector<Search> searches;
    // Chooses the row the owner reports for a search; while it is empty the owner finds nothing.
    std::function<LRESULT(const Search&)> findAnswer;
    std::vector<UINT> commands;
    std::string ownText;
    bool fillWithoutEnd = false;
    bool checkBoxes = false;
    // Where the parent lets go of the button, in screen coordinates; set it before kReleaseButton
    // is handled.
    POINT releaseAt{};
};

TEST_F(ListViewInteractionTest, AnOwnerDataListAsksOnlyForTheRowsOnScreenWhileScrollingThroughAll)
{
    Make(LVS_OWNERDATA | LVS_SHOWSELALWAYS);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.SetItemCountEx(100000, 0);
    EXPECT_EQ(list.GetItemCount(), 100000);
    list.SetFocus();
    Pump();
    const int page = list.GetCountPerPage();
    // Guards the arithmetic below: with a tiny page the bounds on requests would prove little.
    ASSERT_GT(page, 4);
    const int shown = page + 1;  // the last row may show in part

    // Every way of scrolling, each painted: only the rows then on screen are asked for, once
    // per column.
    const std::vector<std::function<void()>> steps = {
        [&] { Press(VK_NEXT); },
        [&] { list.SendMessage(WM_VSCROLL, SB_PAGEDOWN); },
        [&] { list.SendMessage(WM_VSCROLL, SB_LINEDOWN); },
        [&] { list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 25000)); },
        [&] { platform::gui::InjectMouseWheel(OnRow(list.GetTopIndex()), -WHEEL_DELTA); Pump(); },
        [&] { list.EnsureVisible(77777, FALSE); },
        [&] { Press(VK_END); },
        [&] { list.SendMessage(WM_VSCROLL, SB_TOP); },
    };
    size_t total = 0;
    // The steps run in order, each from the position the one before left. A thumb message carries
    // its position in 16 bits, so 25000 fits, while row 77777 has to be reached with
    // EnsureVisible.
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // Cleared before the step rather than after it, because a step may already paint within
        // itself.
        asked.clear();
        steps[i]();
        Pump();
        // Read after the painting is done. The requests are held against this final top row, so a
        // list that first asked for rows it was only passing would fail.
        const int top = list.GetTopIndex();
        ASSERT_FALSE(asked.empty()) << "the new rows were painted";
        for (int row : asked) ASSERT_TRUE(row >= top && row < top + shown) << row << " with the top at " << top;
        EXPECT_LE(asked.size(), static_cast<size_t>(3 * shown));
        total += asked.size();
    }
    // With a page of 14, for example, 15 rows in 3 columns make 45 requests a step at most and 360
    // for the eight steps. The + 1 turns the strict comparison into "at most".
    EXPECT_LT(total, steps.size() * 3 * shown + 1) << "a paint asks for the rows on screen, not for 100,000";
    Press(VK_END);
    // The last page starts one page before the end: with 14 full rows the top is 99986.
    EXPECT_EQ(list.GetTopIndex(), 100000 - page);
    EXPECT_EQ(Focused(), 99999);
    RECT client{};
    list.GetClientRect(&client);
    EXPECT_LE(ItemRect(99999).bottom, client.bottom) << "the last row shows in full";

    // A scrolled list: columns moved left, the header with them.
    list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40));
    list.SetItemState(99990, LVIS_SELECTED, LVIS_SELECTED);
    Pump();
    const std::string png = std::string(VEK_BINARY_DIR) + "/list-view-scrolled.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(list.m_hWnd, png));
}

TEST_F(ListViewInteractionTest, AnOwnerDataListTakesItsCellsFromTheOwnerAndKeepsOnlyItsRowsStates)
{
    // Set before the list exists so that its first requests already get a check state.
    checkBoxes = true;
    Make(LVS_OWNERDATA);
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    list.SetItemCount(10);
    EXPECT_EQ(list.GetItemText(4, 1), "4.1");
    EXPECT_TRUE(list.GetCheck(3)) << "the state image comes from the owner";
    EXPECT_FALSE(list.GetCheck(4));
    LVITEM image;
    // The owner's answer never touches lParam, so the 0 expected below comes from the list. The
    // image comes from the owner: 6 % 4 is 2.
    image.mask = LVIF_IMAGE | LVIF_PARAM;
    image.iItem = 6;
    ASSERT_TRUE(list.GetItem(&image));
    EXPECT_EQ(image.iImage, 2);
    EXPECT_EQ(image.lParam, 0) << "no item data of its own";

    // An owner's text longer than the buffer is cut at the buffer.
    ownText = std::string(600, 'x');
    char cut[10] = {};
    // Nine characters and the terminator fill the ten bytes; the returned length does not count
    // the terminator.
    EXPECT_EQ(list.GetItemText(0, 0, cut, sizeof cut), 9);
    EXPECT_EQ(std::string(cut), std::string(9, 'x'));
    EXPECT_EQ(list.GetItemText(0, 0), ownText) << "a buffer large enough gets all of it";
    // Paints while the owner's text has 600 characters, so the drawing path meets the long text as
    // well as GetItemText.
    Pump();
    ownText.clear();
    fillWithoutEnd = true;
    // The owner writes ten characters and no end, so the list has to give up the last one to
    // terminate the text.
    EXPECT_EQ(list.GetItemText(0, 0, cut, sizeof cut), 9);
    EXPECT_EQ(std::string(cut), std::string(9, 'y')) << "an owner that fills the buffer without an end";
    list.Invalidate();
    Pump();
    fillWithoutEnd = false;

    // Rows are not inserted or written; states are the list's.
    EXPECT_EQ(list.InsertItem(0, "neu"), -1);
    EXPECT_FALSE(list.SetItemText(1, 0, "anders"));
    EXPECT_TRUE(list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    // The state image is not part of these values, as it belongs to the owner; the list tells only
    // of the states it keeps.
    EXPECT_EQ(changes, (std::vector<Change>{{2, 0, LVIS_SELECTED}}));

    // A change of several rows at once is told once: all rows, a range, the selection cleared.
    changes.clear();
    // Index -1 addresses all rows. Row 2 was selected already, yet one notification with an old
    // state of 0 stands for all ten.
    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 10u);
    EXPECT_EQ(changes, (std::vector<Change>{{-1, 0, LVIS_SELECTED}}));
    changes.clear();
    list.SetFocus();
    ClickRow(1);
    // Clearing the selection is told for all rows under -1. Row 1 is then told with selected as
    // its old state, not 0, although the clearing went first.
    EXPECT_EQ(changes, (std::vector<Change>{{-1, LVIS_SELECTED, 0}, {1, LVIS_SELECTED, SF}}));
    changes.clear();
    Key(VK_SHIFT, true);
    Press(VK_END);
    Key(VK_SHIFT, false);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Row 1 is the mark from the click, so Shift+End selects 1 to 9 and tells it as one range. The
    // focus moving from row 1 to row 9 is still told row by row, after the selection is settled.
    EXPECT_EQ(ranges, (std::vector<Range>{{1, 9, 0, LVIS_SELECTED}}));
    EXPECT_EQ(changes, (std::vector<Change>{{1, SF, LVIS_SELECTED}, {9, LVIS_SELECTED, SF}}));

    // A smaller count takes the states of the rows that went with them; LVSICF_NOINVALIDATEALL
    // paints only the rows whose place changed.
    list.SetItemCountEx(5, LVSICF_NOINVALIDATEALL);
    // Rows 5 to 9 are gone: of the selection 1 to 9 the rows 1 to 4 remain, and the focus, which
    // was on row 9, is lost rather than moved to another row.
    EXPECT_EQ(list.GetSelectedCount(), 4u);
    EXPECT_EQ(Focused(), -1);
    // Lets any paint left over from the shrinking happen now, so that it does not count as part of
    // the growth measured next.
    Pump();
    asked.clear();
    list.SetItemCountEx(8, LVSICF_NOINVALIDATEALL);
    Pump();
    ASSERT_FALSE(asked.empty());
    // Growing from 5 to 8 adds rows 5, 6 and 7; a smaller index here would mean an old row was
    // painted again.
    EXPECT_EQ(*std::min_element(asked.begin(), asked.end()), 5) << "the rows painted before stay";
    asked.clear();
    list.SetItemCountEx(9, 0);
    Pump();
    EXPECT_EQ(*std::min_element(asked.begin(), asked.end()), 0) << "without the flag all are painted again";
}

TEST_F(ListViewInteractionTest, LettersTypedQuicklyJoinOnePrefixThatTheOwnerIsAskedFor)
{
    Make(LVS_OWNERDATA);
    list.SetItemCount(50);
    // The owner matches "a" at row 3 and "ab" at row 7 and nothing else, so the selection shows
    // which prefix was searched for.
    findAnswer = [](const Search& s) -> LRESULT { return s.text == "a" ? 3 : s.text == "ab" ? 7 : -1; };
    list.SetFocus();
    Type("a");
    // Well inside the type-ahead time, so "b" is added to "a". The clock is moved by hand, which
    // keeps the test free of real waiting.
    clock.Advance(300);
    Type("b");
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches[0].text, "a");
    EXPECT_EQ(searches[0].start, 0) << "nothing focused: from the first row";
    EXPECT_EQ(searches[1].text, "ab") << "one prefix";
    // The search for the longer prefix includes row 3 itself, which could still match; starting
    // after it would skip a good row.
    EXPECT_EQ(searches[1].start, 3) << "a longer prefix from the row it found";
    EXPECT_TRUE(searches[1].flags & LVFI_STRING);
    EXPECT_EQ(Selected(), std::vector<int>{7});
    EXPECT_EQ(Focused(), 7);

    // After the type-ahead time a letter starts a new prefix, after the focused row; no
    // match keeps the selection, and a row outside the list from the owner is no match.
    clock.Advance(kTypeAheadMs + 1);
    Type("b");
    ASSERT_EQ(searches.size(), 3u);
    EXPECT_EQ(searches[2].text, "b");
    EXPECT_EQ(searches[2].start, 8);
    EXPECT_EQ(Selected(), std::vector<int>{7});
    // Rows run from 0 to 49, so 50 is the first index outside the list.
    findAnswer = [](const Search&) -> LRESULT { return 50; };
    clock.Advance(kTypeAheadMs + 1);
    Type("z");
    EXPECT_EQ(Selected(), std::vector<int>{7});
}

TEST_F(ListViewInteractionTest, AListOfItsOwnRowsSearchesTheirTextsWrappingAround)
{
    Make(0);
    for (const char* name : {"Anna", "Ben", "Bernd", "Clara", "bert"}) list.InsertItem(list.GetItemCount(), name);
    list.SetFocus();
    // The steps depend on each other. "be" finds Ben (1), then "ber" and "bern" find Bernd (2).
    // After a pause "b" starts past row 2 and finds bert (4); the next "b" wraps to Ben (1). In
    // "bb" the first letter goes to Bernd (2), and the second, as no text starts with "bb", steps
    // to the next row with that letter, bert (4). "x" matches nothing, so row 4 stays.
    const struct {
        const char* typed;
        ULONGLONG pause;  // before the letters
        int selected;
    } steps[] = {
        {"be", 0, 1}, {"r", 100, 2}, {"n", 100, 2}, {"b", 1500, 4}, {"b", 1500, 1}, {"bb", 1500, 4}, {"x", 1500, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        clock.Advance(step.pause);
        for (const char* c = step.typed; *c; ++c) {
            Type(std::string(1, *c));
            // Each letter takes 50 ms, which adds to the next step's pause: 150 ms keeps the
            // prefix going, 1550 ms ends it.
            clock.Advance(50);
        }
        EXPECT_EQ(Selected(), std::vector<int>{step.selected});
    }
    LVFINDINFO find;
    find.flags = LVFI_STRING;
    find.psz = "bernd";
    EXPECT_EQ(list.FindItem(&find), 2) << "the whole text, ignoring case";
    // The search goes from row 3 to the end and does not wrap without LVFI_WRAP, so Bernd at row 2
    // is not found again.
    EXPECT_EQ(list.FindItem(&find, 2), -1) << "the start itself is left out";
    // LVFI_STRING is left out on purpose here: a partial search is a text search by itself. From
    // start 3 it looks at row 4, wraps, and finds Anna at row 0.
    find.flags = LVFI_PARTIAL | LVFI_WRAP;
    find.psz = "an";
    EXPECT_EQ(list.FindItem(&find, 3), 0);
    EXPECT_EQ(list.FindItem(&find, 99), 0) << "a start past the rows wraps";
    EXPECT_EQ(list.FindItem(&find, -7), 0);
}

TEST_F(ListViewInteractionTest, SelectionChangesAreToldWithTheirOldAndNewStates)
{
    Make(0);
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    AddRows(6);
    // The check box is part of a row's state, so the old and new values below carry one of these
    // images along with the selection and focus bits.
    const UINT unchecked = INDEXTOSTATEIMAGEMASK(1), checked = INDEXTOSTATEIMAGEMASK(2);
    list.SetFocus();
    Pump();
    EXPECT_TRUE(changes.empty()) << "inserting tells nothing";
    // The box lies just left of the icon's place, so a point 8 pixels left of this rectangle hits
    // it without touching the label.
    const RECT box = ItemRect(0, LVIR_ICON);
    // Each step starts from the states the last one left, and the told lists fix the order too. A
    // plain click first takes the selection off the old row, then its focus, and gives the new row
    // both at once. Ctrl+Down leaves the mark on row 3, so Shift+click on 1 selects 1 to 3, and
    // row 3, already selected, is not told again. Space changes the focused row 2 first, then the
    // selected rows 1 and 3.
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<Change> told;
        std::vector<int> selected;
    } steps[] = {
        {"click", [&] { ClickRow(1); }, {{1, unchecked, unchecked | SF}}, {1}},
        {"click another", [&] { ClickRow(3); },
         {{1, unchecked | SF, unchecked | LVIS_FOCUSED}, {1, unchecked | LVIS_FOCUSED, unchecked}, {3, unchecked, unchecked | SF}},
         {3}},
        {"Ctrl+Down: the focus alone", [&] { PressWith(VK_CONTROL, VK_DOWN); },
         {{3, unchecked | SF, unchecked | LVIS_SELECTED}, {4, unchecked, unchecked | LVIS_FOCUSED}}, {3}},
        {"Shift+click: the range from the mark", [&] { ClickRow(1, VK_SHIFT); },
         {{1, unchecked, unchecked | LVIS_SELECTED}, {2, unchecked, unchecked | LVIS_SELECTED},
          {4, unchecked | LVIS_FOCUSED, unchecked}, {1, unchecked | LVIS_SELECTED, unchecked | SF}},
         {1, 2, 3}},
        {"Ctrl+click takes one out", [&] { ClickRow(2, VK_CONTROL); },
         {{2, unchecked | LVIS_SELECTED, unchecked}, {1, unchecked | SF, unchecked | LVIS_SELECTED},
          {2, unchecked, unchecked | LVIS_FOCUSED}},
         {1, 3}},
        {"a click on a check box", [&] { ClickAt(At(list.m_hWnd, box.left - 8, (box.top + box.bottom) / 2)); },
         {{0, unchecked, checked}}, {1, 3}},
        {"Space: the focused box, and the selected rows with it", [&] { Press(VK_SPACE); },
         {{2, unchecked | LVIS_FOCUSED, checked | LVIS_FOCUSED}, {1, unchecked | LVIS_SELECTED, checked | LVIS_SELECTED},
          {3, unchecked | LVIS_SELECTED, checked | LVIS_SELECTED}},
         {1, 3}},
        {"a click beside the rows", [&] { ClickAt(At(list.m_hWnd, 100, ItemRect(5).bottom + 20)); },
         {{1, checked | LVIS_SELECTED, checked}, {3, checked | LVIS_SELECTED, checked}}, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        changes.clear();
        step.act();
        EXPECT_EQ(changes, step.told);
        EXPECT_EQ(Selected(), step.selected);
    }
    // Row 0 was ticked by the click on its box and row 2 by Space, though neither was selected.
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_TRUE(list.GetCheck(2));

    // A single-selection list keeps one row selected whatever the keys.
    list.ModifyStyle(0, LVS_SINGLESEL);
    ClickRow(4);
    ClickRow(2, VK_SHIFT);
    EXPECT_EQ(Selected(), std::vector<int>{2});
}

TEST_F(ListViewInteractionTest, KeysMoveTheFocusAndSelectionByRowsAndPagesAfterTheSubclassSawThem)
{
    Make(0);
    AddRows(100);
    list.SetFocus();
    Pump();
    const int page = list.GetCountPerPage();
    ASSERT_GT(page, 3);
    // Integer division drops a row that shows in part, so a page counts full rows only.
    EXPECT_EQ(page, RowsArea() / (ItemRect(0).bottom - ItemRect(0).top)) << "rows that show in full";
    // The steps follow one another. With a page of 14, Page Down goes 0, 14, 28 and brings the
    // focused row to the top each time; Page Up returns to 14. Shift+Down then selects 14 and 15,
    // and Ctrl+Down moves the focus to 16 but leaves the selection. End puts the top at 86, and a
    // further Page Down changes nothing.
    const struct {
        UINT modifier, key;
        int focus, top;
        std::vector<int> selected;
    } steps[] = {
        {0, VK_DOWN, 0, 0, {0}},  // nothing focused yet: the first row
        {0, VK_DOWN, 1, 0, {1}},
        {0, VK_UP, 0, 0, {0}},
        {0, VK_UP, 0, 0, {0}},
        {0, VK_NEXT, page, page, {page}},
        {0, VK_NEXT, 2 * page, 2 * page, {2 * page}},
        {0, VK_PRIOR, page, page, {page}},
        {VK_SHIFT, VK_DOWN, page + 1, page, {page, page + 1}},
        {VK_CONTROL, VK_DOWN, page + 2, page, {page, page + 1}},
        {0, VK_END, 99, 100 - page, {99}},
        {0, VK_NEXT, 99, 100 - page, {99}},
        {0, VK_HOME, 0, 0, {0}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.modifier) + "+" + std::to_string(step.key));
        if (step.modifier) PressWith(step.modifier, step.key);
        else Press(step.key);
        EXPECT_EQ(Focused(), step.focus);
        EXPECT_EQ(list.GetTopIndex(), step.top);
        EXPECT_EQ(Selected(), step.selected);
    }

    // The subclass sees the keys first and may take them.
    Press(VK_DELETE);
    EXPECT_EQ(commands, std::vector<UINT>{kDeleteCommand});
    list.eatEnd = true;
    Press(VK_END);
    // Home left the focus on row 0, so had End got through, the focus would now be on row 99.
    EXPECT_EQ(Focused(), 0) << "a key the subclass took does not move the list";
}

TEST_F(ListViewInteractionTest, ScrollingMovesRowsVerticallyAndPixelsHorizontallyWithTheHeader)
{
    Make(0);
    AddRows(60);
    Pump();
    const int page = list.GetCountPerPage();
    const int height = ItemRect(0).bottom - ItemRect(0).top;
    // Taken while row 0 is at the top; once the list scrolls, row 0 lies above this edge.
    const int headerBottom = ItemRect(0).top;
    // Positions build on each other: a line down gives 1, a page down 1 + page, a line up page, a
    // page up 0. Requests past either end are clamped, 999 to 60 - page, and SB_ENDSCROLL leaves
    // the rows where they are.
    const struct {
        UINT code;
        int pos;
        int top;
    } vertical[] = {
        {SB_LINEDOWN, 0, 1}, {SB_PAGEDOWN, 0, 1 + page}, {SB_LINEUP, 0, page}, {SB_PAGEUP, 0, 0}, {SB_LINEUP, 0, 0},
        {SB_BOTTOM, 0, 60 - page}, {SB_TOP, 0, 0}, {SB_THUMBPOSITION, 12, 12}, {SB_THUMBTRACK, 20, 20},
        {SB_THUMBPOSITION, 999, 60 - page}, {SB_ENDSCROLL, 0, 60 - page},
    };
    for (const auto& v : vertical) {
        SCOPED_TRACE(std::to_string(v.code) + "," + std::to_string(v.pos));
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(v.code, v.pos));
        EXPECT_EQ(list.GetTopIndex(), v.top);
        EXPECT_EQ(ItemRect(v.top).top, headerBottom) << "the top row right below the header";
        EXPECT_EQ(list.GetScrollPos(SB_VERT), v.top);
    }
    // Compared before the next scroll message, which would add to the record.
    EXPECT_EQ(list.scrolled.size(), std::size(vertical)) << "every request passed the subclass";

    // The wheel: three rows a notch, half notches adding up.
    list.SendMessage(WM_VSCROLL, SB_TOP);
    const POINT inside = OnRow(2);
    // A notch is 120 units and three rows. The first half notch moves nothing but is remembered,
    // so the second completes a notch and goes from 3 to 6. Two notches back are six rows, which
    // ends at 0.
    for (const auto& [delta, top] : {std::pair{-WHEEL_DELTA, 3}, {-WHEEL_DELTA / 2, 3}, {-WHEEL_DELTA / 2, 6}, {WHEEL_DELTA * 2, 0}}) {
        platform::gui::InjectMouseWheel(inside, delta);
        Pump();
        EXPECT_EQ(list.GetTopIndex(), top) << delta;
    }

    // LVM_ENSUREVISIBLE: the last row in full at the bottom; a row in part is enough when asked.
    EXPECT_TRUE(list.EnsureVisible(59, FALSE));
    EXPECT_EQ(list.GetTopIndex(), 60 - page);
    RECT client{};
    list.GetClientRect(&client);
    EXPECT_LE(ItemRect(59).bottom, client.bottom);
    // One row more would not fit, so the list scrolled just far enough and left no gap below.
    EXPECT_GT(ItemRect(59).bottom + height, client.bottom);
    EXPECT_TRUE(list.EnsureVisible(10, FALSE));
    EXPECT_EQ(list.GetTopIndex(), 10);
    // With row 10 at the top the full rows are 10 to 9 + page, so row 10 + page is the first that
    // may be cut off. If the area is an exact multiple of the row height, that row is not visible
    // at all and the list must scroll by one.
    const bool partShows = RowsArea() % height != 0;
    EXPECT_TRUE(list.EnsureVisible(10 + page, TRUE));
    EXPECT_EQ(list.GetTopIndex(), partShows ? 10 : 11) << "a row in part stays where it is";
    EXPECT_FALSE(list.EnsureVisible(60, FALSE));
    EXPECT_FALSE(list.EnsureVisible(-1, TRUE));

    // Horizontally by pixels: cells and the header move left together, no further than the
    // last column's right edge reaching the list's.
    HWND header = list.GetHeaderCtrl()->m_hWnd;
    list.GetClientRect(&client);
    // The three column widths less the visible width: the furthest the content may move to the
    // left.
    const int widest = 160 + 140 + 200 - client.right;
    ASSERT_GT(widest, 40);
    // A line is 16 pixels, from 40 back to 24. A page would go past the limit and stops at it, as
    // does a thumb position of 5000.
    for (const auto& [code, pos, x] : {std::tuple{SB_THUMBPOSITION, 40, 40}, {SB_LINELEFT, 0, 24}, {SB_PAGERIGHT, 0, widest},
                                       {SB_THUMBTRACK, 5000, widest}, {SB_LEFT, 0, 0}}) {
        SCOPED_TRACE(std::to_string(code) + "," + std::to_string(pos));
        list.SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos));
        EXPECT_EQ(ItemRect(0).left, -x);
        RECT captions{};
        ::GetWindowRect(header, &captions);
        // Converts both corners from screen to list coordinates; RECT is read as two points, hence
        // the count of 2.
        MapWindowPoints(nullptr, list.m_hWnd, reinterpret_cast<POINT*>(&captions), 2);
        EXPECT_EQ(captions.left, -x) << "the header follows";
        // The header's left edge moves out of view while its right edge stays at the list's, so it
        // grows by the scrolled amount and leaves no bare strip.
        EXPECT_EQ(captions.right, client.right);
    }
    list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30));
    // The columns now take 160 + 140 + 40 = 340 pixels, which fit in the list, so no offset is
    // valid but 0.
    list.SetColumnWidth(2, 40);
    EXPECT_EQ(ItemRect(0).left, 0) << "narrower columns take the scroll position back";
}

TEST_F(ListViewInteractionTest, DraggingTheThumbReachesTheSubclassWhichRepaintsTheRowsAtOnce)
{
    Make(LVS_OWNERDRAWFIXED);
    AddRows(400);
    list.repaintWhileDragging = true;
    Pump();
    RECT window{}, client{};
    list.GetWindowRect(&window);
    list.GetClientRect(&client);
    // The client area ends where the scroll bar begins, so its right edge, turned into screen
    // coordinates, gives the bar's top left corner.
    POINT corner{client.right, 0};
    list.ClientToScreen(&corner);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // Half the bar's width in, and just below the upper arrow, whose height is taken to be the
    // bar's width. With the list at the top the thumb starts there.
    const POINT grab{corner.x + bar / 2, corner.y + bar + 3};
    releaseAt = POINT{grab.x, grab.y + 60};
    // The whole gesture waits in the queue: the press, a move, and the release once the move
    // was handled (the parent lets go of the button then).
    platform::gui::InjectMouseMove(grab);
    platform::gui::InjectMouseButton(grab, platform::gui::MouseButton::Left, true);
    platform::gui::InjectMouseMove(releaseAt);
    parent.PostMessage(kReleaseButton);
    // Drops the rows painted so far, so those found later were drawn during the drag.
    list.drawnRows.clear();
    Pump();
    ASSERT_GE(list.scrolled.size(), 2u);
    const Scrolled& track = list.scrolled.front();
    EXPECT_EQ(track.code, static_cast<UINT>(SB_THUMBTRACK));
    EXPECT_TRUE(track.buttonDown);
    EXPECT_EQ(track.topBefore, 0) << "the subclass first";
    EXPECT_GT(track.topAfter, 0) << "then the list followed the thumb";
    EXPECT_NE(std::find(list.drawnRows.begin(), list.drawnRows.end(), track.topAfter), list.drawnRows.end())
        << "and painted its new rows while the thumb was held";
    EXPECT_EQ(list.scrolled.back().code, static_cast<UINT>(SB_ENDSCROLL));
    // Letting go keeps the row the drag had reached; it neither jumps back nor scrolls further.
    EXPECT_EQ(list.GetTopIndex(), track.topAfter);
}

TEST_F(ListViewInteractionTest, SortingIsStableAndPassesTheIndexesFromBeforeTheSort)
{
    Make(0);
    const char* keys[] = {"b", "a", "b", "a", "b", "a"};
    // The item data holds the row's starting index, which lets the order after each sort be read
    // back.
    for (int i = 0; i < 6; ++i) list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, keys[i], 0, 0, 0, i);
    list.SetItemState(2, SF, SF);

    struct Sort {
        CListCtrl* list;
        int tie;  // 1: the lower index first, -1: the higher, 0: equal
    };
    // The callback gets row indexes, not item data, so it can fetch texts with them. This works
    // only while the list keeps its rows in their places until the sort is done. It captures
    // nothing, so that it converts to a plain function pointer, and gets its settings through the
    // third parameter.
    auto compare = [](LPARAM a, LPARAM b, LPARAM value) -> int {
        const auto& sort = *reinterpret_cast<Sort*>(value);
        const int byText = sort.list->GetItemText(static_cast<int>(a), 0).Compare(sort.list->GetItemText(static_cast<int>(b), 0));
        if (byText) return byText;
        // For rows 1 and 3 with equal text, tie 1 gives -2 and puts row 1 first, -1 gives 2 and
        // puts row 3 first, and 0 calls them equal.
        return sort.tie * (static_cast<int>(a) - static_cast<int>(b));
    };
    const struct {
        int tie;
        std::vector<int> order;  // the rows' data after the sort
    } cases[] = {
        {1, {1, 3, 5, 0, 2, 4}},
        {-1, {5, 3, 1, 4, 2, 0}},
        {0, {5, 3, 1, 4, 2, 0}},  // equal rows stay as they stand
    };
    // Each sort starts from the order the last one left. After the first, the rows with "a" hold
    // 1, 3, 5, and putting the higher index first turns them into 5, 3, 1. The third calls them
    // equal, so a stable sort must change nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tie);
        Sort sort{&list, c.tie};
        // The settings may live on the stack, since the callback is used only during this call.
        ASSERT_TRUE(list.SortItemsEx(compare, reinterpret_cast<DWORD_PTR>(&sort)));
        std::vector<int> order;
        for (int i = 0; i < 6; ++i) order.push_back(static_cast<int>(list.GetItemData(i)));
        EXPECT_EQ(order, c.order);
        // Finds where the row that began at index 2 now stands; it was the one selected and
        // focused.
        const int moved = static_cast<int>(std::find(order.begin(), order.end(), 2) - order.begin());
        EXPECT_EQ(Selected(), std::vector<int>{moved}) << "the states move with their row";
        EXPECT_EQ(Focused(), moved);
    }
    EXPECT_FALSE(list.SortItemsEx(nullptr, 0));
}

TEST_F(ListViewInteractionTest, RedrawingWaitsWhileItIsOffAndFollowsTheRowsAsked)
{
    Make(LVS_OWNERDRAWFIXED);
    AddRows(30);
    Pump();
    list.SetRedraw(FALSE);
    list.drawnRows.clear();
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemText(2, 0, "anders");
    // Besides asking for a repaint, this moves the top to row 1, which the cases below rely on.
    list.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    list.InsertItem(0, "neu");
    Pump();
    EXPECT_TRUE(list.drawnRows.empty()) << "nothing painted while redrawing is off";
    list.SetRedraw(TRUE);
    Pump();
    EXPECT_FALSE(list.drawnRows.empty()) << "all of it once it is on";
    // Painting begins at the top row, so the scroll made while redrawing was off did take effect.
    EXPECT_EQ(list.drawnRows.front(), list.GetTopIndex());

    // The list has 31 rows and row 1 at the top. The range -5 to 2 therefore paints 1 and 2; a
    // reversed range succeeds and paints nothing; index 31, one past the last row, is refused.
    const struct {
        std::function<BOOL()> ask;
        BOOL result;
        std::vector<int> drawn;
    } cases[] = {
        {[&] { return list.RedrawItems(3, 4); }, TRUE, {3, 4}},
        {[&] { return list.RedrawItems(-5, 2); }, TRUE, {1, 2}},  // clamped to the rows on screen
        {[&] { return list.RedrawItems(4, 3); }, TRUE, {}},
        {[&] { return list.Update(5); }, TRUE, {5}},
        {[&] { return list.Update(31); }, FALSE, {}},
    };
    for (const auto& c : cases) {
        list.drawnRows.clear();
        EXPECT_EQ(c.ask(), c.result);
        Pump();
        // Sorted because only the set of painted rows matters here; a row painted twice would
        // still show as a repeat.
        std::sort(list.drawnRows.begin(), list.drawnRows.end());
        EXPECT_EQ(list.drawnRows, c.drawn);
    }
}

TEST_F(ListViewInteractionTest, ARightClickSelectsTheRowAndTheSubclassReadsTheCursorOnTheScreen)
{
    Make(0);
    AddRows(5);
    Pump();
    const POINT at = OnRow(3);
    // The cursor is put on the row before the press, so the position read in the handler can be
    // compared with this point exactly.
    platform::gui::InjectMouseMove(at);
    platform::gui::InjectMouseButton(at, platform::gui::MouseButton::Right, true);
    platform::gui::InjectMouseButton(at, platform::gui::MouseButton::Right, false);
    Pump();
    // A press and a release together give one notification, not one for each.
    ASSERT_EQ(list.rightClickCursor.size(), 1u);
    EXPECT_EQ(list.rightClickCursor[0].x, at.x);
    EXPECT_EQ(list.rightClickCursor[0].y, at.y);
    EXPECT_EQ(Selected(), std::vector<int>{3});
}

TEST_F(ListViewInteractionTest, CountsAndPositionsOutsideTheRowsAreRefusedOrClamped)
{
    Make(LVS_OWNERDATA);
    EXPECT_TRUE(list.SetItemCountEx(20, 0));
    // A refused count leaves the old one in force, as the item count below confirms. The next call
    // is one above the accepted hundred million.
    EXPECT_FALSE(list.SetItemCountEx(-1, 0));
    EXPECT_FALSE(list.SetItemCountEx(100'000'001, 0));
    EXPECT_EQ(list.GetItemCount(), 20);
    // Row 20 is the first past the end; setting its state fails, and reading the state of a
    // missing row gives 0.
    EXPECT_FALSE(list.SetItemState(20, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetItemState(25, LVIS_SELECTED), 0u);
    EXPECT_EQ(list.GetNextItem(30, LVNI_ALL), -1);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 65000));
    EXPECT_EQ(list.GetTopIndex(), 20 - list.GetCountPerPage());
    // Gives the last row both states so that the shrinking below has something to take away.
    list.SetItemState(19, SF, SF);
    list.SetItemCountEx(3, 0);
    // Three rows fit on the page, so the only valid top is 0.
    EXPECT_EQ(list.GetTopIndex(), 0) << "the top row follows a smaller count";
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    EXPECT_EQ(Focused(), -1);
    EXPECT_TRUE(list.SetItemCountEx(0, 0));
    // Keys in an empty list must do nothing: there is no row to focus, and the owner is not asked
    // to search.
    list.SetFocus();
    Press(VK_DOWN);
    Type("a");
    EXPECT_TRUE(searches.empty()) << "no search in an empty list";
    EXPECT_FALSE(list.EnsureVisible(0, FALSE));
}

} // namespace
