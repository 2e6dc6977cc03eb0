#pragma once
// The hand cursor of links and buttons: the system's (IDC_HAND), or the cursor of resource-id
// entry 0 when the system has none. Loaded once for the process. UI thread.
#include "platform/gui/WinUser.h"

HCURSOR LoadHandCursor();
