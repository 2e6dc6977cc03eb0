// Message boxes on a real screen (the SDL host), for message_box_on_screen.py: shows a Yes/No
// box, then a Yes/No/Cancel box, each over the main window. While a box waits for input it prints
// "BOX n x y" (n its number, x y the middle of its "Nein" button in window coordinates); when it
// closes it prints "RESULT n r". Each box gives up after 20 s (its countdown).
#include <cstdio>
#include <memory>
#include <string>

#include "platform/UiServices.h"
#include "platform/gui/WinResources.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/host/SdlHost.h"
#include "platform/gui/window/CWinApp.h"
#include "platform/gui/window/CWnd.h"
#include "resources/GuiResources.h"
#include "ui/dialogs/CUniBoxDlg.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/UniUiServices.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniLookTables.h"

namespace {

// Opens a window on the SDL host and shows two modal message boxes one after the other, reporting
// over stdout. InitInstance builds host, look, services and window, then posts WM_SHOW_BOXES,
// which the message loop delivers to OnShowBoxes. While a box is open its modal loop sends
// WM_ENTERIDLE to the main window, where OnEnterIdle prints the button position once, using m_box
// and m_announced set beforehand. After the second result the window posts the quit message, and
// ExitInstance takes everything down in reverse order.
constexpr UINT WM_SHOW_BOXES = WM_USER + 1;

class MainWindow : public CWnd {
protected:
    BOOL OnEraseBkgnd(CDC* dc)
    {
        RECT r{};
        GetClientRect(&r);
        dc->FillSolidRect(&r, 0x404040);
        // TRUE says the background is done, so no default erasing follows.
        return TRUE;
    }
    LRESULT OnShowBoxes(WPARAM, LPARAM)
    {
        const UINT styles[] = {MB_YESNO | MB_ICONQUESTION, MB_YESNOCANCEL};
        for (int n = 0; n < 2; ++n) {
            // Both fields must be set before the box opens: ShowMessageBox returns when the box
            // has closed, and OnEnterIdle reads them in between.
            m_box = n + 1;
            m_announced = false;
            const int result = ShowMessageBox("<strong>Ger\xE4t starten?</strong><br>Die Sonnenbank startet.", styles[n], 20);
            std::printf("RESULT %d %d\n", m_box, result);
            // Output to a pipe is buffered in blocks; without the flush a reader waiting for the
            // line would not get it in time.
            std::fflush(stdout);
        }
        PostQuitMessage(0);
        return 0;
    }
    LRESULT OnEnterIdle(WPARAM kind, LPARAM window)
    {
        // WM_ENTERIDLE comes again whenever the modal loop runs out of messages, so the flag keeps
        // it to one line per box. Menus send it too, with another kind.
        if (kind != MSGF_DIALOGBOX || m_announced) return 0;
        m_announced = true;
        RECT r{};
        ::GetWindowRect(::GetDlgItem(reinterpret_cast<HWND>(window), CUniBoxDlg::kButtonIds[1]), &r);
        std::printf("BOX %d %d %d\n", m_box, static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2));
        std::fflush(stdout);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    int m_box = 0;
    bool m_announced = false;
};

BEGIN_MESSAGE_MAP(MainWindow, CWnd)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SHOW_BOXES, &MainWindow::OnShowBoxes)
    ON_MESSAGE(WM_ENTERIDLE, &MainWindow::OnEnterIdle)
END_MESSAGE_MAP()

class BoxApp : public CWinApp {
public:
    BoxApp() : CWinApp("message_box_on_screen") {}

    BOOL InitInstance() override
    {
        platform::gui::SdlHost::Options options;
        options.fullScreen = false;
        options.windowSize = SIZE{640, 400};
        options.title = "message-box";
        std::string error;
        m_host = platform::gui::SdlHost::Create(options, &error);
        if (!m_host) {
            std::fprintf(stderr, "message_box_on_screen: %s\n", error.c_str());
            return FALSE;
        }
        platform::gui::InstallResources(&resources::GuiResources());
        InstallUniLookTables();
        ApplyDarkTheme();
        InstallControlFactory();
        m_services = std::make_unique<UniUiServices>();
        m_window = std::make_unique<MainWindow>();
        if (!m_window->CreateEx(0, nullptr, "message-box", WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, nullptr, nullptr)) return FALSE;
        m_pMainWnd = m_window.get();
        m_services->SetMainWindow(m_window->m_hWnd);
        platform::InstallUiServices(m_services.get());
        // Posted, not sent: the boxes open after InitInstance has returned and the message loop is
        // running.
        m_window->PostMessage(WM_SHOW_BOXES);
        return TRUE;
    }
    int ExitInstance() override
    {
        // The installed pointer does not own the services, so it is withdrawn before they are
        // freed. The window goes before the host it is shown on.
        platform::InstallUiServices(nullptr);
        m_window.reset();
        m_services.reset();
        m_host.reset();
        return CWinApp::ExitInstance();
    }

private:
    std::unique_ptr<platform::gui::SdlHost> m_host;
    std::unique_ptr<UniUiServices> m_services;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace

int main()
{
    BoxApp app;
    return AfxWinMain(app);
}
