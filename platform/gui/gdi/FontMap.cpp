#include "platform/gui/gdi/FontMap.h"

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

} // namespace platform::gui
