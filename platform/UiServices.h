#pragma once
// The services that the user interface offers to the layers below it. The user interface
// installs its implementation at start-up (before worker threads start) and removes it at
// shut-down (after they have stopped). Until then the free functions below answer as
// Windows does without a main window: message boxes IDCANCEL, posts false, sends 0.
//
// The free functions may be called from any thread; the implementation decides how a call
// reaches the user-interface thread (a message box off that thread blocks until answered).
#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace platform {

class UiServices {
public:
    virtual ~UiServices() = default;

    // text in the framework's markup; style MB_* flags; autoCloseSeconds 0: no automatic close.
    // Returns the id of the button that closed the box.
    virtual int MessageBox(const CString& text, UINT style, int autoCloseSeconds) = 0;
    // As MessageBox, with up to three button captions separated by "|" in place of those of the
    // style's buttons, in order (MB_OKCANCEL: OK, Cancel; MB_YESNOCANCEL: Yes, No, Cancel).
    // Services without captions of their own show the style's.
    virtual int MessageBoxWithCaptions(const CString& text, const CString& captions, UINT style,
                                       int autoCloseSeconds)
    {
        return MessageBox(text, style, autoCloseSeconds);
    }
    // PostMessage to the main window: false when there is none (the caller then still owns
    // whatever lParam points to).
    virtual bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // SendMessage to the main window: blocks until handled; 0 when there is none.
    virtual LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool HasMainWindow() = 0;
    virtual bool IsUiThread() = 0;
    // filter as MFC's ("Text|*.txt|All|*.*||"). Returns the chosen path, empty on cancel.
    virtual CString OpenFileDialog(const CString& filter, const CString& initialPath) = 0;
    virtual CString SaveFileDialog(const CString& filter, const CString& initialPath,
                                   const CString& defaultExtension) = 0;
    // Clipboard text in the ANSI code page.
    virtual bool SetClipboardText(const CString& text) = 0;
    virtual bool GetClipboardText(CString& text) = 0;
};

// nullptr removes the installed services.
void InstallUiServices(UiServices* services);
UiServices* GetUiServices();

// captions as MessageBoxWithCaptions; empty: the style's own.
int UiMessageBox(const CString& text, UINT style, int autoCloseSeconds = 0, const CString& captions = CString());
bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);
bool HasMainWindow();
// False while no user interface is installed.
bool IsUiThread();
CString RunOpenFileDialog(const CString& filter, const CString& initialPath);
CString RunSaveFileDialog(const CString& filter, const CString& initialPath, const CString& defaultExtension);
bool SetClipboardText(const CString& text);
bool GetClipboardText(CString& text);

} // namespace platform
