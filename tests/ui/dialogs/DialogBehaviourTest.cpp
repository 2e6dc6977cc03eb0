// What a framework dialog does while it runs: the focus help, the help panel folding for every
// dialog, cross-thread messages passed down its owned dialogs, menu items given to the active
// owner-drawn menu, and the rows of owner-drawn list views measured by the list style.
#include <string>
#include <vector>

#include "document/OwnerDrawItemHeight.h"
#include "foundation/gui/ListFontSettings.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/translation/Translation.h"
#include "foundation/gui/DpiScaling.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/TestDialog.h"
#include "platform/gui/controls/CListCtrl.h"
#include "ui/lists/ListRowHeight.h"
#include "ui/menus/CMetroMenu.h"

namespace {

using uitest::TestDialog;

// Creates dialogs from numbered templates, sends them focus changes, clicks and window messages,
// and checks the resulting texts, sizes and calls. This helper supplies the texts, reading a
// window's caption into a buffer that stays empty if nothing is copied. Some of the state involved
// outlives a single dialog: whether the help panel is shown, the list fonts and the option for the
// list style. Tests set such state before Create where the dialog has to start with it, and the
// fixture or the test puts the panel state and the fonts back.
std::string Text(HWND hwnd)
{
    char buffer[512] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

class DialogBehaviourTest : public uitest::UiTest {
protected:
    // The shown state belongs to the class, not to one dialog. Setting it on both sides keeps a
    // test that stopped while the panel was folded from affecting the next one.
    DialogBehaviourTest() { CNewDialog::SetHelpPanelShown(true); }
    ~DialogBehaviourTest() override { CNewDialog::SetHelpPanelShown(true); }
};

TEST_F(DialogBehaviourTest, TheFocusedControlsHelpTextIsShown)
{
    TestDialog dialog(61001);
    // The hook appends instead of assigning, so the expected result also shows that the control's
    // own text was already in place when it was called.
    dialog.adjustHelp = [](UINT id, CString& text) {
        if (id == 1024) text += " (angepasst)";
    };
    ASSERT_TRUE(dialog.Create(61001));
    const HWND help = dialog.Item(CNewDialog::kHelpPanelId);

    ::SetFocus(dialog.Item(1040));
    EXPECT_EQ(Text(help), std::string(TextFromId(1040)));
    ::SetFocus(dialog.Item(1999));
    EXPECT_EQ(Text(help), std::string(TextFromId(1040))) << "no help string: the text stays";
    ::SetFocus(dialog.Item(193));
    EXPECT_EQ(Text(help), std::string(TextFromId(1040))) << "ids below 1000 have no focus help";
    ::SetFocus(dialog.Item(1024));
    EXPECT_EQ(Text(help), std::string(TextFromId(1024)) + " (angepasst)") << "a combo box, and the dialog's own change";

    // Three near misses and hits in turn: the wrong notification code, then the right code without
    // a control handle, as a menu command has it, and last the right code with the handle. Only
    // the last may change the text.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(1041, EN_KILLFOCUS), reinterpret_cast<LPARAM>(dialog.Item(1041)));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(1041, EN_SETFOCUS), 0);
    EXPECT_EQ(Text(help), std::string(TextFromId(1024)) + " (angepasst)") << "other notifications and menu commands";
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(1041, EN_SETFOCUS), reinterpret_cast<LPARAM>(dialog.Item(1041)));
    EXPECT_EQ(Text(help), std::string(TextFromId(1041)));

    TestDialog fixed(61005);
    ASSERT_TRUE(fixed.Create(61005));
    // The test never sets this flag; creating the dialog from template 61005 does.
    EXPECT_TRUE(fixed.m_fixedHelpText);
    ::SetFocus(fixed.Item(1040));
    EXPECT_EQ(Text(fixed.Item(CNewDialog::kHelpPanelId)), "Immer dieser Text") << "a help panel with its own text keeps it";
}

TEST_F(DialogBehaviourTest, TheHelpPanelFoldsForThisDialogAndTheNextOnes)
{
    TestDialog dialog(61001);
    ASSERT_TRUE(dialog.Create(61001));
    dialog.ShowWindow(SW_SHOW);
    host.Pump();
    RECT window{};
    dialog.GetWindowRect(&window);
    const int open = window.right - window.left;
    ASSERT_EQ(open, dialog.m_dialogWidth);
    // Read while the panel is open, since the later checks need the full width.
    const int helpWidth = dialog.m_helpWidth;
    const int folded = ScaleSizeForDpi(20, 20).cx;

    // A tap on the close box in the panel's top right corner.
    RECT help{};
    GetWindowRect(dialog.Item(CNewDialog::kHelpPanelId), &help);
    // Eight pixels in from the right and top edges, in the screen coordinates that GetWindowRect
    // returns.
    host.Click(POINT{help.right - 8, help.top + 8});
    host.Pump();
    EXPECT_FALSE(CNewDialog::IsHelpPanelShown());
    EXPECT_TRUE(dialog.m_helpCtrl.IsCollapsed());
    GetWindowRect(dialog.Item(CNewDialog::kHelpPanelId), &help);
    EXPECT_EQ(help.right - help.left, folded);
    dialog.GetWindowRect(&window);
    // The dialog gives up exactly what the panel loses. With an open width of 600, a panel of 200
    // and a folded width of 20, it would be 600 + 20 - 200 = 420.
    EXPECT_EQ(window.right - window.left, open + folded - helpWidth);

    TestDialog later(61001);
    ASSERT_TRUE(later.Create(61001));
    later.GetWindowRect(&window);
    EXPECT_EQ(window.right - window.left, open + folded - helpWidth) << "starts as the user left the last one";
    EXPECT_TRUE(later.m_helpCtrl.IsCollapsed());

    // Sends the panel's click notification directly, so unfolding is checked without a mouse
    // position. It also shows that the second dialog, created folded, still knows its full width.
    later.SendMessage(WM_COMMAND, MAKEWPARAM(CNewDialog::kHelpPanelId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(later.Item(CNewDialog::kHelpPanelId)));
    EXPECT_TRUE(CNewDialog::IsHelpPanelShown());
    later.GetWindowRect(&window);
    EXPECT_EQ(window.right - window.left, open);
    GetWindowRect(later.Item(CNewDialog::kHelpPanelId), &help);
    EXPECT_EQ(help.right - help.left, helpWidth);
}

TEST_F(DialogBehaviourTest, CrossThreadMessagesTravelDownTheOwnedDialogs)
{
    // The ownership is a small tree: top owns middle and hidden, and middle owns last. Every
    // dialog but hidden is shown.
    TestDialog top(61002);
    ASSERT_TRUE(top.Create(61002));
    top.ShowWindow(SW_SHOW);
    TestDialog middle(61002, &top);
    ASSERT_TRUE(middle.Create(61002, &top));
    middle.ShowWindow(SW_SHOW);
    TestDialog hidden(61002, &top);
    ASSERT_TRUE(hidden.Create(61002, &top));
    TestDialog last(61002, &middle);
    ASSERT_TRUE(last.Create(61002, &middle));
    last.ShowWindow(SW_SHOW);

    std::vector<std::string> asked;
    XJsonValue* seen = nullptr;
    // This hook would accept the message and leave its name in the list, so a visit to the
    // invisible dialog could not go unnoticed.
    hidden.onJson = [&](UINT, XJsonValue*) {
        asked.push_back("hidden");
        return true;
    };
    last.onJson = [&](UINT code, XJsonValue* data) {
        asked.push_back("last " + std::to_string(code));
        seen = data;
        return true;
    };
    // A local object, so no dialog on the way may delete it.
    XJsonValue data(7);
    // The true comes from the hook of last, two levels down, and has to be passed back up through
    // middle, which has no hook.
    EXPECT_TRUE(top.OnJsonMessage(3, &data));
    EXPECT_EQ(asked, std::vector<std::string>{"last 3"});
    EXPECT_EQ(seen, &data) << "the same data, still the caller's";

    // With last hidden too, no visible dialog with a hook remains below top, so the message counts
    // as not handled.
    last.ShowWindow(SW_HIDE);
    asked.clear();
    EXPECT_FALSE(top.OnJsonMessage(3, &data));
    EXPECT_TRUE(asked.empty());
}

// Counts the calls and never looks at the structures, which is why the test fills in just the
// control type that marks them as a menu's.
class RecordingMenu : public CMetroMenu {
public:
    int drawn = 0, measured = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++drawn; }
    void MeasureItem(LPMEASUREITEMSTRUCT) override { ++measured; }
};

TEST_F(DialogBehaviourTest, MenuItemsGoToTheActiveMenu)
{
    TestDialog dialog(61002);
    ASSERT_TRUE(dialog.Create(61002));
    RecordingMenu menu;
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_MENU;
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_MENU;
    dialog.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(menu.drawn, 0) << "no menu is open";
    {
        // The menu is active only until the closing brace. SendMessage returns after the message
        // has been handled, so both calls arrive within that time.
        ActiveMetroMenuScope active(&menu);
        dialog.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        dialog.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    }
    EXPECT_EQ(menu.drawn, 1);
    EXPECT_EQ(menu.measured, 1);
    EXPECT_EQ(GetActiveMetroMenu(), nullptr);
}

} // namespace

