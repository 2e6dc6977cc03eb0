// The drop-down on the off-screen host: what a click, Down and Enter offer (menu or selection
// dialog) and what they post, the selection dialog's rows and buttons, CB_GETCURSEL and
// CB_SETCURSEL, finding by value, the language choice's exchange, the factory's "<dropdown>" row,
// and the frame and chevron colours while hovered and focused (dropdown-*.png in the build folder).
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/host/Snapshot.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/TestDialog.h"
#include "ui/dialogs/DialogDataExchange.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/dialogs/select/UniSelectDlg.h"
#include "ui/dialogs/select/XDropDownCtrl.h"
#include "ui/lists/CNewListCtrl6.h"

namespace {

using guitest::ModalScript;
using guitest::TapKey;
using Step = std::function<void(HWND)>;

// Drives an XDropDownCtrl with real key and mouse input and checks m_selection and the WM_COMMAND
// messages its owner gets. Opening the menu or the selection dialog blocks until it closes, so a
// ModalScript is set up on the owner first; its steps run inside the modal loop, and
// owner.onMessage is cleared afterwards. DropDownTest attaches the control to a button it creates
// itself, and SelectDialogTest fills in enough entries to get the dialog. DropDownDialogTest takes
// the control that the factory makes from a dialog template and exchanges a language value with
// it.
constexpr UINT kDropDownId = 20483;
// The fixture sets this option to 2, which gives the selection dialog the list class it needs;
// with 1 the dialog refuses to open.
constexpr unsigned kListStyleOption = 1;

// Counts its paints.
class CountingDropDown : public XDropDownCtrl {
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        ++paints;
        XDropDownCtrl::DrawItem(item);
    }
    int paints = 0;
};

class DropDownTest : public uitest::UiTest {
protected:
    DropDownTest()
    {
        SetUniOption(kListStyleOption, 2);
        InstallControlFactory();
        owner.CreateTop(RECT{0, 0, 600, 400});
        ::CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 20, 20, 200, 30, owner.m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kDropDownId)), nullptr, nullptr);
        // The object is tied to the button that already exists and is disposed of with that
        // window, so the fixture never deletes it.
        drop = new CountingDropDown;
        EXPECT_TRUE(drop->AttachDlgItem(kDropDownId, &owner));
        host.Pump();
    }
    ~DropDownTest() override
    {
        // The hook goes first, so that messages sent while the owner is being destroyed no longer
        // reach a test's handler.
        owner.onMessage = nullptr;
        owner.DestroyWindow();
        SetControlFactory(nullptr);
    }

    void Fill(int count)
    {
        // Values start at 100 so that they cannot be mistaken for indexes: entry 2 is "Eintrag 2"
        // with value 102.
        for (int i = 0; i < count; ++i) drop->m_items.AddItem(CString("Eintrag ") + std::to_string(i).c_str(), 100 + i);
    }
    // Presses the key on the drop-down while the steps drive the menu or dialog it opens; whether
    // the key was eaten.
    bool Press(UINT key, std::vector<Step> steps)
    {
        // The script must exist before the key is handed over, because PreTranslateMessage does
        // not return until the menu or dialog has closed.
        ModalScript script(owner, std::move(steps));
        MSG msg{drop->m_hWnd, WM_KEYDOWN, key, 0, 0, {}};
        const bool eaten = drop->PreTranslateMessage(&msg) != FALSE;
        owner.onMessage = nullptr;
        // Kept for the tests after the script is gone; 0 means that nothing opened.
        stepsRun = script.StepsRun();
        return eaten;
    }
    // The commands posted to the owner since the last call (wParam of each).
    std::vector<WPARAM> Posted()
    {
        // Takes the commands out of the queue without dispatching them, so the next call starts
        // empty. Other messages stay where they are.
        std::vector<WPARAM> commands;
        MSG msg{};
        while (::PeekMessage(&msg, owner.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back(msg.wParam);
        return commands;
    }
    // A menu step: the entry picked with the keys (Down moves from no entry to the first).
    static Step PickEntry(int index)
    {
        return [index](HWND) {
            // One press more than the index: for entry 2 the three presses pass through 0 and 1 to
            // 2.
            for (int i = 0; i <= index; ++i) TapKey(VK_DOWN);
            TapKey(VK_RETURN);
        };
    }
    static Step Escape()
    {
        return [](HWND) { TapKey(VK_ESCAPE); };
    }
    static CNewListCtrl6* ListOf(HWND dialog)
    {
        // Null if the window has no such control, as with a menu, or if its list is of another
        // class. The tests use this to tell the dialog from the menu.
        return dynamic_cast<CNewListCtrl6*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, UniSelectDlg::kListId)));
    }
    // A dialog step: the row selected, then OK.
    static Step OkOnRow(int row)
    {
        // With row -1 the selection is left alone and OK is pressed all the same. The command is
        // posted, so the step returns before the dialog begins to close.
        return [row](HWND dialog) {
            if (CNewListCtrl6* list = ListOf(dialog); list && row >= 0) list->SelectRow(row);
            ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
        };
    }

    guitest::ProbeWnd owner;
    CountingDropDown* drop = nullptr;  // belongs to its window
    size_t stepsRun = 0;
};

