/*
 * Measures a text in one of two ways, chosen on each call. With a host it creates the font on a
 * screen DC and converts pixels with the cached DPI; otherwise it uses standard glyph widths. Both
 * ways give whole tenths of a millimetre, fractions cut off.
 */
#include "document/PageMeasureText.h"

#include <algorithm>

#include "document/StandardFontMetrics.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/ScreenDC.h"
#include "platform/gui/host/Host.h"

namespace {

struct ScreenResolution {
    int x = 0;
    int y = 0;
};

// The screen's DPI, read once and kept; at least 72 each way.
ScreenResolution ScreenDpi(CDC& screen)
{
    static const ScreenResolution dpi {std::max(72, screen.GetDeviceCaps(LOGPIXELSX)),
                                       std::max(72, screen.GetDeviceCaps(LOGPIXELSY))};
    return dpi;
}

SIZE MeasureOnScreen(const CString& face, int size, const CString& text)
{
    ScreenDC screen;
    const ScreenResolution dpi = ScreenDpi(screen);
    SIZE extent {};
    const int saved = screen.SaveDC();
    CXFont font;
    if (font.CreatePointFontForLanguage(size * 10, face, &screen)) {
        screen.SelectObject(&font);
        const CSize measured = screen.GetTextExtent(text);
        TEXTMETRIC metrics;
        screen.GetTextMetrics(&metrics);
        // At 96 DPI a width of 100 pixels gives 100 * 254 / 96 * 1.03 = 272.
        extent.cx = LONG(measured.cx * 254.0 / dpi.x * 1.03);
        extent.cy = LONG((metrics.tmHeight + metrics.tmExternalLeading) * 254.0 / dpi.y);
    }
    // Deselects the font before its destructor runs, which happens before that of screen.
    screen.RestoreDC(saved);
    return extent;
}

} // namespace

SIZE PageMeasureText(const CString& face, int size, const CString& text)
{
    if (platform::gui::GetHost())
        return MeasureOnScreen(face, size, text);
    // 35.4 / 10: points in tenths of a millimetre, slightly generous (254 / 72 = 35.28 / 10)
    SIZE extent;
    extent.cx = LONG(double(HelveticaBoldTextWidth(text, text.GetLength())) * size * 35.4 / 10000);
    // Size 10 gives 10 + 2 = 12 points, so 42.
    extent.cy = LONG((size + size * 200 / 1000) * 35.4 / 10);
    return extent;
}
