#include "ui/dialogs/UniUiServices.h"

#include "ui/dialogs/MessageBox.h"

int UniUiServices::MessageBox(const CString& text, UINT style, int autoCloseSeconds)
{
    return ShowMessageBox(text, style, autoCloseSeconds);
}
