#pragma once
// The row height of owner-drawn list views, from the item list font (foundation/gui/
// ListFontSettings.h) measured on the screen. UI thread.

// In pixels; sets the item list font size to 90 while it is unset.
int CalcOwnerDrawItemHeight();
