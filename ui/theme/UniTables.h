#pragma once
// The framework's look as data: three process-wide tables that every owner-drawn control reads
// when it is built. Options (15 entries; entry 6 is the style: 0 classic, 1 touch, 2 touch with
// the flat command images), resource ids (22 entries: cursors, bitmaps and the manual's command,
// so that an application can put its own resources in) and colours (80 COLORREF entries, the
// classic scheme until ApplyDarkTheme). Entries out of range read as the neutral value (option
// 0, id 0, colour 0xFFFFFF) and are ignored when set.
//
// Written only during start-up, before any window and any other thread exists; read without
// locks afterwards.
#include "platform/WinTypes.h"

inline constexpr unsigned UNI_OPTION_COUNT = 15;
inline constexpr unsigned UNI_RESOURCE_ID_COUNT = 22;
inline constexpr unsigned UNI_COLOR_COUNT = 80;

// The style option and its values (code tests for a touch style as style > 0).
inline constexpr unsigned UNI_OPTION_STYLE = 6;
inline constexpr int UNI_STYLE_CLASSIC = 0;
inline constexpr int UNI_STYLE_TOUCH = 1;
inline constexpr int UNI_STYLE_TOUCH_FLAT = 2;

int GetUniOption(unsigned entry);
int GetUniResourceId(unsigned entry);
COLORREF GetUniColor(unsigned entry);

// Single entries an application adjusts after the framework start (and after ApplyDarkTheme).
void SetUniOption(unsigned entry, int value);
void SetUniResourceId(unsigned entry, int id);
void SetUniColor(unsigned entry, COLORREF color);