// The rows of an owner-drawn list view (template 61170, left standard without the control
// factory) as tall as the dialog measures them.
TEST_F(DialogBehaviourTest, OwnerDrawnListRowsAreMeasuredByTheListStyle)
{
    constexpr UINT kListDialog = 61170;
    constexpr int kListId = 3102;
    // Copies of the current settings, because the two functions return references that the test
    // writes through and restores at the end.
    const ListFontSetting item = ItemListFont(), ownerData = OwnerDataListFont();
    ItemListFont() = ListFontSetting{100, 9};
    OwnerDataListFont() = ListFontSetting{120, 2};  // so that the two measures differ
    // A row has to exist before its rectangle can be asked for, hence the column and the item.
    // Detach comes before DestroyWindow so that the wrapper no longer holds the handle when the
    // list window goes away.
    const auto rowHeight = [&](CDialog& dialog) {
        CListCtrl list;
        list.Attach(::GetDlgItem(dialog.m_hWnd, kListId));
        list.InsertColumn(0, "Spalte", LVCFMT_LEFT, 100);
        list.InsertItem(0, "Zeile");
        CRect row;
        list.GetItemRect(0, &row, LVIR_BOUNDS);
        list.Detach();
        dialog.DestroyWindow();
        return row.Height();
    };
    // A plain CDialog has none of the framework's measuring, so its row height is the baseline for
    // the cases where the framework must not interfere.
    CDialog plain(kListDialog);
    ASSERT_TRUE(plain.Create(kListDialog));
    const int standard = rowHeight(plain);

    struct Case {
        int style;
        BOOL listSwitch;
        int expected;
    };
    // Style 2 takes the list row height, 1 and 3 the owner-draw item height. Style 0, or the list
    // switch turned off, leaves the standard height. The expected heights are computed here, after
    // the fonts were changed, so they match what the dialogs will measure.
    const Case cases[] = {
        {2, TRUE, CalcListRowHeight()},
        {1, TRUE, CalcOwnerDrawItemHeight()},
        {3, TRUE, CalcOwnerDrawItemHeight()},
        {0, TRUE, standard},
        {2, FALSE, standard},
    };
    // If these heights were equal, a case could pass although the wrong measure was used.
    EXPECT_NE(CalcListRowHeight(), CalcOwnerDrawItemHeight());
    EXPECT_NE(CalcListRowHeight(), standard);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", list switch " << c.listSwitch);
        // Style and switch must be in place before Create, because an owner-drawn list asks for
        // its row height while it is being created.
        SetUniOption(1, c.style);
        TestDialog dialog(kListDialog);
        dialog.m_listSwitch = c.listSwitch;
        ASSERT_TRUE(dialog.Create(kListDialog));
        EXPECT_EQ(rowHeight(dialog), c.expected);
    }
    ItemListFont() = item;
    OwnerDataListFont() = ownerData;
}
