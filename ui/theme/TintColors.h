#pragma once
// Row tints: three fixed palettes of eight colours that tint list rows and group entries by a
// colour number. Any thread.
#include "platform/WinTypes.h"

// 0-7 the pale, 8-15 the light, 16-23 the strong palette; 0xFFFFFF for any other number.
COLORREF GetTintColor(int number);
// The light palette's entry for 0-7; 0xFFFFFF otherwise.
COLORREF GetTintColorLight(int number);