// The upper word is 0, the same as BN_CLICKED, so a choice looks to the owner like a click on a
// button with this id.
const WPARAM kChosen = MAKEWPARAM(kDropDownId, 0);

TEST_F(DropDownTest, UpToTwentyEntriesOpenTheMenuMoreTheDialogNoneNothing)
{
    struct Case {
        int entries;
        bool dialog;  // what opened
    };
    // 20 is the largest count that still gets the menu and 21 the smallest that gets the dialog; 1
    // shows that a single entry is offered as well.
    for (const Case c : {Case{20, false}, Case{21, true}, Case{1, false}}) {
        SCOPED_TRACE(c.entries);
        drop->m_items.RemoveAll();
        Fill(c.entries);
        bool sawDialog = false, sawMenu = false;
        // What opened can be seen only from inside the modal loop, so the step notes it in locals
        // and then closes either kind with Escape.
        EXPECT_TRUE(Press(VK_DOWN, {[&](HWND window) {
            sawDialog = ListOf(window) != nullptr;
            sawMenu = platform::gui::TrackedMenu() != nullptr;
            if (sawMenu) {
                EXPECT_EQ(GetMenuItemCount(platform::gui::TrackedMenu()), c.entries);
            }
            TapKey(VK_ESCAPE);
        }}));
        EXPECT_EQ(sawDialog, c.dialog);
        EXPECT_EQ(sawMenu, !c.dialog);
        EXPECT_TRUE(Posted().empty()) << "a cancel posts nothing";
    }

    drop->m_items.RemoveAll();
    for (UINT key : {VK_DOWN, VK_RETURN}) {
        EXPECT_TRUE(Press(key, {Escape()})) << "swallowed with no entries";
        EXPECT_EQ(stepsRun, 0u) << "nothing opened";
    }
    EXPECT_EQ(drop->ShowChoice(), -1);
    EXPECT_TRUE(Posted().empty());
    // Left does not open the choice, so it is not eaten and goes on to normal handling.
    MSG other{drop->m_hWnd, WM_KEYDOWN, VK_LEFT, 0, 0, {}};
    EXPECT_FALSE(drop->PreTranslateMessage(&other));
}

