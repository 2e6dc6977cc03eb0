#pragma once
// The framework's user-interface services for the layers below it (platform/UiServices.h): the
// window system's part (main window, posts and sends, clipboard, file dialogs) with the
// framework's message box (MessageBox.h). Installed with platform::InstallUiServices, it makes
// every box of the lower layers (ShowMessageBoxById, ShowMessageBoxButtonsById with its captions,
// ShowSystemError, the serial port's and the PDF writer's boxes, AfxMessageBox) this one.
//
// Build it on the user-interface thread; its calls come from any thread.
#include "platform/gui/host/WindowSystemServices.h"

class UniUiServices : public platform::gui::WindowSystemServices {
public:
    int MessageBox(const CString& text, UINT style, int autoCloseSeconds) override;
    int MessageBoxWithCaptions(const CString& text, const CString& captions, UINT style, int autoCloseSeconds) override;
};
