#pragma once
// Whether an update is to be offered: what is decided before the operator is asked.
#include "platform/CString.h"

// True when the program folder lies on a network file system (NFS, SMB/CIFS): a program run
// from a share is updated where it is installed, not here.
bool IsProgramOnNetworkShare();

// False without any request when the program runs from a network share or no usable installer
// key is configured (InstallerSignature.h: no installer could pass the check); otherwise asks
// for the newest version (GetLatestVersion) and is true when it is above ownVersion. version
// and installerSize are those of the reply, -1 and 0 when there was none.
bool FindNewerVersion(int ownVersion, int& version, int& installerSize);
