// The frame's bars around the child frame (classic: rebar and status bar; touch: the Metro bar,
// shown for a page with commands, and the hidden cloud and status bars), bars toggled by their
// commands, and the page menu on the frame's menu bar: owner-drawn, translated and cut to 199
// characters, the text after a tab right-aligned, a click opening the pop-up, and taken off the
// frame by a page without a menu.
#include <string>

#include "platform/gui/host/Snapshot.h"
#include "platform/gui/window/Input.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/InkProbe.h"
#include "tests/ui/app/FrameTestSupport.h"
#include "ui/menus/MenuItemData.h"
#include "ui/theme/CommandImageMap.h"
#include "ui/theme/DarkTheme.h"

using namespace frametest;

namespace {

constexpr UINT kStatusBarCommand = 53304;
constexpr UINT kToolbarCommand = 53302;

class FrameBarsTest : public FrameTest {
protected:
    void Pump()
    {
        for (int i = 0; i < 3; ++i) host.Pump();
    }
    HWND MdiClient() const { return frame->m_hWndMDIClient; }
    // Sends the frame the same update request a menu or toolbar would send and records the value
    // handed to SetCheck. The result stays -1 if no handler calls SetCheck, which keeps "nobody
    // answered" apart from "unchecked" (0).
    int CheckOf(UINT command)
    {
        struct Probe : CCmdUI {
            int check = -1;
            void SetCheck(int c) override { check = c; }
        } probe;
        probe.m_nID = command;
        frame->OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.check;
    }
};

TEST_F(FrameBarsTest, ClassicBarsDockAroundTheChildFrame)
{
    MakeFrame(UNI_STYLE_CLASSIC);
    ASSERT_TRUE(frame->ShowPage(1, false));
    const RECT status = ClientRectOf(frame->GetStatusBar());
    const RECT client = ClientRectOf(MdiClient());
    EXPECT_TRUE(frame->GetStatusBar().IsWindowVisible());
    // 480 is the bottom of the frame's client area in these tests. The status bar ends there while
    // it is shown, and the MDI client does once the bar is hidden.
    EXPECT_EQ(status.bottom, 480);
    EXPECT_EQ(client.top, 0) << "the rebar holds no band yet";
    EXPECT_EQ(client.bottom, status.top);
    EXPECT_EQ(ClientRectOf(frame->GetChildFrame()->m_hWnd).bottom, status.top) << "the child frame fills the client";
    EXPECT_EQ(ClientRectOf(frame->Page()->m_hWnd).bottom, status.top) << "and the page the child frame";
    EXPECT_EQ(frame->GetStatusBar().GetCount(), 5);
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(1), "  Online  ");

    EXPECT_EQ(CheckOf(kStatusBarCommand), 1);
    // The command flips the bar's visibility, so the check state read before it is 1 and the one
    // read after it is 0.
    frame->SendMessage(WM_COMMAND, kStatusBarCommand);
    Pump();
    EXPECT_FALSE(frame->GetStatusBar().IsWindowVisible());
    EXPECT_EQ(ClientRectOf(MdiClient()).bottom, 480);
    EXPECT_EQ(CheckOf(kStatusBarCommand), 0);
    EXPECT_EQ(CheckOf(kToolbarCommand), -1) << "no bar 0xE800 in the classic style: the update goes on";
}

TEST_F(FrameBarsTest, TheTouchStylesMetroBarShowsThePagesCommands)
{
    MakeFrame(UNI_STYLE_TOUCH);
    // The commands are set before ShowPage because the strip is filled when the page is shown. The
    // 0 takes a place of its own: three entries give three items, with 53256 at index 2.
    frame->pageCommands = {53262, 0, 53256};
    ASSERT_TRUE(frame->ShowPage(1, false));
    CMetroBar& bar = frame->GetMetroBar();
    EXPECT_FALSE(frame->GetStatusBar().IsWindowVisible());
    EXPECT_FALSE(frame->GetCloudBar().IsWindowVisible());
    ASSERT_TRUE(bar.IsWindowVisible());
    const RECT barRect = ClientRectOf(bar);
    EXPECT_EQ(barRect.top, 0);
    EXPECT_EQ(ClientRectOf(MdiClient()).top, barRect.bottom);
    EXPECT_EQ(ClientRectOf(MdiClient()).bottom, 480);
    EXPECT_EQ(bar.GetCommandStrip().GetItemCount(), 3);
    EXPECT_EQ(bar.GetCommandStrip().GetItem(2).command, 53256);

    // The bar is 0xE800: 53302 toggles it.
    EXPECT_EQ(CheckOf(kToolbarCommand), 1);
    frame->SendMessage(WM_COMMAND, kToolbarCommand);
    Pump();
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(ClientRectOf(MdiClient()).top, 0);
    // The second toggle brings the bar back, so that its disappearance below can be put down to
    // the page without commands and not to the toggle.
    frame->SendMessage(WM_COMMAND, kToolbarCommand);
    Pump();

    // A page without commands hides the bar.
    frame->pageCommands.clear();
    ASSERT_TRUE(frame->ShowPage(2, false));
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(ClientRectOf(MdiClient()).top, 0);
}

