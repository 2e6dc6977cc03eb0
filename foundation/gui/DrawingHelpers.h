#pragma once
// Small drawing tools of the owner-drawn controls: the default dialog face, a vertical colour
// gradient, a translucent rectangle, and colour brightness and contrast by luminance. Colours
// are COLORREF (0x00BBGGRR); the results of the colour operations have 0 in bits 24-31.
// UI thread (the default face is computed once and kept).
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CDC;

// "Segoe UI" when an 8-point font of that face can be made, else "MS Shell Dlg".
const CString& GetDefaultFontFace();

// Paints the rectangle line by line from the top colour to the bottom colour (the last line
// in exactly the bottom colour), composed off screen and copied in one blit.
void FillVerticalGradient(CDC* dc, COLORREF top, COLORREF bottom, const RECT& rect);
// Blends the colour over the rectangle at a constant opacity (0 invisible, 255 opaque).
void FillRectAlpha(CDC* dc, COLORREF color, BYTE alpha, const RECT& rect);

// Luminance 0-255 with the ITU-R BT.709 weights, truncated.
int ColorLuminance(COLORREF color);
// Each channel plus delta, clamped to 0-255.
COLORREF AdjustBrightness(COLORREF color, int delta);
// Dark colours (luminance up to 160) get lighter by delta, light ones darker.
COLORREF ContrastShift(COLORREF color, int delta);
