/*
 * Turns string resources and the last system error into texts for the platform's message box. The
 * two functions taking a style return the box's result, while the error box drops it.
 */
#include "foundation/system/MessageBoxes.h"

#include "foundation/translation/Translation.h"
#include "platform/SystemError.h"
#include "platform/UiServices.h"

namespace {
constexpr UINT kFileErrorText = 29022;
} // namespace

// Error codes are kept per thread, so this must run on the thread that failed, before its next
// system call.
CString GetLastErrorText() { return platform::GetSystemErrorText(int(GetLastError())); }

void ShowSystemError(const CString& context)
{
    const CString error = GetLastErrorText();
    CString message;
    FormatText(message, kFileErrorText, error, context);
    platform::UiMessageBox(message, MB_ICONEXCLAMATION, 0);
}

int ShowMessageBoxById(UINT id, UINT style, int autoCloseSeconds)
{
    CString text;
    LoadText(text, id);
    return platform::UiMessageBox(text, style, autoCloseSeconds);
}

int ShowMessageBoxButtonsById(const CString& text, UINT buttonsTextId, UINT style, int autoCloseSeconds)
{
    CString captions;
    LoadText(captions, buttonsTextId);
    // The captions go on as the one loaded text; nothing is split here.
    return platform::UiMessageBox(text, style, autoCloseSeconds, captions);
}
