#pragma once
// The peers of the screen benchmarks: a frame drawn with cairo is presented by copying it to a
// screen image, as a window's pixels are copied to the screen.
#include <cairo.h>

inline void PresentPeerFrame(cairo_surface_t* frame, cairo_surface_t* screen)
{
    cairo_t* present = cairo_create(screen);
    cairo_set_source_surface(present, frame, 0, 0);
    cairo_set_operator(present, CAIRO_OPERATOR_SOURCE);
    cairo_paint(present);
    cairo_destroy(present);
    cairo_surface_flush(screen);
}
