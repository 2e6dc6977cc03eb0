#pragma once
// The cloud database client's process-wide settings, set by the framework's start: the address
// of the login script and the TLS switch its HTTP connections are opened with (1 by default).
// Written once at start-up on the UI thread, read afterwards.
#include "platform/CString.h"

void SetCloudLoginAddress(const CString& address);
CString GetCloudLoginAddress();
void SetCloudTlsSwitch(int tls);
int GetCloudTlsSwitch();