TEST_F(DropDownTest, AMenuChoiceSelectsAndPostsEvenTheSameEntryACancelKeepsIt)
{
    Fill(3);
    EXPECT_TRUE(Press(VK_RETURN, {PickEntry(2)}));
    EXPECT_EQ(drop->m_selection, 2);
    EXPECT_EQ(Posted(), std::vector<WPARAM>{kChosen});

    // The menu opens with no entry marked even though entry 2 is selected, so the same keys lead
    // to it again.
    Press(VK_DOWN, {PickEntry(2)});
    EXPECT_EQ(drop->m_selection, 2);
    EXPECT_EQ(Posted(), std::vector<WPARAM>{kChosen}) << "the same entry again still posts";

    Press(VK_DOWN, {Escape()});
    EXPECT_EQ(drop->m_selection, 2);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(DropDownTest, AClickTakesTheFocusAndOpensTheMenuBelowTheControl)
{
    Fill(2);
    drop->m_items.GetAt(1).image = 4;
    RECT control{};
    ::GetWindowRect(drop->m_hWnd, &control);
    RECT menuRect{};
    std::vector<ULONG_PTR> data;
    // Set up before the click, because the menu is opened, driven and closed before Pump returns.
    ModalScript script(owner, {[&](HWND menuWindow) {
        ::GetWindowRect(menuWindow, &menuRect);
        HMENU menu = platform::gui::TrackedMenu();
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            MENUITEMINFO info;
            info.fMask = MIIM_DATA;
            GetMenuItemInfo(menu, static_cast<UINT>(i), TRUE, &info);
            // The image number sits in bits 16 to 31 of the item data. An entry without an image
            // has -1, which reads as 0xFFFF there; image 4 reads as 4.
            data.push_back(info.dwItemData >> 16);
        }
        TapKey(VK_DOWN);
        TapKey(VK_RETURN);
    }});
    const POINT at{control.left + 10, control.top + 10};
    platform::gui::InjectMouseButton(at, platform::gui::MouseButton::Left, true);
    platform::gui::InjectMouseButton(at, platform::gui::MouseButton::Left, false);
    host.Pump();
    owner.onMessage = nullptr;
    EXPECT_EQ(::GetFocus(), drop->m_hWnd);
    EXPECT_EQ(menuRect.left, control.left);
    EXPECT_EQ(menuRect.top, control.bottom);
    EXPECT_EQ(data, (std::vector<ULONG_PTR>{0xFFFF, 4})) << "image numbers: none, then image 4";
    EXPECT_EQ(drop->m_selection, 0);
    // Pump has already dispatched the command, so it is counted at the owner and not fetched with
    // Posted.
    EXPECT_EQ(owner.Count(WM_COMMAND), 1) << "the choice, and no click of the button itself";
}

class SelectDialogTest : public DropDownTest {
protected:
    // Entries A, B ... with the add-new entry (value -1) at addAt, 21 in all.
    void FillWithAdd(int addAt)
    {
        // The add entry replaces a letter and does not push the others along: with addAt 5, entry
        // 4 is E, entry 5 is "Neu" and entry 6 is G. Entry 3 alone has an image.
        for (int i = 0; i < 21; ++i) {
            if (i == addAt) drop->m_items.AddItem("Neu", -1);
            else drop->m_items.AddItem(CString(static_cast<char>('A' + i)), i, i == 3 ? 5 : -1);
        }
    }
};

TEST_F(SelectDialogTest, OkGivesTheEntryOfTheRowChosenAddGivesTheAddEntry)
{
    struct Case {
        const char* name;
        int addAt;
        int row;        // -1: "Hinzufügen"
        int selection;  // the entry chosen
    };
    // Rows leave out the add entry, so rows from its position on stand for the entry one further:
    // with addAt 5, row 7 is entry 8 while row 2 is entry 2. With addAt 20 no row is shifted.
    const Case cases[] = {
        {"B with the add entry last", 20, 1, 1},
        {"Hinzufügen, last", 20, -1, 20},
        {"a row behind an add entry in the middle", 5, 7, 8},
        {"a row before it", 5, 2, 2},
        {"Hinzufügen, in the middle", 5, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop->m_items.RemoveAll();
        FillWithAdd(c.addAt);
        // Cleared so that the result of the previous case cannot pass for this one's.
        drop->m_selection = -1;
        int rows = 0;
        bool addShown = false;
        CString caption, secondRow;
        UINT largeStrip = 1;
        // The dialog is gone when Press returns, so whatever is checked below has to be copied out
        // here.
        Press(VK_RETURN, {[&](HWND dialog) {
            CNewListCtrl6* list = ListOf(dialog);
            ASSERT_NE(list, nullptr);
            rows = list->m_rows.GetRowCount();
            addShown = ::IsWindowVisible(::GetDlgItem(dialog, UniSelectDlg::kAddId)) != FALSE;
            caption = list->GetColumnCaption(0);
            secondRow = list->GetCellText(1, 0);
            largeStrip = list->m_largeStrip;
            EXPECT_EQ(list->GetSelectedRow(), -1) << "no row preselected";
            if (c.row >= 0) OkOnRow(c.row)(dialog);
            else ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(UniSelectDlg::kAddId, BN_CLICKED), 0);
        }});
        EXPECT_EQ(rows, 20) << "the add entry is no row";
        EXPECT_TRUE(addShown);
        EXPECT_EQ(std::string(caption), "Bezeichnung");
        // Row 1 lies before the add entry in every case, so it is B throughout.
        EXPECT_EQ(std::string(secondRow), "B");
        EXPECT_EQ(largeStrip, XDropDownCtrl::kCommandImagesColor) << "an entry has an image";
        EXPECT_EQ(drop->m_selection, c.selection);
        EXPECT_EQ(Posted(), std::vector<WPARAM>{kChosen});
    }
}

