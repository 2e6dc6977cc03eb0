#pragma once
// The remaining time on the terminal's tiles.
#include "platform/CString.h"

// "m:ss" with as many minutes as there are (3725 gives "62:05"); empty for a negative value.
CString FormatMinutesSeconds(int seconds);
