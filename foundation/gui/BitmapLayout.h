#pragma once
// Placing pictures in rectangles, and the two-colour vertical gradient of the controls.
#include "platform/WinGeometry.h"
#include "platform/WinTypes.h"

class CDC;

// width x height scaled to fit the rectangle (no upper limit) and centred both ways; empty
// when a side is 0 or a scaled side is 2 px or less.
CRect FitSizeInRect(int width, int height, const RECT& rect);
// width x height placed by DrawText alignment flags (DT_RIGHT, DT_CENTER, DT_BOTTOM,
// DT_VCENTER); an axis on which it does not fit keeps the rectangle's left or top.
CRect AlignSizeInRect(UINT flags, int width, int height, const RECT& rect);
// A vertical GradientFill from the top colour to the bottom colour. A bottom colour of 1: the
// bottom is the top colour and the top that colour lightened by 10 % per channel.
void GradientFillRect(CDC* dc, COLORREF topColor, COLORREF bottomColor, int left, int top, int right, int bottom);
