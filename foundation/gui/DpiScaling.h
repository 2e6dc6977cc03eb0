#pragma once
// Sizes at the screen's logical DPI (GetDeviceCaps(LOGPIXELSX) of the screen, 96 at 100 %):
// font sizes brought back to their design size, pixel sizes scaled up on screens above
// 125 %, and dialog units to pixels. Each factor is measured once and kept until
// ForgetScreenMeasurements. UI thread; no lock.
#include "platform/WinGeometry.h"
#include "platform/WinTypes.h"

// The size in tenths of a point, unchanged.
int UnscalePointSize(int pointSize);
// value / (DPI / 96, clamped to 1.0-1.5), rounded, at least minimum.
int UnscaleForDpi(int value, int minimum);
// Above 125 % each side becomes side x (DPI / 96, clamped to 1.0-2.0), truncated, never
// smaller; unchanged up to 125 %.
CSize ScaleSizeForDpi(int width, int height);

// The dialog base units (width, height): at 96 DPI the average character width and the height
// of the default face at 9 points; above, DPI x 6 / 96 and DPI x 15 / 96.
CSize GetDialogBaseUnits();
// Converts a rectangle in dialog units to pixels (x by width / 4, y by height / 8); unchanged
// when a base unit is below 1.
void MapDialogUnitsToPixels(RECT& rect);

// Drops the kept factors and base units, so the next use measures the screen again (after
// the screen's DPI was changed).
void ForgetScreenMeasurements();
