#pragma once
// The auto-repeat of a held spin button, at the keyboard's pace: the first repeat after the
// keyboard delay (SPI_GETKEYBOARDDELAY, 0-3: (value + 1) x 250 ms) on timer 97, then one at the
// keyboard rate (SPI_GETKEYBOARDSPEED, 0-31: every 400 - 12 x value ms) on timer 96. With the
// window system's values (1 and 31) that is 500 ms, then every 28 ms. UI thread.
#include "platform/gui/window/CWnd.h"

constexpr UINT_PTR kSpinDelayTimer = 97;
constexpr UINT_PTR kSpinRepeatTimer = 96;

UINT SpinFirstRepeatDelayMs();
UINT SpinRepeatIntervalMs();

// One tick of a running repeat (phase 1 waiting for the first repeat, 2 repeating): after the
// first delay the repeat timer takes over and the phase becomes 2. Returns the cursor in the
// window's client coordinates, where the held button is looked for.
CPoint SpinRepeatTick(CWnd& window, UINT_PTR& timer, int& phase);
