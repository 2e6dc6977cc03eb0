#pragma once
// The terminal settings dialog on the off-screen host: a program folder with "daten" and "bilder"
// (the two default pictures as plain colours), a fresh XDG_CONFIG_HOME (autostart folder and
// registry), the framework's control factory, the window system's services over an owner window
// for the open dialog, and one script of steps run whenever a modal loop of the test waits for
// input: the settings dialog's, the open dialog's, and the choice menu's, which the settings
// dialog owns.
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "devices/Stammdaten.h"
#include "devices/desktop/TerminalType.h"
#include "foundation/system/Folders.h"
#include "platform/gui/gdi/CImage.h"
#include "platform/gui/host/Snapshot.h"
#include "platform/gui/host/WindowSystemServices.h"
#include "platform/gui/WinControls.h"
#include "terminal/dialogs/TerminalOptions.h"
#include "tests/platform/TempDir.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CNewCheckBox.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/text/CHtmlTextCtrl.h"

namespace terminaltest {

constexpr COLORREF kSky = 0xD08030;    // the sunbed terminal's default picture
constexpr COLORREF kJuice = 0x10A0F0;  // the drinks terminal's
constexpr COLORREF kGreen = 0x30A050;
constexpr COLORREF kRed = 0x2020D0;

class TerminalSettingsTest : public uitest::UiTest {
protected:
    using Step = std::function<void(HWND)>;

    TerminalSettingsTest()
    {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        std::filesystem::create_directories(base / "daten");
        std::filesystem::create_directories(base / "bilder");
        SetCurrentFolderForTesting((base.Path() + "/").c_str());
        WritePicture(PicturePath("vek_sky.jpg"), kSky);
        WritePicture(PicturePath("orangejuice.jpg"), kJuice);
        InstallControlFactory();
        owner.onMessage = [this](UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            return message == WM_ENTERIDLE && RunNextStep(reinterpret_cast<HWND>(lParam));
        };
        owner.CreateTop(RECT{0, 0, 640, 480});
        services.SetMainWindow(owner.m_hWnd);
        platform::InstallUiServices(&services);
    }
    ~TerminalSettingsTest() override
    {
        platform::InstallUiServices(nullptr);
        SetControlFactory(nullptr);
        s_watched = nullptr;
        SetTerminalType(kSunbedTerminal);
        SetCurrentFolderForTesting("");
        unsetenv("XDG_CONFIG_HOME");
    }

    // The steps for the next modal run; each one runs when a loop waits for input.
    void Script(std::initializer_list<Step> next) { steps.assign(next.begin(), next.end()); }
    size_t StepsLeft() const { return steps.size(); }

    std::string PicturePath(const std::string& name) const { return base / ("bilder/" + name); }
    static void WritePicture(const std::string& path, COLORREF color, int width = 160, int height = 90)
    {
        CImage image;
        image.Create(width, height, 32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.SetPixel(x, y, color);
        ASSERT_EQ(image.Save(path.c_str()), S_OK) << path;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // The stored value of a key of "GLOBAL", "<absent>" when there is none.
    static std::string Stored(const char* key)
    {
        Stammdaten settings;
        return settings.ReadGlobal(key, "<absent>").GetString();
    }

    static CString TextOf(HWND dialog, int id)
    {
        CString text;
        CWnd::FromHandle(::GetDlgItem(dialog, id))->GetWindowText(text);
        return text;
    }
    static void TapAt(POINT p)
    {
        platform::gui::InjectMouseMove(p);
        platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, true);
        platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, false);
    }
    static void Tap(HWND dialog, int id)
    {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(dialog, id), &r);
        TapAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    // A tap on the first link of a markup text control.
    static void TapLink(HWND dialog, int id)
    {
        auto* text = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, id)));
        ASSERT_NE(text, nullptr);
        RECT r{};
        ASSERT_TRUE(text->GetLinkRect(0, &r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        text->ClientToScreen(&p);
        TapAt(p);
    }
    // The choice menu's first or last entry: taps just inside its top or bottom edge.
    static Step TapMenuEntry(bool last)
    {
        return [last](HWND menu) {
            RECT r{};
            ::GetWindowRect(menu, &r);
            TapAt(POINT{r.left + 30, last ? r.bottom - 8 : r.top + 8});
        };
    }
    // The open dialog takes the typed path.
    static Step Choose(const std::string& path)
    {
        return [path](HWND fileDialog) {
            ::SetDlgItemText(fileDialog, 1103, path.c_str());
            guitest::TapKey(VK_RETURN);
        };
    }
    // Runs the settings with the picture chosen and OK; the preview's colour after the choice.
    COLORREF ChoosePictureAndOk(const std::string& path)
    {
        COLORREF preview = CLR_INVALID;
        Script({
            [](HWND d) { Tap(d, 1039); },
            Choose(path),
            [&](HWND d) {
                preview = PreviewColor(d);
                Tap(d, IDOK);
            },
        });
        EXPECT_EQ(EditTerminalSettings(&owner), IDOK);
        EXPECT_EQ(StepsLeft(), 0u);
        return preview;
    }
    // The preview's colour in the middle of its lower half, where the bottom-aligned picture lies.
    static COLORREF PreviewColor(HWND dialog)
    {
        HWND preview = ::GetDlgItem(dialog, 1038);
        RECT r{};
        ::GetClientRect(preview, &r);
        return platform::gui::WindowPixel(preview, r.right / 2, r.bottom * 3 / 4);
    }

    platform::TempDir base;
    platform::TempDir config;
    guitest::ProbeWnd owner;

private:
    // The settings dialog passes its loops' idle messages to its owner; those of the choice menu
    // and of the open dialog go to the settings dialog itself, whose window procedure the first
    // step therefore wraps.
    bool RunNextStep(HWND waiting)
    {
        if (steps.empty()) return false;
        if (!s_watched) Watch(waiting);
        // A dialog shown on its first idle has painted itself, not yet its controls.
        ::RedrawWindow(waiting, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        Step step = std::move(steps.front());
        steps.pop_front();
        step(waiting);
        ::PostMessage(waiting, WM_NULL, 0, 0);  // a step that injects nothing still wakes the loop
        return true;
    }
    void Watch(HWND dialog)
    {
        s_watched = this;
        s_dialogProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TerminalSettingsTest::DialogProc)));
    }
    static LRESULT CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const WNDPROC proc = s_dialogProc;
        if (message == WM_ENTERIDLE && s_watched->RunNextStep(reinterpret_cast<HWND>(lParam)))
            return 0;
        if (message == WM_NCDESTROY) {
            ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
            s_watched = nullptr;
        }
        return ::CallWindowProc(proc, hwnd, message, wParam, lParam);
    }

    struct Services : platform::gui::WindowSystemServices {
        int MessageBox(const CString&, UINT, int) override { return IDOK; }
    } services;
    std::deque<Step> steps;
    static inline TerminalSettingsTest* s_watched = nullptr;
    static inline WNDPROC s_dialogProc = nullptr;
};

} // namespace terminaltest
