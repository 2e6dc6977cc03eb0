// A choice menu on a real screen (the SDL host), for choice_menu_on_screen.py: opens the list of
// entries "Tag", "Woche", a separator and "Monat" at (100, 80), prints "TAP x y" with the middle
// of "Monat" in window coordinates once the menu waits for input, and prints "CHOSEN n" (n the
// chosen value, -1 for none) when it closes. Ends by itself after 20 s.
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/WinResources.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/host/SdlHost.h"
#include "platform/gui/window/CWinApp.h"
#include "platform/gui/window/CWnd.h"
#include "resources/GuiResources.h"
#include "ui/dialogs/PopupItemList.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniLookTables.h"

namespace {

constexpr UINT WM_OPEN_MENU = WM_USER + 1;
constexpr UINT_PTR kGiveUpTimer = 1;

class MenuWindow : public CWnd {
public:
    MenuWindow()
    {
        m_list.AddItem(1056, 0);
        m_list.AddItem(1057, 1);
        m_list.AddItem(0, POPUP_ITEM_SEPARATOR);
        m_list.AddItem(1058, 2);
    }

protected:
    BOOL OnEraseBkgnd(CDC* dc)
    {
        RECT r{};
        GetClientRect(&r);
        dc->FillSolidRect(&r, 0xFFFFFF);
        return TRUE;
    }
    LRESULT OnOpenMenu(WPARAM, LPARAM)
    {
        SetTimer(kGiveUpTimer, 20000);
        int selected = -1;
        m_list.TrackPopup(selected, this, 0, 100, 80);
        std::printf("CHOSEN %d\n", selected);
        std::fflush(stdout);
        PostQuitMessage(0);
        return 0;
    }
    LRESULT OnEnterIdle(WPARAM kind, LPARAM window)
    {
        if (kind != MSGF_MENU || m_announced) return 0;
        m_announced = true;
        // Entries are 5/3 of the menu font's height, a separator half of it, below the window's
        // border and padding.
        TEXTMETRIC tm{};
        GetFontMetrics(tm, 100, GetDefaultFontFace());
        RECT r{};
        ::GetWindowRect(reinterpret_cast<HWND>(window), &r);
        const int entry = tm.tmHeight * 5 / 3;
        std::printf("TAP %d %d\n", static_cast<int>(r.left + 40), static_cast<int>(r.top + 3 + 2 * entry + tm.tmHeight / 2 + entry / 2));
        std::fflush(stdout);
        return 0;
    }
    void OnTimer(UINT_PTR)
    {
        EndMenu();
    }
    DECLARE_MESSAGE_MAP()

private:
    PopupItemList m_list;
    bool m_announced = false;
};

BEGIN_MESSAGE_MAP(MenuWindow, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_MESSAGE(WM_OPEN_MENU, &MenuWindow::OnOpenMenu)
    ON_MESSAGE(WM_ENTERIDLE, &MenuWindow::OnEnterIdle)
END_MESSAGE_MAP()

class MenuApp : public CWinApp {
public:
    MenuApp() : CWinApp("choice_menu_on_screen") {}

    BOOL InitInstance() override
    {
        platform::gui::SdlHost::Options options;
        options.fullScreen = false;
        options.windowSize = SIZE{480, 320};
        options.title = "choice-menu";
        std::string error;
        m_host = platform::gui::SdlHost::Create(options, &error);
        if (!m_host) {
            std::fprintf(stderr, "choice_menu_on_screen: %s\n", error.c_str());
            return FALSE;
        }
        platform::gui::InstallResources(&resources::GuiResources());
        InstallUniLookTables();
        ApplyDarkTheme();
        m_window = std::make_unique<MenuWindow>();
        if (!m_window->CreateEx(0, nullptr, "choice-menu", WS_POPUP | WS_VISIBLE, 0, 0, 480, 320, nullptr, nullptr)) return FALSE;
        m_pMainWnd = m_window.get();
        m_window->PostMessage(WM_OPEN_MENU);
        return TRUE;
    }
    int ExitInstance() override
    {
        m_window.reset();
        m_host.reset();
        return CWinApp::ExitInstance();
    }

private:
    std::unique_ptr<platform::gui::SdlHost> m_host;
    std::unique_ptr<MenuWindow> m_window;
};

} // namespace

int main()
{
    MenuApp app;
    return AfxWinMain(app);
}
