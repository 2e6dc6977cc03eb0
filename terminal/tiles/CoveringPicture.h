#pragma once
// The terminal picture scaled to cover the touch tiles' area: centred, as large as the area's
// longer side needs, cut off where it reaches past the edges, over the background colour (which
// shows only under transparent pixels). The tiles paint it on the UI thread and the picture
// prefetch makes it ahead on its own thread; both through here, so that both give the same pixels.
// Any thread; each call uses only its own objects.
#include "platform/gui/gdi/CDC.h"
#include "ui/theme/CNewImage.h"

// Into dc, from its origin over width x height.
void DrawCoveringPicture(CNewImage& picture, CDC& dc, int width, int height, COLORREF background);

// A new width x height bitmap covered by picture, which it takes over and deletes; null when
// there was no memory for it.
HBITMAP CoverWithPicture(HBITMAP picture, int width, int height, COLORREF background);
