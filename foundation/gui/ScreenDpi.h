#pragma once
// The screen's logical DPI: 96 at 100 % scaling, 144 at 150 %, as the user's scaling and not
// the panel's physical density. Taken from the setting "ScreenDpi" in this computer's section
// of data.ini, else from the desktop's Xft.dpi, else 96. Call at start-up on the UI thread,
// before windows and fonts are made.
#include "platform/CString.h"

class CUniStammdaten;

inline constexpr int kDefaultScreenDpi = 96;

// The DPI the settings and the desktop give (values outside 48-960 are not taken).
int ReadScreenDpiSetting(CUniStammdaten& settings);
// Makes it the window system's screen DPI and drops the measurements kept for the old one.
void ApplyScreenDpiSetting(CUniStammdaten& settings);

// Xft.dpi of an X resource string ("Xft.dpi:\t144\n"), rounded; 0 when it is not there.
int ParseXftDpi(const char* resources);
// Xft.dpi of the X display the desktop runs ($DISPLAY); 0 without one.
int ReadDesktopDpi();
