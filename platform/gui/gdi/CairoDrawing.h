#pragma once
// Drawing on a DC through cairo itself, for a library that draws with cairo (a PDF page
// renderer). Between BeginCairoDrawing and EndCairoDrawing the context's user space is the DC's
// device space (pixels from its top left) with the DC's clip set; End marks what the DC draws
// on as changed and puts the context back as it was. On the DC's thread.
#include "platform/gui/WinHandles.h"

typedef struct _cairo cairo_t;

namespace platform::gui {

cairo_t* BeginCairoDrawing(HDC dc);  // null when dc is no DC
void EndCairoDrawing(HDC dc);

} // namespace platform::gui
