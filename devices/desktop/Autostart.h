#pragma once
// Whether the terminal starts by itself when the kiosk user's desktop session starts: a
// link in the Startup folder (ShellLink.h) that runs this program in its base folder. Any
// thread may call these.
#include "platform/CString.h"

// The link's name: the value "IconName" of the key
// "HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Vek", or string 128 while that is empty.
CString GetIconName();

// on: writes the link, which starts the running program with the base folder (the folder
// current at start) as its working folder, so that it finds its data there again.
// off: removes the link when it is there. Failures are not reported.
void SetAutostart(bool on);
