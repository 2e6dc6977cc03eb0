// Combo boxes and list boxes: choosing with the mouse, a finger and the keys, the drop-down list
// as a window of its own, owner-drawn items, sorting and finding, and scrolling.
#include <string>
#include <vector>

#include "tests/platform_gui/ControlTestSupport.h"
#include "platform/gui/controls/CComboBox.h"
#include "platform/gui/dialogs/CDialog.h"

using namespace guitest;

namespace {

// Drives combo boxes and list boxes with clicks, keys and messages, then compares their selection,
// text and notifications. The notifications end up in one shared list, codes, which the dialog or
// the probe parent fills and Count evaluates; it is not cleared within a test, so expected counts
// add up over the steps. Combo boxes are tested inside dialogs, where Enter and ESC could also end
// the dialog, and under a plain parent. The list box tests build on the same fixture with a parent
// of their own. Positions of list items are asked from the control and converted to screen
// coordinates before a click.
class ComboListTest : public ControlTest {
protected:
    std::vector<UINT> codes;  // notifications from the controls

    // The open drop-down list of a combo box: the window just below it.
    static HWND DroppedList(HWND combo)
    {
        RECT r{};
        GetWindowRect(combo, &r);
        // Three pixels under the combo box lies the open list, if there is one. With the list
        // closed the point hits some other window or none, which the class check turns into null.
        HWND below = WindowFromPoint(POINT{r.left + 5, r.bottom + 3});
        return below && IsClass(below, WC_COMBOLBOX) ? below : nullptr;
    }
    static bool IsClass(HWND hwnd, const char* name)
    {
        char buffer[64] = {};
        GetClassName(hwnd, buffer, sizeof buffer);
        return std::string(buffer) == name;
    }
    static POINT ItemCenter(HWND list, int index)
    {
        RECT r{};
        // LB_GETITEMRECT answers in client coordinates of the list, hence the conversion by At.
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return At(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Counts every occurrence since the test began, repeated ones included.
    int Count(UINT code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
};

// The dialog from template 100, which also notes the notification codes of its combo box 1004. It
// keeps only a reference to the list it is given, so that list must outlive the dialog.
class FormDialog : public CDialog {
public:
    explicit FormDialog(std::vector<UINT>& codes) : CDialog(100), m_codes(codes) {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == 1004) m_codes.push_back(HIWORD(wParam));
        // The base class still gets every command, so noting the codes does not change how the
        // dialog reacts to its buttons.
        return CDialog::OnCommand(wParam, lParam);
    }

private:
    std::vector<UINT>& m_codes;
};

TEST_F(ComboListTest, ATapOpensTheListBelowAndATapOnAnItemChoosesIt)
{
    FormDialog dialog(codes);
    ASSERT_TRUE(dialog.Create(100));
    dialog.ShowWindow(SW_SHOW);
    HWND combo = ::GetDlgItem(dialog.m_hWnd, 1004);
    // The items keep the order in which they are added, so "Zwei" is index 1.
    for (const char* item : {"Eins", "Zwei", "Drei"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    Pump();
    Click(combo);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Count(CBN_DROPDOWN), 1);
    EXPECT_EQ(GetFocus(), combo);
    HWND list = DroppedList(combo);
    ASSERT_NE(list, nullptr) << "the list is a window of its own below the combo box";
    EXPECT_EQ(GetActiveWindow(), dialog.m_hWnd) << "the open list does not take the activation";

    // Choosing an item gives one each of CBN_SELCHANGE, CBN_SELENDOK and CBN_CLOSEUP.
    ClickAt(ItemCenter(list, 1));
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Text(combo), "Zwei");
    EXPECT_EQ(Count(CBN_SELCHANGE), 1);
    EXPECT_EQ(Count(CBN_SELENDOK), 1);
    EXPECT_EQ(Count(CBN_CLOSEUP), 1);
    EXPECT_FALSE(IsWindowVisible(list));

    // The second opening ends without a choice: CBN_SELENDCANCEL comes once, while the selection
    // and the count of CBN_SELCHANGE stay as they were.
    Click(combo);
    ClickAt(Center(::GetDlgItem(dialog.m_hWnd, 1001)));
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "a tap elsewhere closes the list";
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Count(CBN_SELENDCANCEL), 1);
    EXPECT_EQ(Count(CBN_SELCHANGE), 1);
}

TEST_F(ComboListTest, TheKeysChooseWithTheListClosedAndOpenWithoutEndingTheDialog)
{
    FormDialog dialog(codes);
    ASSERT_TRUE(dialog.Create(100));
    dialog.ShowWindow(SW_SHOW);
    HWND combo = ::GetDlgItem(dialog.m_hWnd, 1004);
    for (const char* item : {"Eins", "Zwei", "Drei"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // Keys go to the window with the focus, so the combo box needs it before the first press.
    dialog.GotoDlgCtrl(CWnd::FromHandle(combo));
    Pump();
    // Nothing is chosen yet, so the first press takes item 0. With End and the letter that makes
    // three changes, one CBN_SELCHANGE each.
    Press(VK_DOWN);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    Press(VK_END);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    // The search goes on after the current item 2 and wraps around to "Zwei" at 1.
    Type("z");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1) << "a letter chooses the next item starting with it";
    EXPECT_EQ(Count(CBN_SELCHANGE), 3);

    // Up moves from 1 to 0 and Enter keeps it. Pump offers each key to PreTranslateMessage first,
    // where a dialog could take Enter or ESC for itself, so the open list has to win.
    Press(VK_F4);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    Press(VK_UP);
    Press(VK_RETURN);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(platform::gui::DialogEnded(dialog.m_hWnd)) << "Enter closed the list, not the dialog";

    // Down moves from 0 to 1, and ESC closes the list without going back to 0.
    Press(VK_F4);
    Press(VK_DOWN);
    Press(VK_ESCAPE);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(platform::gui::DialogEnded(dialog.m_hWnd)) << "ESC closed the list, not the dialog";
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1) << "the keys choose while the list is open";
}

TEST_F(ComboListTest, ADropDownComboBoxEditsItsTextAndTakesAChosenItemsText)
{
    ProbeWnd parent;
    parent.CreateTop(RECT{0, 0, 400, 300});
    parent.onMessage = [this](UINT m, WPARAM w, LPARAM, LRESULT&) {
        // Only notifications from the combo box, id 7, are noted.
        if (m == WM_COMMAND && LOWORD(w) == 7) codes.push_back(HIWORD(w));
        return false;
    };
    HWND combo = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, 10, 10, 200, 120,
                                parent.m_hWnd, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    for (const char* item : {"Eins", "Zwei"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    Pump();
    SetFocus(combo);
    Pump();
    EXPECT_EQ(Count(CBN_SETFOCUS), 1) << "the edit's focus is the combo box's";
    Type("Drei");
    EXPECT_EQ(Text(combo), "Drei");
    // At least one change for each of the four letters.
    EXPECT_GE(Count(CBN_EDITCHANGE), 4);
    // "Drei" is not among the items, so typing it leaves no selection, and the next Down starts at
    // item 0.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    Press(VK_DOWN);  // the edit leaves the list's keys to the combo box
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Text(combo), "Eins");
}

// Keeps a copy of the fields of each drawing request, because the structure passed to DrawItem
// belongs to the sender and is valid only during the call.
class DrawnCombo : public CComboBox {
public:
    struct Drawn {
        UINT item;
        // ODS_COMBOBOXEDIT in it marks a drawing of the field rather than of a list item.
        UINT state;
        ULONG_PTR data;
        HWND window;
    };
    std::vector<Drawn> drawn;
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        EXPECT_EQ(item->CtlType, ODT_COMBOBOX);
        drawn.push_back(Drawn{item->itemID, item->itemState, item->itemData, item->hwndItem});
    }
};

// The dialog from template 101, which answers the measuring of its owner-drawn combo box 1102. The
// measuring happens while Create builds the controls, before the DrawnCombo member is attached, so
// the dialog has to answer and not the combo object.
class OwnerDrawDialog : public CDialog {
public:
    OwnerDrawDialog() : CDialog(101) {}
    std::vector<UINT> measured;  // item ids measured for control 1102
    DrawnCombo combo;

protected:
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
    {
        if (id == 1102) {
            measured.push_back(item->itemID);
            // Item id -1 stands for the field, which gets 30, while the list items get 22.
            // Different heights show which answer was used where.
            item->itemHeight = item->itemID == static_cast<UINT>(-1) ? 30 : 22;
            return;
        }
        CDialog::OnMeasureItem(id, item);
    }
    DECLARE_MESSAGE_MAP()
};

// Without this entry WM_MEASUREITEM would go to the base class, as OnMeasureItem is not called
// through a virtual function.
BEGIN_MESSAGE_MAP(OwnerDrawDialog, CDialog)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

TEST_F(ComboListTest, OwnerDrawnComboBoxesAreMeasuredOnceAndDrawItemsWithTheirData)
{
    OwnerDrawDialog dialog;
    ASSERT_TRUE(dialog.Create(101));
    dialog.ShowWindow(SW_SHOW);
    // Compared before the subclassing below, which proves that both questions came during
    // creation.
    EXPECT_EQ(dialog.measured, (std::vector<UINT>{static_cast<UINT>(-1), 0u})) << "the field, then the items";
    ASSERT_TRUE(dialog.combo.SubclassDlgItem(1102, &dialog));
    EXPECT_EQ(dialog.combo.GetItemHeight(-1), 30);
    EXPECT_EQ(dialog.combo.GetItemHeight(0), 22);
    RECT r{};
    dialog.combo.GetWindowRect(&r);
    // The window adds an edge above and below the field: with an edge of 2 it would be 34 high.
    EXPECT_EQ(r.bottom - r.top, 30 + 2 * GetSystemMetrics(SM_CYEDGE));
    dialog.combo.SetItemHeight(-1, 40);
    dialog.combo.GetWindowRect(&r);
    EXPECT_EQ(r.bottom - r.top, 40 + 2 * GetSystemMetrics(SM_CYEDGE)) << "CB_SETITEMHEIGHT(-1) sizes the field";

    // The data values differ, so a drawing with the wrong item's data would be noticed.
    for (ULONG_PTR data : {0x101u, 0x202u, 0x303u}) dialog.combo.SetItemData(dialog.combo.AddString(""), data);
    dialog.combo.SetCurSel(1);
    // Drops what was drawn so far; the last drawing after Pump is then the field with the chosen
    // item 1 and its data 0x202.
    dialog.combo.drawn.clear();
    Pump();
    ASSERT_FALSE(dialog.combo.drawn.empty());
    const DrawnCombo::Drawn field = dialog.combo.drawn.back();
    EXPECT_EQ(field.item, 1u);
    EXPECT_EQ(field.data, 0x202u);
    EXPECT_TRUE(field.state & ODS_COMBOBOXEDIT);

    dialog.combo.drawn.clear();
    dialog.combo.ShowDropDown(TRUE);
    Pump();
    int listItems = 0;
    for (const auto& d : dialog.combo.drawn) {
        // Opening the list may redraw the field too, so only drawings without the field's flag
        // count as list items.
        if (d.state & ODS_COMBOBOXEDIT) continue;
        ++listItems;
        EXPECT_EQ(d.window, dialog.combo.m_hWnd) << "list items name the combo box";
    }
    EXPECT_EQ(listItems, 3);
    dialog.combo.ShowDropDown(FALSE);
    // The combo object is a member of the dialog and is destroyed before the CDialog base, so it
    // lets go of the window while both still exist.
    dialog.combo.UnsubclassWindow();
}

// Adds a probe parent and helpers for a single list box. The parent notes the code of every
// WM_COMMAND without looking at the id, which is enough with one control per test.
class ListTest : public ComboListTest {
protected:
    ProbeWnd parent;
    void SetUp() override
    {
        parent.CreateTop(RECT{0, 0, 400, 300});
        parent.onMessage = [this](UINT m, WPARAM w, LPARAM, LRESULT&) {
            if (m == WM_COMMAND) codes.push_back(HIWORD(w));
            return false;
        };
    }
    HWND Make(DWORD style, RECT r = RECT{10, 10, 160, 110})
    {
        HWND list = CreateWindowEx(0, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, parent.m_hWnd, reinterpret_cast<HMENU>(3), nullptr,
                                   nullptr);
        Pump();
        return list;
    }
    static int Add(HWND list, const char* text) { return static_cast<int>(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
};

TEST_F(ListTest, ASortedListFindsChoosesAndNotifies)
{
    HWND list = Make(LBS_SORT | LBS_NOTIFY | WS_VSCROLL);
    for (const char* item : {"Zebra", "apfel", "Birne"}) Add(list, item);
    char text[32] = {};
    SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "apfel") << "sorted without regard to case";
    // A start of -1 searches from the first item. LB_FINDSTRING accepts a beginning,
    // LB_FINDSTRINGEXACT wants the whole text, and both ignore case.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("bi")), 1);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BIRNE")), 1);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Bir")), LB_ERR);
    // The order is now zuerst, apfel, Birne, Zebra, so the clicks below on index 2 hit "Birne".
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zuerst")), 0) << "an inserted item keeps its place";

    ClickAt(ItemCenter(list, 2));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Count(LBN_SELCHANGE), 1);
    const POINT item = ItemCenter(list, 2);
    // ClickAt has moved the clock on, so this pair stands apart from the click before. MouseDown
    // and MouseUp leave the clock alone, which makes the second press a double click.
    MouseDown(item);
    MouseUp(item);
    MouseDown(item);  // within the double-click time
    MouseUp(item);
    EXPECT_EQ(Count(LBN_DBLCLK), 1);
    EXPECT_EQ(Count(LBN_SELCHANGE), 1) << "pressing the chosen item again changes nothing";
    Press(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    // The search wraps from "Zebra" at 3 to "apfel" at 1. The click, Down and this letter are the
    // three notified changes.
    Type("a");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    SendMessage(list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(Count(LBN_SELCHANGE), 3) << "a selection set by message is not notified";
}

TEST_F(ListTest, ExtendedSelectionTakesRangesAndSingleItems)
{
    HWND list = Make(LBS_EXTENDEDSEL | LBS_NOTIFY);
    for (const char* item : {"a", "b", "c", "d", "e"}) Add(list, item);
    ClickAt(ItemCenter(list, 1));
    // The key stays down during the click: 1 is the anchor from the click before, so the range is
    // 1 to 3.
    Key(VK_SHIFT, true);
    ClickAt(ItemCenter(list, 3));
    Key(VK_SHIFT, false);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 3);
    Key(VK_CONTROL, true);
    // With Ctrl a click toggles a single item, which takes 2 out of the range and leaves 1 and 3.
    ClickAt(ItemCenter(list, 2));
    Key(VK_CONTROL, false);
    int chosen[5] = {};
    ASSERT_EQ(SendMessage(list, LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(chosen)), 2);
    EXPECT_EQ(chosen[0], 1);
    EXPECT_EQ(chosen[1], 3);
}

TEST_F(ListTest, TheScrollBarComesWithTheItemsAndScrollsTheList)
{
    HWND list = Make(LBS_NOTIFY | WS_VSCROLL);
    // The style was asked for in Make, but the list removes the bit as long as all items fit.
    EXPECT_FALSE(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL) << "nothing to scroll, no bar";
    for (int i = 0; i < 30; ++i) Add(list, ("Zeile " + std::to_string(i)).c_str());
    ASSERT_TRUE(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL);
    // One notch towards the user scrolls three lines, from 0 to 3.
    platform::gui::InjectMouseWheel(Center(list), -WHEEL_DELTA);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);

