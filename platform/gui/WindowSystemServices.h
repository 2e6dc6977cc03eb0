#pragma once
// What the window system can answer of platform/UiServices.h itself: the main window (set by
// the user interface), posting and sending to it, which thread is the user interface's, and the
// clipboard. The user interface derives from it, adds the message box and the file dialogs, and
// installs it (platform::InstallUiServices).
//
// Build it on the user-interface thread. Every function may be called from any thread: the
// clipboard is reached on the user-interface thread through a send (false when that thread's
// loop has ended).
#include <atomic>

#include "platform/UiServices.h"
#include "platform/gui/WinUser.h"

namespace platform::gui {

class WindowSystemServices : public platform::UiServices {
public:
    WindowSystemServices();
    ~WindowSystemServices() override;
    WindowSystemServices(const WindowSystemServices&) = delete;
    WindowSystemServices& operator=(const WindowSystemServices&) = delete;

    // The window that posts and sends go to (null: none).
    void SetMainWindow(HWND hwnd) { m_mainWindow = hwnd; }
    HWND GetMainWindow() const { return m_mainWindow; }

    bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool HasMainWindow() override;
    bool IsUiThread() override;
    bool SetClipboardText(const CString& text) override;
    bool GetClipboardText(CString& text) override;

private:
    std::atomic<HWND> m_mainWindow{nullptr};
    const DWORD m_uiThread;
    HWND m_helper = nullptr;  // runs clipboard calls on the user-interface thread
};

} // namespace platform::gui
