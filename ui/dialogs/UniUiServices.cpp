/*
 * Forwards both message box calls to the framework's functions, which themselves bring a worker's
 * call to the user-interface thread.
 */
#include "ui/dialogs/UniUiServices.h"

#include "ui/dialogs/MessageBox.h"

int UniUiServices::MessageBox(const CString& text, UINT style, int autoCloseSeconds)
{
    return ShowMessageBox(text, style, autoCloseSeconds);
}

int UniUiServices::MessageBoxWithCaptions(const CString& text, const CString& captions, UINT style, int autoCloseSeconds)
{
    return ShowMessageBoxButtons(text, captions, style, autoCloseSeconds);
}
