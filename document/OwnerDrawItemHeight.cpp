/*
 * Measures the item list font on the screen and derives a row height with some air around the
 * text.
 */
#include "document/OwnerDrawItemHeight.h"

#include <algorithm>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ListFontSettings.h"
#include "foundation/gui/ScreenDC.h"

int CalcOwnerDrawItemHeight()
{
    ListFontSetting& setting = ItemListFont();
    if (setting.pointSize < 0)
        setting.pointSize = kUnsetListFontSize;
    const int size = setting.pointSize;

    ScreenDC screen;
    TEXTMETRIC metrics {};
    CXFont font;
    // If the font cannot be created the metrics stay zero and the minimum decides.
    if (font.CreatePointFontForLanguage(size, GetDefaultFontFace(), &screen)) {
        CFont* previous = screen.SelectObject(&font);
        screen.GetTextMetrics(&metrics);
        screen.SelectObject(previous);
    }

    const int h = metrics.tmHeight;
    const int minimum = size <= 90 ? 16 : size <= 100 ? 20 : 24;
    // Size 90, text height 15, spacing 2 and no leading give max(20, 19), so 20.
    return std::max(setting.rowSpacing + h + h / 4 + int(metrics.tmExternalLeading), std::max(h, minimum) + h / 4);
}