    RECT r{};
    GetWindowRect(list, &r);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The centre of the bar's lower arrow: one pixel in for the border, then half a bar width from
    // the right and from the bottom.
    const POINT arrow{r.right - 1 - bar / 2, r.bottom - 1 - bar / 2};
    platform::gui::InjectMouseMove(arrow);  // the bar tracks in a loop of its own: the release first
    platform::gui::InjectMouseButton(arrow, platform::gui::MouseButton::Left, true);
    platform::gui::InjectMouseButton(arrow, platform::gui::MouseButton::Left, false);
    // The click on the arrow scrolls one line further, from 3 to 4.
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 4);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    GetScrollInfo(list, SB_VERT, &info);
    EXPECT_EQ(info.nPos, 4);

    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListTest, DeletedItemsWithDataAreAnnouncedToTheOwner)
{
    HWND list = Make(LBS_OWNERDRAWFIXED);
    std::vector<ULONG_PTR> gone;
    // Takes the place of the handler from SetUp and copies the item's data out while the message
    // is being handled.
    parent.onMessage = [&](UINT m, WPARAM, LPARAM l, LRESULT&) {
        if (m == WM_DELETEITEM) gone.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(l)->itemData);
        return false;
    };
    // The style lacks LBS_HASSTRINGS, so the last parameter is stored as the item's data and not
    // read as a text.
    SendMessage(list, LB_ADDSTRING, 0, 11);
    SendMessage(list, LB_ADDSTRING, 0, 22);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 22) << "without strings an item is its data";
    // Deleting item 0 announces 11; destroying the window then announces the remaining 22.
    SendMessage(list, LB_DELETESTRING, 0, 0);
    DestroyWindow(list);
    EXPECT_EQ(gone, (std::vector<ULONG_PTR>{11, 22}));
}

} // namespace
