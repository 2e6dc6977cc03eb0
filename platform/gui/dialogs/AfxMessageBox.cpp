/*
 * Chooses the box anew at each call, so services installed later take over; null text is replaced
 * only on that path.
 */
#include "platform/gui/dialogs/AfxMessageBox.h"

#include "platform/UiServices.h"
#include "platform/gui/window/CWinApp.h"
#include "platform/gui/WinUser.h"

int AfxMessageBox(LPCSTR text, UINT type, UINT)
{
    if (platform::GetUiServices()) return platform::UiMessageBox(text ? text : "", type);
    CWinApp* app = AfxGetApp();
    return ::MessageBox(::GetActiveWindow(), text, app && app->m_pszAppName ? app->m_pszAppName : "", type);
}