TEST_F(SelectDialogTest, CancelKeepsTheSelectionAndOkWithoutARowClearsIt)
{
    Fill(25);
    drop->SetSelection(4);
    bool addShown = true, written = false;
    // The empty first step lets a turn of the modal loop pass before the dialog is examined and
    // written to the picture.
    Press(VK_DOWN, {[](HWND) {}, [&](HWND dialog) {
        addShown = ::IsWindowVisible(::GetDlgItem(dialog, UniSelectDlg::kAddId)) != FALSE;
        written = platform::gui::WriteWindowPng(dialog, std::string(VEK_BINARY_DIR) + "/select-dialog.png");
        TapKey(VK_ESCAPE);
    }});
    EXPECT_TRUE(written);
    EXPECT_FALSE(addShown) << "no add entry";
    EXPECT_EQ(drop->m_selection, 4);
    EXPECT_TRUE(Posted().empty());

    Press(VK_DOWN, {[](HWND dialog) { ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); }});
    EXPECT_EQ(drop->m_selection, 4);

    // Unlike a cancel, OK takes over the dialog's empty choice: the 4 becomes -1, yet no command
    // is posted for it.
    Press(VK_DOWN, {OkOnRow(-1)});
    EXPECT_EQ(drop->m_selection, -1) << "OK with no row selected";
    EXPECT_TRUE(Posted().empty());
}

TEST_F(SelectDialogTest, ADoubleClickOnARowChoosesIt)
{
    Fill(22);
    Press(VK_DOWN, {[](HWND dialog) {
        HWND list = ::GetDlgItem(dialog, UniSelectDlg::kListId);
        // LVM_GETITEMRECT reads the wanted part from the rectangle's left field before it fills in
        // the result.
        RECT row{LVIR_BOUNDS};
        ::SendMessage(list, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&row));
        POINT p{row.left + 30, (row.top + row.bottom) / 2};
        ::ClientToScreen(list, &p);
        // No double-click is injected as such; two quick press and release pairs at the same point
        // make one.
        for (int i = 0; i < 2; ++i) {
            platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, true);
            platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, false);
        }
    }});
    EXPECT_EQ(drop->m_selection, 3);
    EXPECT_EQ(Posted(), std::vector<WPARAM>{kChosen});
}

TEST_F(SelectDialogTest, TheDialogPresetsARowAndRefusesAListOfAnotherClass)
{
    Fill(21);
    // Used directly here, without the control, because a row is preselected only when m_selection
    // is set beforehand; the dialog opened by the control starts with none.
    UniSelectDlg preset(&owner);
    preset.m_items.AppendCopies(drop->m_items);
    preset.m_selection = 6;
    int selected = -1;
    {
        ModalScript script(owner, {[&](HWND dialog) {
            selected = ListOf(dialog)->GetSelectedRow();
            ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
        }});
        EXPECT_EQ(preset.DoModal(), IDOK);
        owner.onMessage = nullptr;
    }
    EXPECT_EQ(selected, 6);
    EXPECT_EQ(preset.m_selection, 6);

    SetUniOption(kListStyleOption, 1);  // the list is no owner-data list then
    UniSelectDlg refused(&owner);
    refused.m_items.AppendCopies(drop->m_items);
    // The Escapes are a way out should the dialog open after all; neither is expected to run.
    ModalScript script(owner, {Escape(), Escape()});
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
    owner.onMessage = nullptr;
    EXPECT_EQ(script.StepsRun(), 0u) << "ended at once";
}

TEST_F(DropDownTest, SelectionMessagesAndFindingByValue)
{
    Fill(3);
    EXPECT_EQ(drop->SendMessage(CB_GETCURSEL), -1);
    // A standard combo box answers CB_ERR for an index beyond its entries; this control stores the
    // number and returns it.
    EXPECT_EQ(drop->SendMessage(CB_SETCURSEL, 99), 99) << "no range check";
    EXPECT_EQ(drop->SendMessage(CB_GETCURSEL), 99);
    EXPECT_TRUE(Posted().empty()) << "setting by message posts nothing";

    drop->m_items.RemoveAll();
    // The value 7 stands at indexes 0 and 2, so the result shows which of the two a search finds.
    for (int value : {7, 3, 7}) drop->m_items.AddItem("x", value);
    EXPECT_EQ(drop->FindItemByValue(7), 2) << "the last of equal values";
    EXPECT_EQ(drop->FindItemByValue(3), 1);
    EXPECT_EQ(drop->FindItemByValue(5), -1);
    // An index past the end or below 0 yields an entry with value 0 and image -1, so an
    // out-of-range selection can be looked up without a check first.
    EXPECT_EQ(drop->m_items.GetAt(5).value, 0) << "outside: the empty entry";
    EXPECT_EQ(drop->m_items.GetAt(-1).image, -1);
}

