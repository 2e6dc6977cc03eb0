// The menu bar of a top-level window: it takes its row below the caption from the client area, a
// click on a pop-up item opens the pop-up below the item in the menu loop, and the chosen command
// reaches the window as WM_COMMAND; a null menu gives the row back.
#include "tests/platform_gui/ControlTestSupport.h"

#include "platform/gui/controls/CMenu.h"

using namespace guitest;

namespace {

class MenuBarTest : public ControlTest {
protected:
    void SetUp() override
    {
        window.CreateTop(RECT{0, 0, 400, 300}, WS_POPUP | WS_VISIBLE | WS_CAPTION);
        popup.CreatePopupMenu();
        popup.AppendMenu(MF_STRING, 33001, "&Neu");
        popup.AppendMenu(MF_STRING, 33002, "&Beenden\tAlt+F4");
        bar.CreateMenu();
        bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "&Datei");
        bar.AppendMenu(MF_STRING, 33003, "Hilfe");
        ::GetClientRect(window, &plainClient);
    }
    void TearDown() override
    {
        ::SetMenu(window, nullptr);
        window.DestroyWindow();
    }
    // A screen point in the menu bar, x pixels from the window's left edge.
    POINT InBar(int x) const
    {
        RECT r{};
        ::GetWindowRect(window, &r);
        return POINT{r.left + x, r.top + ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYMENU) / 2};
    }

    ProbeWnd window;
    CMenu bar;
    CMenu popup;
    RECT plainClient{};
};

TEST_F(MenuBarTest, TheMenuBarTakesItsRowAndGivesItBack)
{
    ::SetMenu(window, bar);
    RECT client{};
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.bottom, plainClient.bottom - ::GetSystemMetrics(SM_CYMENU));
    EXPECT_GE(window.Count(WM_SIZE), 1);
    EXPECT_EQ(::SendMessage(window, WM_NCHITTEST, 0, MAKEPOINTLPARAM(InBar(10).x, InBar(10).y)), HTMENU);
    ::SetMenu(window, nullptr);
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.bottom, plainClient.bottom);
}

TEST_F(MenuBarTest, AClickOpensThePopupAndTheChoiceArrivesAsACommand)
{
    ::SetMenu(window, bar);
    HMENU tracked = nullptr;
    std::vector<UINT> commands;
    window.onMessage = [&](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !tracked) {
            tracked = platform::gui::TrackedMenu();
            TapKey(VK_DOWN);
            TapKey(VK_RETURN);
            return true;
        }
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        return false;
    };
    ClickAt(InBar(12));
    Pump();
    EXPECT_EQ(tracked, popup.m_hMenu);
    EXPECT_EQ(commands, (std::vector<UINT>{33001}));

    // A command item on the bar posts its command at once.
    RECT r{};
    ::GetWindowRect(window, &r);
    commands.clear();
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE datei{};
    ::GetTextExtentPoint32(dc, "Datei", 5, &datei);
    ::DeleteDC(dc);
    ClickAt(InBar(datei.cx + 16 + 5));
    Pump();
    EXPECT_EQ(commands, (std::vector<UINT>{33003}));
}

} // namespace
