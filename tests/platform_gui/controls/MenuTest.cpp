// Menus: loaded from the resources, tracked as pop-ups with the mouse, a finger and the keys,
// owner-drawn items, and accelerator tables.
#include <map>
#include <string>
#include <vector>

#include "tests/platform_gui/ControlTestSupport.h"
#include "platform/CodePage.h"
#include "platform/gui/controls/CMenu.h"

using namespace guitest;

namespace {

using Step = std::function<void(HWND menuWindow)>;

// Drives real menus from inside their own modal loop. TrackPopupMenu blocks until the menu closes,
// so a test fills `steps` first and then calls Track; each time the menu runs out of input the
// owner gets WM_ENTERIDLE and runs the next step, which injects mouse or key input for the menu to
// take. What was chosen comes back as Track's result or, without TPM_RETURNCMD, as a WM_COMMAND
// collected in `commands`. The resource and accelerator tests use the same fixture without
// tracking a menu.
class MenuTest : public ControlTest {
protected:
    ProbeWnd owner;
    std::vector<Step> steps;
    // Track sets this back to 0 but leaves `steps` as it is, so a second Track without new steps
    // would replay the old ones.
    size_t nextStep = 0;
    // Collects over the whole test; Track does not clear it, so a test that compares it more than
    // once has to.
    std::vector<UINT> commands;

    void SetUp() override
    {
        owner.CreateTop(RECT{0, 0, 600, 400});
        // WM_COMMAND is only noted and still reported as unhandled. For WM_ENTERIDLE from a menu,
        // lParam is the menu's window, which the steps need to find their coordinates.
        owner.onMessage = [this](UINT m, WPARAM w, LPARAM l, LRESULT&) {
            if (m == WM_COMMAND) commands.push_back(LOWORD(w));
            if (m != WM_ENTERIDLE || w != MSGF_MENU) return false;
            if (nextStep < steps.size()) steps[nextStep++](reinterpret_cast<HWND>(l));
            else EndMenu();  // a test that forgot a step still ends
            return true;
        };
        Pump();
    }
    static Step Keys(std::vector<UINT> keys)
    {
        return [keys](HWND) {
            for (UINT key : keys) TapKey(key);
        };
    }
    // A tap y pixels below the top of the menu window.
    static Step TapAt(int y)
    {
        // The rectangle is read when the step runs, since the menu window does not exist while the
        // test builds its steps.
        return [y](HWND menu) {
            RECT r{};
            GetWindowRect(menu, &r);
            const POINT p{r.left + 30, r.top + y};
            platform::gui::InjectMouseMove(p);
            platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, true);
            platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, false);
        };
    }
    static Step TapOutside()
    {
        return [](HWND menu) {
            RECT r{};
            GetWindowRect(menu, &r);
            // Right of and below the bottom right corner, so the point misses the menu whatever
            // its size.
            const POINT p{r.right + 40, r.bottom + 40};
            platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, true);
            platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, false);
        };
    }
    // With TPM_RETURNCMD the result is the chosen id, or 0 if the menu was cancelled. Without it
    // the result only tells success, and the command is posted to the owner; the Pump after
    // tracking delivers it, so `commands` is complete on return.
    int Track(HMENU menu, UINT flags = TPM_RETURNCMD)
    {
        nextStep = 0;
        const int result = TrackPopupMenu(menu, flags, 100, 100, 0, owner.m_hWnd, nullptr);
        Pump();
        return result;
    }
};

TEST_F(MenuTest, AMenuResourceBecomesTheMenuTree)
{
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(200));
    ASSERT_EQ(bar.GetMenuItemCount(), 1);
    CMenu* file = bar.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    // For an item with a pop-up the state also carries the number of its entries in the high byte,
    // so the flag has to be masked out before comparing.
    EXPECT_EQ(bar.GetMenuState(0, MF_BYPOSITION) & MF_POPUP, MF_POPUP);
    ASSERT_EQ(file->GetMenuItemCount(), 5);
    CString text;
    file->GetMenuString(301, text, MF_BYCOMMAND);
    // The literal is UTF-8 while the menu text is in the ANSI code page, so the umlaut would not
    // match without the conversion.
    EXPECT_EQ(text, platform::Utf8ToAnsi("&Öffnen...\tStrg+O"));
    EXPECT_EQ(file->GetMenuState(302, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    // Asked by position, as a separator has no command id of its own to look for.
    EXPECT_EQ(file->GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(file->GetDefaultItem(0), 303u);
    EXPECT_EQ(bar.GetMenuState(312, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED) << "found in the pop-up below";
    EXPECT_EQ(file->GetMenuItemID(3), static_cast<UINT>(-1)) << "a pop-up has no command";
    EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(201)), nullptr);
}

TEST_F(MenuTest, ATapChoosesTheItemAndAPressOutsideChoosesNothing)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 11, "Erster");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 12, "Gesperrt");
    menu.AppendMenu(MF_STRING, 13, "Dritter");

    steps = {TapAt(10)};
    EXPECT_EQ(Track(menu), 11);

    steps = {TapOutside()};
    EXPECT_EQ(Track(menu), 0);

    // Two steps, because Enter on the grayed item leaves the menu open and it goes idle again:
    // Down to 11, Down to 12, Enter without effect, then Down to 13 and Enter.
    steps = {Keys({VK_DOWN, VK_DOWN, VK_RETURN}), Keys({VK_DOWN, VK_RETURN})};
    EXPECT_EQ(Track(menu), 13) << "a grayed item is passed over for Enter and chosen by none";

    steps = {Keys({VK_ESCAPE})};
    EXPECT_EQ(Track(menu), 0);
    EXPECT_TRUE(commands.empty()) << "with TPM_RETURNCMD nothing is posted";

    steps = {TapAt(10)};
    EXPECT_TRUE(Track(menu, TPM_LEFTALIGN));
    EXPECT_EQ(commands, std::vector<UINT>{11}) << "without TPM_RETURNCMD the owner gets the command";
}

