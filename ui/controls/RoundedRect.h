#pragma once
// The rounded rectangles of the button faces, drawn by GDI's rules (right and bottom edges
// outside) with a 1-pixel pen; the DC's pen and brush are left as they were.
#include "platform/WinTypes.h"

class CDC;

// Outlined in the outline colour and filled with the fill colour.
void DrawRoundedRect(CDC* dc, const RECT& rect, int corner, COLORREF outline, COLORREF fill);
// The outline alone.
void DrawRoundedOutline(CDC* dc, const RECT& rect, int corner, COLORREF outline);