TEST_F(DropDownTest, AnOutOfRangeSelectionDrawsNoText)
{
    drop->m_items.AddItem("WWWWWWWW", 1);
    // Counts pixels that are not pure white in a box 8 or more from the left and 5 from the top
    // and bottom of the 30 pixel high control, which keeps the frame out of the count.
    const auto inkInText = [&] {
        int ink = 0;
        for (int x = 8; x < 120; ++x)
            for (int y = 5; y < 25; ++y)
                if (platform::gui::WindowPixel(drop->m_hWnd, x, y) != 0xFFFFFF) ++ink;
        return ink;
    };
    drop->SendMessage(CB_SETCURSEL, 0);
    EXPECT_GT(inkInText(), 20);
    drop->SendMessage(CB_SETCURSEL, 99);
    EXPECT_EQ(inkInText(), 0);
    // The message parameter is unsigned; the control has to read it back as -1, which means no
    // selection.
    drop->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    EXPECT_EQ(inkInText(), 0);
}

TEST_F(DropDownTest, CopyingEntriesMakesNewOnes)
{
    Fill(3);
    XDropDownArray copy;
    EXPECT_EQ(copy.AppendCopies(drop->m_items), 3);
    copy.GetAt(1).text = "geändert";
    EXPECT_EQ(std::string(drop->m_items.GetAt(1).text), "Eintrag 1");
    // The number of entries must be fixed before copying starts; a loop up to the growing count
    // would never end. Three entries become six.
    EXPECT_EQ(copy.AppendCopies(copy), 3) << "into itself: each entry once";
    EXPECT_EQ(copy.GetCount(), 6);
}

// The frame, and the chevron's strongest ink, by hover and focus.
TEST_F(DropDownTest, HoverAndFocusColourTheFrameAndTheChevron)
{
    Fill(1);
    drop->SetSelection(0);
    // A point on the top edge, halfway along the 200 pixel wide control, so it lies on the frame.
    const auto frame = [&] { return platform::gui::WindowPixel(drop->m_hWnd, 100, 0); };
    // The chevron's ink: the pixel in the arrow area farthest from the background.
    const auto chevron = [&] {
        // Smoothed edges mix the chevron's colour with the background, so the pixel farthest from
        // white comes closest to the true colour. The distance is 765 less the three channels: 0
        // for white, 765 for black. Two rows at top and bottom are left out to avoid the frame.
        COLORREF strongest = 0xFFFFFF;
        int most = 0;
        const RECT a = drop->m_arrowRect;
        for (int x = a.left; x < a.right; ++x)
            for (int y = a.top + 2; y < a.bottom - 2; ++y) {
                const COLORREF c = platform::gui::WindowPixel(drop->m_hWnd, x, y);
                const int away = 3 * 255 - GetRValue(c) - GetGValue(c) - GetBValue(c);
                if (away > most) most = away, strongest = c;
            }
        return strongest;
    };
    const auto bluish = [](COLORREF c) { return GetBValue(c) > GetRValue(c) + 60; };
    // The limit of 200 keeps the white background, whose channels are equal too, from counting as
    // a grey chevron.
    const auto grey = [](COLORREF c) { return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) < 200; };

    ::SetFocus(owner.m_hWnd);
    drop->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(frame(), 0xD2D2D2u);
    EXPECT_TRUE(grey(chevron())) << std::hex << chevron();
    platform::gui::WriteWindowPng(drop->m_hWnd, std::string(VEK_BINARY_DIR) + "/dropdown-plain.png");

    RECT control{};
    ::GetWindowRect(drop->m_hWnd, &control);
    const RECT arrow = drop->m_arrowRect;
    // m_arrowRect is relative to the control, so the control's screen position is added; 15 is
    // half its height.
    platform::gui::InjectMouseMove(POINT{control.left + (arrow.left + arrow.right) / 2, control.top + 15});
    host.Pump();
    EXPECT_TRUE(drop->m_hover);
    // A COLORREF holds blue in the upper byte: blue 0xD7, green 0x78 and red 0, which is a blue
    // frame.
    EXPECT_EQ(frame(), 0xD77800u);
    EXPECT_TRUE(bluish(chevron())) << std::hex << chevron();
    platform::gui::WriteWindowPng(drop->m_hWnd, std::string(VEK_BINARY_DIR) + "/dropdown-hover.png");

    // Still inside the control but left of the arrow: the hover state belongs to the arrow area
    // and not to the whole control.
    platform::gui::InjectMouseMove(POINT{control.left + 20, control.top + 15});
    host.Pump();
    EXPECT_FALSE(drop->m_hover) << "over the text";
    EXPECT_TRUE(grey(chevron()));

    ::SetFocus(drop->m_hWnd);
    drop->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(frame(), 0xD77800u) << "focused";
    EXPECT_TRUE(grey(chevron())) << "the chevron only follows the hover";

    platform::gui::InjectMouseMove(POINT{control.left + 300, control.top + 200});
    host.Pump();
    EXPECT_FALSE(drop->m_hover) << "the hook reports the cursor gone";
}

