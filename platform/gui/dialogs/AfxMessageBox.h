#pragma once
// MFC's message box of the application: through the installed user-interface services
// (platform/UiServices.h, the framework's box) when there are any, else the window system's
// own MessageBox over the active window with the application's name as caption.
#include "platform/WinTypes.h"

int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
