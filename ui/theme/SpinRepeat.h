#pragma once
// The auto-repeat of a held spin button, at the keyboard's pace: the first repeat after the
// keyboard delay (SPI_GETKEYBOARDDELAY, 0-3: (value + 1) x 250 ms) on timer 97, then one at the
// keyboard rate (SPI_GETKEYBOARDSPEED, 0-31: every 400 - 12 x value ms) on timer 96. With the
// window system's values (1 and 31) that is 500 ms, then every 28 ms. UI thread.
#include "platform/gui/WinUser.h"

constexpr UINT_PTR kSpinDelayTimer = 97;
constexpr UINT_PTR kSpinRepeatTimer = 96;

UINT SpinFirstRepeatDelayMs();
UINT SpinRepeatIntervalMs();
