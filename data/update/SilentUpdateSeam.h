#pragma once
// The silent online update that the framework's start-up checks run: the update installs its
// operation here (bool (installer name, parent window) -> true only when it started an installer).
// Until one is installed the update does nothing and starts nothing. UI thread.
#include "platform/CString.h"

class CWnd;

using SilentUpdateFunction = bool (*)(const CString& installerName, CWnd* parent);

// Null: no update.
void SetSilentUpdateFunction(SilentUpdateFunction function);
// The installed update's result; false while none is installed.
bool RunSilentInternetUpdate(const CString& installerName, CWnd* parent);
