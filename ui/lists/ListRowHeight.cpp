/*
 * Measures the list font on a screen DC and derives the row height from it; when the font cannot
 * be created the metrics stay zero, and image size and row spacing alone decide.
 */
#include "ui/lists/ListRowHeight.h"

#include <algorithm>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ListFontSettings.h"
#include "foundation/gui/ScreenDC.h"

int ListImageSize(int pointSize)
{
    return pointSize <= 90 ? 16 : pointSize <= 100 ? 20 : 24;
}

int CalcListRowHeight()
{
    const ListFontSetting& setting = OwnerDataListFont();
    const int size = setting.pointSize < 0 ? kUnsetListFontSize : setting.pointSize;

    TEXTMETRIC metrics{};
    {
        ScreenDC screen;
        CXFont font;
        if (font.CreatePointFontForLanguage(size, GetDefaultFontFace(), &screen)) {
            const int saved = screen.SaveDC();
            screen.SelectObject(&font);
            screen.GetTextMetrics(&metrics);
            // The font must leave the DC before its destructor runs at the end of the block.
            screen.RestoreDC(saved);
            ListAverageCharWidth() = metrics.tmAveCharWidth;
        }
    }

    const int text = metrics.tmHeight;
    const int spaced = setting.rowSpacing + static_cast<int>(metrics.tmExternalLeading) + text;
    // With size 90, text height 15, spacing 2 and no leading this is max(15, 16, 17) + 15 / 6 =
    // 19.
    return std::max(std::max(text, ListImageSize(size)), spaced) + text / 6;
}