TEST_F(FrameBarsTest, APagesMenuIsOwnerDrawnOnTheFramesMenuBar)
{
    MakeFrame();
    frame->pageMenu = true;
    RECT before{};
    // Measured before a page brings its menu, as the reference for both later checks: one menu row
    // less with the menu, and the full height again without it.
    frame->GetClientRect(&before);
    ASSERT_TRUE(frame->ShowPage(1, false));
    CMenu& menu = frame->GetChildFrame()->GetMenu();
    ASSERT_NE(menu.m_hMenu, nullptr);
    EXPECT_EQ(::GetMenu(*frame), menu.m_hMenu);
    RECT withMenu{};
    frame->GetClientRect(&withMenu);
    EXPECT_EQ(withMenu.bottom, before.bottom - ::GetSystemMetrics(SM_CYMENU)) << "the menu bar takes its row";
    EXPECT_EQ(ClientRectOf(MdiClient()).bottom, ClientRectOf(frame->GetStatusBar()).top) << "laid out again";

    struct Expected {
        HMENU menu;
        UINT position;
        DWORD data;
    };
    HMENU file = ::GetSubMenu(menu, 0);
    // The first argument is true just for the entry on the menu bar itself and false for those
    // inside the pop-up. Position 1 of the pop-up is the separator, so the command 53256 sits at
    // position 2.
    for (const Expected& e : {Expected{menu.m_hMenu, 0, PackMenuItemData(true, MENU_ITEM_POPUP, GetCommandImage(-1))},
                              Expected{file, 0, PackMenuItemData(false, MENU_ITEM_COMMAND, GetCommandImage(kPageCommand))},
                              Expected{file, 1, PackMenuItemData(false, MENU_ITEM_SEPARATOR, GetCommandImage(0))},
                              Expected{file, 2, PackMenuItemData(false, MENU_ITEM_COMMAND, GetCommandImage(53256))}}) {
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        // TRUE makes the second argument a position and not a command id, which is how the
        // separator and the pop-up entry can be reached as well.
        ASSERT_TRUE(::GetMenuItemInfo(e.menu, e.position, TRUE, &info));
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << e.position;
        EXPECT_EQ(info.dwItemData, e.data) << e.position;
    }

    // The next page has no menu: the frame's menu bar is emptied before the old menu goes.
    HMENU old = menu.m_hMenu;
    // The handle was copied beforehand because menu refers to the child frame's own CMenu, which
    // no longer holds it after the page change. IsMenu then tells that the old menu was destroyed
    // and not merely taken off the frame.
    ASSERT_TRUE(frame->ShowPage(2, false));
    EXPECT_EQ(::GetMenu(*frame), nullptr);
    EXPECT_FALSE(::IsMenu(old));
    RECT after{};
    frame->GetClientRect(&after);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(FrameBarsTest, TranslatedMenuTextsAreCutTo199Characters)
{
    // 250 characters exceed the limit of 199 but fit the 400-byte buffer below, so a shortened
    // text comes from the menu and not from reading it.
    const std::string longText(250, 'x');
    const std::string row = "&Neu\t" + longText;
    // The translation has to be in place before the page's menu is built, and the object must live
    // until the texts are read. The key is the German text with its ampersand, "&Neu".
    uitest::ScopedEnglish english({row.c_str(), "Hilfe\tHelp"});
    MakeFrame();
    frame->pageMenu = true;
    ASSERT_TRUE(frame->ShowPage(1, false));
    HMENU menu = frame->GetChildFrame()->GetMenu();
    char text[400] = {};
    ::GetMenuString(::GetSubMenu(menu, 0), kPageCommand, text, sizeof text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(text), longText.substr(0, 199));
    ::GetMenuString(menu, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Help");
}

// Calls DrawMenuItem directly on a bitmap in memory and looks for ink at both ends of the row, so
// no menu has to be opened.
TEST_F(FrameBarsTest, TheTextAfterATabIsDrawnRightAligned)
{
    MakeFrame();
    frame->pageMenu = true;
    ASSERT_TRUE(frame->ShowPage(1, false));
    CMainChildFrame& child = *frame->GetChildFrame();
    CMenu* file = CMenu::FromHandle(::GetSubMenu(child.GetMenu(), 0));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // A new memory DC holds just a monochrome bitmap of one pixel, so a 32-bit one of the item's
    // size is selected for the drawing to land in.
    bitmap.CreateBitmap(300, 24, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    // Background and image column get the same white that InkIn takes as the ground, so whatever
    // differs from it was drawn on top, such as the black text.
    SetUniColor(28, 0xFFFFFF);  // background
    SetUniColor(29, 0xFFFFFF);  // image column
    SetUniColor(30, 0x000000);  // text
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_MENU;
    item.itemID = 53256;
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = dc.m_hDC;
    item.rcItem = RECT{0, 0, 300, 24};
    item.itemData = PackMenuItemData(false, MENU_ITEM_COMMAND, -1);
    child.DrawMenuItem(file, &item);
    // The gap from x = 120 to 149 belongs to neither area, which keeps the left text's ink out of
    // the right-hand count.
    const uitest::Ink left = uitest::InkIn(dc, RECT{32, 0, 120, 24}, 0xFFFFFF);
    const uitest::Ink right = uitest::InkIn(dc, RECT{150, 0, 300, 24}, 0xFFFFFF);
    EXPECT_GT(left.count, 0) << "\"Beenden\" at the left";
    ASSERT_GT(right.count, 0) << "\"Alt+F4\" at the right";
    EXPECT_LE(right.bounds.right, 300 - 8);
    // bounds.right is one past the last inked column, so it must lie from 288 to 292. The text
    // area ends at 292, and the four pixels leave room for blank space beside the last glyph.
    EXPECT_GE(right.bounds.right, 300 - 12) << "right-aligned in the text area narrowed by 8";
    // The bitmap is destroyed before the DC, being declared after it, and GDI does not delete a
    // bitmap that is still selected.
    dc.SelectObject(old);
}

TEST_F(FrameBarsTest, AClickOnTheMenuBarOpensThePagesPopup)
{
    MakeFrame();
    frame->pageMenu = true;
    ASSERT_TRUE(frame->ShowPage(1, false));
    HMENU file = ::GetSubMenu(frame->GetChildFrame()->GetMenu(), 0);
    HMENU tracked = nullptr;
    // An open menu runs its own loop inside Pump, so the keys have to come from this callback,
    // which must be set before the click. Down marks the first entry and Return chooses it.
    frame->onMenuIdle = [&] {
        tracked = platform::gui::TrackedMenu();
        guitest::TapKey(VK_DOWN);
        guitest::TapKey(VK_RETURN);
    };
    RECT window{};
    frame->GetWindowRect(&window);
    // 12 pixels from the left edge falls on the first entry, and half a menu row down is the
    // middle of the bar, which is the top row of this window.
    const POINT onFile{window.left + 12, window.top + ::GetSystemMetrics(SM_CYMENU) / 2};
    platform::gui::InjectMouseMove(onFile);
    platform::gui::InjectMouseButton(onFile, platform::gui::MouseButton::Left, true);
    platform::gui::InjectMouseButton(onFile, platform::gui::MouseButton::Left, false);
    Pump();
    EXPECT_EQ(tracked, file);
    // Comparing the whole list also rules out a second delivery and any other command.
    EXPECT_EQ(frame->Page()->commands, (std::vector<UINT>{kPageCommand})) << "the choice reaches the page";
}

} // namespace

namespace {

// The frame as a person sees it in the dark touch look: the Metro bar with the page's commands,
// the page's menu on the menu bar, the page below; written as frame-sample.png in the build folder.
TEST_F(FrameBarsTest, TheTouchFrameAsShown)
{
    // The theme is applied before the frame is made, so that the bars and the menu are created
    // with the dark look already set.
    ApplyDarkTheme();
    MakeFrame(UNI_STYLE_TOUCH);
    frame->pageMenu = true;
    frame->pageCommands = {53262, 0, 53288, 53301};
    ASSERT_TRUE(frame->ShowPage(1, false));
    Pump();
    const RECT bar = ClientRectOf(frame->GetMetroBar());
    const RECT page = ClientRectOf(frame->Page()->m_hWnd);
    EXPECT_EQ(page.top, bar.bottom);
    // A collapsed bar would still pass the check above, since the page would simply start at its
    // bottom; this one asks for a real height.
    EXPECT_GT(bar.bottom - bar.top, 20);
    const std::string png = std::string(VEK_BINARY_DIR) + "/frame-sample.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(frame->m_hWnd, png));
}

} // namespace

namespace {

// The classic look: the page's menu on the menu bar, the status bar with its panes at the bottom;
// written as frame-classic-sample.png in the build folder.
TEST_F(FrameBarsTest, TheClassicFrameAsShown)
{
    MakeFrame(UNI_STYLE_CLASSIC);
    frame->pageMenu = true;
    ASSERT_TRUE(frame->ShowPage(1, false));
    frame->SetMessageText("Bereit");
    // No idle loop runs in the test, so the panes are brought up to date by hand before their
    // style is read and the picture is taken.
    frame->GetStatusBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);  // as the application's idle time does
    EXPECT_TRUE(frame->GetStatusBar().GetPaneStyle(1) & SBPS_DISABLED) << "the cloud store is not in use: offline";
    Pump();
    const RECT status = ClientRectOf(frame->GetStatusBar());
    // The bar's height cancels out: this holds exactly when the page ends where the status bar
    // begins, with neither gap nor overlap.
    EXPECT_EQ(status.bottom, ClientRectOf(frame->Page()->m_hWnd).bottom + (status.bottom - status.top));
    const std::string png = std::string(VEK_BINARY_DIR) + "/frame-classic-sample.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(frame->m_hWnd, png));
}

} // namespace