class DropDownDialogTest : public uitest::UiTest {
protected:
    DropDownDialogTest()
    {
        // Factory and exchange are both in place before Create, which makes the controls from the
        // template.
        InstallControlFactory();
        dialog.exchange = [this](CDataExchange* dx) { DDX_LanguageChoice(dx, language); };
        dialog.Create(61190);
        host.Pump();
    }
    ~DropDownDialogTest() override
    {
        dialog.DestroyWindow();
        SetControlFactory(nullptr);
    }
    XDropDownCtrl* DropDown() const
    {
        return dynamic_cast<XDropDownCtrl*>(CWnd::FromHandlePermanent(dialog.Item(kDropDownId)));
    }

    uitest::TestDialog dialog{61190};
    unsigned language = 0;
};

TEST_F(DropDownDialogTest, TheFactoryMakesTheDropDownWithTheRestAsItsText)
{
    XDropDownCtrl* drop = DropDown();
    ASSERT_NE(drop, nullptr);
    char text[64] = {};
    ::GetWindowText(drop->m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "Sprache");
    EXPECT_GT(drop->m_charWidth, 0);
    // The control answers WM_GETFONT with the font it keeps itself.
    EXPECT_EQ(drop->SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(drop->m_font.GetSafeHandle()));
}

TEST_F(DropDownDialogTest, TheLanguageChoiceSetsAndReadsTheDropDownByValue)
{
    XDropDownCtrl* drop = DropDown();
    ASSERT_NE(drop, nullptr);
    // Value 4 has index 2, so mixing up value and index would show in either direction.
    for (int value : {1, 2, 4}) drop->m_items.AddItem("Sprache", value);
    language = 4;
    dialog.UpdateData(FALSE);
    EXPECT_EQ(drop->m_selection, 2);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(language, 4u);

    // An unknown value does not survive the round trip: 9 selects nothing, and reading that back
    // gives 0.
    language = 9;
    dialog.UpdateData(FALSE);
    EXPECT_EQ(drop->m_selection, -1) << "no entry has the value";
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(language, 0u) << "nothing selected";
}

TEST_F(DropDownTest, TheLanguageChoiceRepaintsOnlyWhenTheSelectionChanges)
{
    // Value 2 occurs twice and the last one wins, so loading 2 selects index 2.
    for (int value : {1, 2, 2}) drop->m_items.AddItem("Sprache", value);
    const auto load = [&](unsigned value) {
        CDataExchange dx(&owner, FALSE);
        DDX_LanguageChoice(&dx, value);
        // Runs any pending paint, so that the counter is up to date when it is compared.
        host.Pump();
    };
    const int before = drop->paints;
    load(2);
    EXPECT_EQ(drop->m_selection, 2);
    EXPECT_GT(drop->paints, before);
    const int changed = drop->paints;
    load(2);
    EXPECT_EQ(drop->paints, changed) << "the same selection: no repaint";
    Posted();
    load(1);
    EXPECT_EQ(drop->m_selection, 0);
    EXPECT_TRUE(Posted().empty()) << "selecting by value posts nothing";
}

} // namespace
