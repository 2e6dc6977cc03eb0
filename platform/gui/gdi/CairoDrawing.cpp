/*
 * Pairs cairo_save with cairo_restore around a library's drawing, so each Begin that returned a
 * context needs one End.
 */
#include "platform/gui/gdi/CairoDrawing.h"

#include <cairo.h>

#include "platform/gui/gdi/DeviceContext.h"

namespace platform::gui {

cairo_t* BeginCairoDrawing(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return nullptr;
    cairo_t* cr = PrepareCairo(*dc);
    if (cr) cairo_save(cr);
    return cr;
}

void EndCairoDrawing(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !dc->cr) return;
    // The path is not part of what cairo_restore brings back.
    cairo_new_path(dc->cr);
    cairo_restore(dc->cr);
    Touched(*dc);
}

} // namespace platform::gui
