#pragma once
// This program's id among the clients of the cloud drive: the computer name, "." and the tick
// count at the first call modulo 10000 ("%s.%lu"). Made once, by whichever thread asks first, and
// the same for the rest of the process. The drive client sends it as "from" at its login; the live
// channel drops the changes that carry it.
#include "platform/CString.h"

CString GetCloudClientId();
