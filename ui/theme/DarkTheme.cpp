/*
 * Fills the shared option and colour tables with the touch scheme and picks text colours by the
 * luminance of their ground. ApplyDarkTheme changes table entries and draws nothing itself.
 */
#include "ui/theme/DarkTheme.h"

#include "foundation/gui/DrawingHelpers.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// The touch bars' background, which the glyphs on light grounds take too.
constexpr COLORREF kTouchBar = 0x3C3C3C;

} // namespace

COLORREF ContrastTextColor(COLORREF ground)
{
    return ColorLuminance(ground) <= 150 ? kWhite : 0x141414;
}

void ApplyDarkTheme()
{
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH);
    SetUniColor(35, kTouchBar);
    SetUniOption(3, 1);

    SetUniColor(53, kWhite);
    SetUniColor(73, ContrastTextColor(kTouchBar));

    SetUniColor(2, 0xA0A0A0);
    SetUniColor(0, kWhite);
    SetUniColor(3, kWhite);

    const COLORREF onWhite = ContrastTextColor(kWhite);
    for (unsigned entry : {68u, 1u, 60u, 5u, 30u, 21u}) SetUniColor(entry, onWhite);

    SetUniColor(4, kWhite);
    SetUniColor(6, 0xC8C8C8);
    SetUniColor(28, kWhite);
    // COLORREF keeps blue in the high byte: this is red 0x4C, green 0x5F, blue 0x81.
    SetUniColor(33, 0x815F4C);
    SetUniColor(32, kWhite);
    SetUniColor(51, 0x815F4C);
    SetUniColor(52, kWhite);
    SetUniColor(20, kWhite);
    SetUniColor(25, 0xD2D2D2);

    SetUniColor(26, AdjustBrightness(kTouchBar, 100));
    SetUniColor(23, 0xF5F5F5);
    SetUniColor(22, 0xA0A0A0);
    SetUniColor(24, 0x787878);
    // Reads entry 26 back, so it must stay after the line that sets it; the text colour then
    // follows any change to that ground.
    SetUniColor(27, ContrastTextColor(GetUniColor(26)));
}
