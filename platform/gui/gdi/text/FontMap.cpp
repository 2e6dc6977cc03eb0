#include "platform/gui/gdi/text/FontMap.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace platform::gui {

PangoFontMap* ThreadFontMap()
{
    // Once per process, before pango makes its first font map; pango's own load then finds
    // the configuration in place.
    static const bool configured = FcInit() == FcTrue;
    (void)configured;
    return pango_cairo_font_map_get_default();
}

PangoContext* NewTextContext()
{
    PangoContext* context = pango_font_map_create_context(ThreadFontMap());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 96.0);
    return context;
}

} // namespace platform::gui
