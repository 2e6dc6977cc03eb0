#pragma once
// The terminal's settings dialogs on the off-screen host in the terminal's look: a fresh
// program folder (computer "KASSE-1"), the window system's services with a main window that passes WM_CARD_ID to the
// active window as the main frame does, message boxes recorded instead of shown, and a script
// for the modal loops whose steps may wait for something that arrives from another thread.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/system/ComputerName.h"
#include "foundation/system/Folders.h"
#include "platform/Messages.h"
#include "platform/gui/host/WindowSystemServices.h"
#include "terminal/app/TerminalLook.h"
#include "tests/ui/UiTestSupport.h"

namespace dialogtest {

class RecordingServices : public platform::gui::WindowSystemServices {
public:
    struct Box {
        CString text;
        UINT style;
        int autoCloseSeconds;
    };
    int MessageBox(const CString& text, UINT style, int autoCloseSeconds) override
    {
        std::lock_guard guard(m_lock);
        boxes.push_back({text, style, autoCloseSeconds});
        return IDOK;
    }
    CString OpenFileDialog(const CString&, const CString&) override { return CString(); }
    CString SaveFileDialog(const CString&, const CString&, const CString&) override { return CString(); }

    std::vector<Box> Boxes()
    {
        std::lock_guard guard(m_lock);
        return boxes;
    }

private:
    std::mutex m_lock;
    std::vector<Box> boxes;
};

// A step returns true when it is done; until then it is called again each time the loop idles.
using Step = std::function<bool(HWND dialog)>;

// Runs steps while a modal loop owned by `owner` waits for input. A step that is not done
// within the bound ends the dialog with IDCANCEL and fails the test.
class WaitingScript {
public:
    WaitingScript(guitest::ProbeWnd& owner, std::vector<Step> steps, int boundMs = 10000)
        : WaitingScript(std::move(steps), boundMs)
    {
        owner.onMessage = [this](UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            if (message != WM_ENTERIDLE) return false;
            Run(reinterpret_cast<HWND>(lParam));
            return true;
        };
    }
    // For a loop inside the dialog (a choice list), whose WM_ENTERIDLE calls Run.
    explicit WaitingScript(std::vector<Step> steps, int boundMs = 10000) : m_steps(std::move(steps)), m_boundMs(boundMs) {}

    void Run(HWND window)
    {
        if (m_next >= m_steps.size()) return;
        const auto now = std::chrono::steady_clock::now();
        if (!m_started) {
            m_started = true;
            m_stepStart = now;
        }
        if (m_steps[m_next](window)) {
            ++m_next;
            m_stepStart = now;
        } else if (now - m_stepStart > std::chrono::milliseconds(m_boundMs)) {
            ADD_FAILURE() << "step " << m_next << " not done in time";
            m_next = m_steps.size();
            PostMessage(window, WM_COMMAND, IDCANCEL, 0);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        PostMessage(window, WM_NULL, 0, 0);  // wakes the loop for the next call
    }
    size_t StepsDone() const { return m_next; }

private:
    std::vector<Step> m_steps;
    int m_boundMs;
    size_t m_next = 0;
    bool m_started = false;
    std::chrono::steady_clock::time_point m_stepStart;
};

inline Step Do(std::function<void(HWND)> action)
{
    return [action](HWND dialog) {
        action(dialog);
        return true;
    };
}
inline Step WaitFor(std::function<bool()> condition)
{
    return [condition](HWND) { return condition(); };
}
inline Step Press(UINT id)
{
    return Do([id](HWND dialog) { PostMessage(dialog, WM_COMMAND, id, 0); });
}

inline std::string ItemText(HWND dialog, int id)
{
    char buffer[512] = {};
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

class SettingsDialogTest : public uitest::UiTest {
protected:
    SettingsDialogTest()
    {
        char folder[] = "/tmp/vek-dialogs-XXXXXX";
        if (mkdtemp(folder)) m_folder = folder;
        std::filesystem::create_directory(m_folder / "daten");
        SetCurrentFolderForTesting(m_folder.c_str());
        SetComputerNameForTesting("KASSE-1");
        ApplyTerminalLook();

        owner.CreateTop(RECT{0, 0, 640, 480});
        frame.CreateTop(RECT{0, 0, 10, 10}, WS_POPUP);
        frame.onMessage = [](UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (message != WM_CARD_ID) return false;
            if (HWND active = GetActiveWindow()) SendMessage(active, message, wParam, lParam);
            return true;
        };
        services.SetMainWindow(frame.m_hWnd);
        platform::InstallUiServices(&services);
    }
    ~SettingsDialogTest() override
    {
        platform::InstallUiServices(nullptr);
        SetComputerNameForTesting("");
        SetCurrentFolderForTesting("");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string DataIni() const
    {
        std::ifstream in(m_folder / "daten" / "data.ini", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    std::string PngPath(const char* name) const { return std::string(VEK_BINARY_DIR) + "/" + name; }

    std::filesystem::path m_folder;
    RecordingServices services;
    guitest::ProbeWnd owner;
    guitest::ProbeWnd frame;
};

} // namespace dialogtest