TEST_F(MenuTest, ThePopUpsOfAMenuOpenWithTheRightKey)
{
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(200));
    // Down to "Zuletzt" past the separator, into it, down to the second entry.
    steps = {Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN})};
    // The third Down lands on position 3, as the separator at 2 is skipped. The id chosen in the
    // nested pop-up is returned by the one Track call on its parent.
    EXPECT_EQ(Track(*bar.GetSubMenu(0)), 312);
    EXPECT_EQ(owner.Count(WM_INITMENUPOPUP), 2) << "the menu and its pop-up";
}

// Gives each item a fixed size and records what it is asked, painting nothing. Only the last state
// of an item is kept, so after tracking the map shows how each was drawn last.
class DrawnMenu : public CMenu {
public:
    std::vector<UINT> measured;
    std::map<UINT, UINT> lastState;  // by item
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        measured.push_back(item->itemID);
        item->itemWidth = 120;
        item->itemHeight = 40;
    }
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        EXPECT_EQ(item->CtlType, ODT_MENU);
        EXPECT_EQ(reinterpret_cast<HMENU>(item->hwndItem), m_hMenu);
        // The value given to AppendMenu in place of a text: item 2 must arrive with 0x5502.
        EXPECT_EQ(item->itemData, 0x5500u + item->itemID);
        lastState[item->itemID] = item->itemState;
    }
};

TEST_F(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheMenuObject)
{
    DrawnMenu menu;
    menu.CreatePopupMenu();
    // With MF_OWNERDRAW the last argument is plain data handed back in itemData, never read as a
    // string, hence the cast from a number.
    for (UINT id : {1u, 2u, 3u}) menu.AppendMenu(MF_OWNERDRAW, id, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(0x5500 + id)));
    int height = 0;
    // With items 40 pixels high, 60 pixels down is the middle of the second one. Escape is a step
    // of its own, so the menu handles the move and goes idle again before it closes.
    steps = {[&](HWND window) {
                 RECT r{};
                 GetWindowRect(window, &r);
                 height = r.bottom - r.top;
                 const POINT second{r.left + 20, r.top + 60};
                 platform::gui::InjectMouseMove(second);
             },
             Keys({VK_ESCAPE})};
    EXPECT_EQ(Track(menu), 0);
    EXPECT_EQ(menu.measured, (std::vector<UINT>{1, 2, 3}));
    // Three items of 40 pixels; a border may add to it.
    EXPECT_GE(height, 120);
    EXPECT_TRUE(menu.lastState[2] & ODS_SELECTED) << "the item under the finger is drawn highlighted";
    EXPECT_FALSE(menu.lastState[1] & ODS_SELECTED);
}

struct KeyCase {
    std::vector<UINT> modifiers;
    UINT key;
    int command;  // 0: no accelerator
};

TEST_F(MenuTest, AcceleratorsTurnTheirKeysIntoCommands)
{
    HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(200));
    ASSERT_NE(table, nullptr);
    // Without a destination buffer the call copies nothing and returns the number of entries.
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 4);
    // Ctrl+O and Alt+F4 are each paired with the bare key, which must give no command: a modifier
    // is part of the match.
    const KeyCase cases[] = {
        {{}, VK_F5, 301}, {{VK_CONTROL}, 'O', 301}, {{}, 'O', 0}, {{VK_MENU}, VK_F4, 303}, {{}, VK_F4, 0}, {{VK_SHIFT}, VK_ESCAPE, 304},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        commands.clear();
        for (UINT m : c.modifiers) platform::gui::InjectKey(m, true);
        Pump();  // the modifiers' messages are taken before the key's
        // Built by hand and given only to TranslateAccelerator. The modifiers are not in the
        // message but in the key state, and with Alt down a key arrives as WM_SYSKEYDOWN.
        MSG msg{owner.m_hWnd, (GetKeyState(VK_MENU) < 0) ? WM_SYSKEYDOWN : WM_KEYDOWN, c.key, 1, 0, {}};
        // The command is sent, not posted, so it is in `commands` when the call returns.
        const int used = TranslateAccelerator(owner.m_hWnd, table, &msg);
        // Released before the next case, which would otherwise run with these modifiers still
        // held.
        for (UINT m : c.modifiers) platform::gui::InjectKey(m, false);
        Pump();
        EXPECT_EQ(used, c.command ? 1 : 0);
        EXPECT_EQ(commands, c.command ? std::vector<UINT>{static_cast<UINT>(c.command)} : std::vector<UINT>{});
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
}

} // namespace
