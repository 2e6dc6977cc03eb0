#pragma once
// A DC over a cairo surface that the caller owns: a PDF or print page, or an image. GetDeviceCaps
// reports the given DPI and the extent as the page (PHYSICALWIDTH/HEIGHT, TECHNOLOGY DT_RASPRINTER).
// GetPixel and SetPixel work only on image surfaces. Free it with DeleteDC; the DC holds a
// reference to the surface until then. One thread at a time.
#include "platform/gui/WinGdi.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gui {

HDC CreateSurfaceDC(cairo_surface_t* surface, SIZE extent, int dpi);

} // namespace platform::gui
