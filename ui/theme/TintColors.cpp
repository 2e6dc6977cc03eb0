/*
 * Maps a colour number to a fixed tint by range checks, so that a negative or too large number
 * yields white instead of indexing outside a palette.
 */
#include "ui/theme/TintColors.h"

namespace {

// COLORREF keeps blue in the high byte: 0xFFF4EA is red EA, green F4, blue FF.
constexpr COLORREF kPale[8] = {0xFFFFFF, 0xFFF4EA, 0xF4FFEA, 0xEAFFFF, 0xEAEAFF, 0xFFDCF0, 0xF5F5F5, 0xB0DBFF};
constexpr COLORREF kLight[8] = {0xF5F5F5, 0xFFE0D6, 0xE0FFD6, 0xC2FFFF, 0xD6D6FF, 0xFFD2E1, 0xEBEBEB, 0x6496F5};
constexpr COLORREF kStrong[8] = {0xFFFFFF, 0xFFCCAA, 0xCCFFC2, 0xAAF5F5, 0xC8C8FF, 0xF0B4D2, 0xD2D2D2, 0x78AAF5};

} // namespace

COLORREF GetTintColor(int number)
{
    if (number >= 0 && number < 8) return kPale[number];
    // Number 10 reads kLight[2], 0xE0FFD6.
    if (number >= 8 && number < 16) return kLight[number - 8];
    if (number >= 16 && number < 24) return kStrong[number - 16];
    return 0xFFFFFF;
}

COLORREF GetTintColorLight(int number)
{
    return number >= 0 && number < 8 ? kLight[number] : 0xFFFFFF;
}
