#pragma once
// Message boxes of the framework from the layers below the user interface, and the wording
// of the last system error. Callable from any thread (see platform/UiServices.h).
#include "platform/CString.h"
#include "platform/WinTypes.h"

// The system's message for the calling thread's last error, ending with CR LF.
CString GetLastErrorText();

// The file-error box (string 29022) with the last system error and the context (a path).
// Takes the error text before anything else can change it.
void ShowSystemError(const CString& context);

// The translated string resource id in the framework's message box; its result.
int ShowMessageBoxById(UINT id, UINT style, int autoCloseSeconds);
// The text in the framework's message box with up to three button captions, separated by "|",
// from the translated string resource buttonsTextId in place of the style's (see
// platform::UiServices::MessageBoxWithCaptions); its result.
int ShowMessageBoxButtonsById(const CString& text, UINT buttonsTextId, UINT style, int autoCloseSeconds);
