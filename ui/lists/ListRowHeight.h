#pragma once
// The row height of the lists measured by their owner (the owner-data lists, and the dialogs'
// owner-drawn list views under list style 2), from the owner-data list font (foundation/gui/
// ListFontSettings.h) on the screen. UI thread.

// The edge of the row images for a list font size in tenths of a point: 16 up to 9 points, 20
// up to 10, 24 above.
int ListImageSize(int pointSize);

// In pixels: the larger of the text height or the image size and the row spacing + external
// leading + text height, plus a sixth of the text height. Stores the font's average character
// width (ListAverageCharWidth) for the column widths. An unset font size counts as 90.
int CalcListRowHeight();
