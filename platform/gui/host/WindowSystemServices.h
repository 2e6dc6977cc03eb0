#pragma once
// What the window system can answer of platform/UiServices.h itself: the main window (set by
// the user interface), posting and sending to it, which thread is the user interface's, the
// clipboard and the open and save dialogs (platform/gui/dialogs/CommonDialogs.h). The user interface
// derives from it, adds the message box, and installs it (platform::InstallUiServices).
//
// Build it on the user-interface thread. Every function may be called from any thread: the
// clipboard and the file dialogs are reached on the user-interface thread through a send (false
// or an empty path when that thread's loop has ended); a file dialog blocks its caller until
// it is closed.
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
    // filter as MFC's; the dialog opens in the folder of initialPath (with its file name), over
    // the main window. The open dialog takes existing files only; the save dialog asks before
    // it replaces a file.
    CString OpenFileDialog(const CString& filter, const CString& initialPath) override;
    CString SaveFileDialog(const CString& filter, const CString& initialPath, const CString& defaultExtension) override;

private:
    std::atomic<HWND> m_mainWindow{nullptr};
    const DWORD m_uiThread;
    HWND m_helper = nullptr;  // runs clipboard calls on the user-interface thread
};

} // namespace platform::gui
