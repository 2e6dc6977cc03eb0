#pragma once
// Pictures of what the window system drew: a window as it stands on its top-level window's
// surface, a bitmap, a pixel. For tests, tools and screenshots; call on the window's thread.
#include <string>

#include "platform/gui/WinGdi.h"
#include "platform/gui/WinUser.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gui {

// The whole window (frame included) as a PNG file; false when it has not been painted or the
// file cannot be written.
bool WriteWindowPng(HWND hwnd, const std::string& path);
bool WriteBitmapPng(HBITMAP bitmap, const std::string& path);
// A pixel of the window in window coordinates (0, 0 = its top-left corner); CLR_INVALID outside.
COLORREF WindowPixel(HWND hwnd, int x, int y);
COLORREF SurfacePixel(cairo_surface_t* surface, int x, int y);

} // namespace platform::gui
