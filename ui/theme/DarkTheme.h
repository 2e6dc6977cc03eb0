#pragma once
// The switch from the classic light look to the touch scheme, and the framework's contrast rule
// for text on a coloured ground.
#include "platform/WinTypes.h"

// White on a ground of luminance up to 150, 0x141414 from 151 on.
COLORREF ContrastTextColor(COLORREF ground);

// Sets the touch style (option 6 = 1) and overwrites the colours of the touch scheme. Once,
// during start-up before any window exists: controls copy their colours when they are built,
// and nothing switches back. The application may adjust single entries afterwards.
void ApplyDarkTheme();
