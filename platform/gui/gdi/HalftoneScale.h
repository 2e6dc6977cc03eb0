#pragma once
// A picture scaled into place with the filter of a HALFTONE StretchBlt, computed row by row in
// place of cairo's general compositing: the same pixels cairo gives for a surface pattern with
// CAIRO_FILTER_GOOD, CAIRO_EXTEND_PAD and the SOURCE operator, for a pattern matrix without
// rotation or mirroring that enlarges or reduces by less than 4/3 (a picture fitted to a
// screen of about its size). There cairo blends the two nearest pixels each way with pixman's
// bilinear filter; here the sample positions and sums are those same fixed-point steps, with
// the positions of a column or row worked out once per blit instead of once per pixel.
#include <cairo.h>
#include <vector>

#include "platform/WinTypes.h"

namespace platform::gui {

// Writes the scaled source into the boxes (target pixels; they lie inside the target and
// together are what cairo's clip lets through). matrix maps target pixels to source pixels, as
// the pattern matrix cairo composites with. False when the case is not one this handles (other
// formats or surfaces, rotation, mirroring, larger reductions, sizes beyond fixed point);
// nothing is drawn then.
bool ScaleHalftone(cairo_surface_t* target, const std::vector<RECT>& boxes, cairo_surface_t* source,
                   const cairo_matrix_t& matrix);

// Whether the 256-bit registers are used where the processor has them (they are by default);
// returns the previous choice. For tests of the narrower form.
bool UseWideRegisters(bool on);

} // namespace platform::gui
