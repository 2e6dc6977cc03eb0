/*
 * Determines the screen DPI and hands it to the window system. The setting is tried first, and the
 * X display is opened only when the setting is out of range. Each source reports 0 for "no value",
 * which the range check rejects, so the next one is used.
 */
#include "foundation/gui/ScreenDpi.h"

#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/settings/CUniStammdaten.h"
#include "foundation/gui/DpiScaling.h"
#include "platform/gui/WindowSystem.h"

namespace {

bool Plausible(int dpi)
{
    return dpi >= 48 && dpi <= 960;
}

} // namespace

int ParseXftDpi(const char* resources)
{
    static const char kName[] = "Xft.dpi:";
    for (const char* line = resources; line && *line;) {
        const char* end = std::strchr(line, '\n');
        if (std::strncmp(line, kName, sizeof kName - 1) == 0) {
            char* parsed = nullptr;
            const double value = std::strtod(line + sizeof kName - 1, &parsed);
            // strtod skips the tab after the colon, and an unmoved end pointer means no number was
            // found. "143.6" gives 144. The first matching line decides, even when its value is
            // unusable.
            if (parsed != line + sizeof kName - 1 && value > 0 && value < 10000) return static_cast<int>(std::lround(value));
            return 0;
        }
        line = end ? end + 1 : nullptr;
    }
    return 0;
}

int ReadDesktopDpi()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return 0;
    Display* connection = XOpenDisplay(nullptr);
    if (!connection) return 0;
    // The resource string belongs to the connection, so it is parsed before the display is closed.
    const int dpi = ParseXftDpi(XResourceManagerString(connection));
    XCloseDisplay(connection);
    return dpi;
}

int ReadScreenDpiSetting(CUniStammdaten& settings)
{
    const int configured = settings.ReadLocalInt("ScreenDpi", 0);
    if (Plausible(configured)) return configured;
    const int desktop = ReadDesktopDpi();
    return Plausible(desktop) ? desktop : kDefaultScreenDpi;
}

void ApplyScreenDpiSetting(CUniStammdaten& settings)
{
    platform::gui::SetScreenDpi(ReadScreenDpiSetting(settings));
    // Comes after the new DPI is set, so nothing measured at the old one stays cached.
    ForgetScreenMeasurements();
}
