/*
 * Converts sizes between 96 DPI and the screen's DPI. Factors and base units are computed on first
 * use and cached in globals whose start values mean "not measured"; ForgetScreenMeasurements puts
 * those values back. The dialog-unit conversion builds on the cached base units.
 */
#include "foundation/gui/DpiScaling.h"

#include <algorithm>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ScreenDC.h"

namespace {

double g_unscaleFactor = -1;  // negative: not measured
double g_sizeScaleFactor = 0;  // 0: not measured
CSize g_dialogBaseUnits(0, 0);  // width 0: not computed

int ScreenDpi()
{
    return ScreenDC().GetDeviceCaps(LOGPIXELSX);
}

double ScreenFactor(double lowest, double highest)
{
    return std::clamp(ScreenDpi() / 96.0, lowest, highest);
}

} // namespace

int UnscalePointSize(int pointSize)
{
    return pointSize;
}

int UnscaleForDpi(int value, int minimum)
{
    if (g_unscaleFactor < 0) g_unscaleFactor = ScreenFactor(1.0, 1.5);
    // At 144 DPI a value of 20 gives 20 / 1.5 + 0.5 = 13.8, so 13.
    return std::max(minimum, static_cast<int>(value / g_unscaleFactor + 0.5));
}

CSize ScaleSizeForDpi(int width, int height)
{
    if (g_sizeScaleFactor == 0) g_sizeScaleFactor = ScreenFactor(1.0, 2.0);
    if (g_sizeScaleFactor <= 1.25) return CSize(width, height);
    // At 144 DPI, 16 x 15 becomes 24 x 22, as 22.5 is truncated.
    auto scale = [](int side) { return std::max(side, static_cast<int>(side * g_sizeScaleFactor)); };
    return CSize(scale(width), scale(height));
}

CSize GetDialogBaseUnits()
{
    if (g_dialogBaseUnits.cx != 0) return g_dialogBaseUnits;
    const int dpi = std::max(96, ScreenDpi());
    if (dpi == 96) {
        TEXTMETRIC metrics;
        GetFontMetrics(metrics, 90, GetDefaultFontFace());
        // The metrics are all zero when the font could not be made; the floor of 1 still gives a
        // width other than 0, which marks the units as computed.
        g_dialogBaseUnits = CSize(std::max<int>(1, metrics.tmAveCharWidth), std::max<int>(1, metrics.tmHeight));
    } else {
        // At 144 DPI this is 9 x 22, as 22.5 loses its fraction in the integer division.
        g_dialogBaseUnits = CSize(dpi * 6 / 96, dpi * 15 / 96);
    }
    return g_dialogBaseUnits;
}

void MapDialogUnitsToPixels(RECT& rect)
{
    const CSize units = GetDialogBaseUnits();
    if (units.cx < 1 || units.cy < 1) return;
    rect.left = MulDiv(rect.left, units.cx, 4);
    rect.top = MulDiv(rect.top, units.cy, 8);
    rect.right = MulDiv(rect.right, units.cx, 4);
    rect.bottom = MulDiv(rect.bottom, units.cy, 8);
}

void ForgetScreenMeasurements()
{
    g_unscaleFactor = -1;
    g_sizeScaleFactor = 0;
    g_dialogBaseUnits = CSize(0, 0);
}
