#include "ui/theme/UniTables.h"

#include <array>

namespace {

std::array<int, UNI_OPTION_COUNT> g_options = {
    1,    // 0 panel style of dialogs
    0,    // 1 row-height rule of owner-drawn list views
    108,  // 2 default font size, tenths of a point
    0,    // 3 frame toolbar and rebar custom-drawn in colour 35
    0,    // 4 large toolbar buttons
    0,    // 5 page option
    0,    // 6 style
    0,    // 7 dim flag
    1,    // 8 Metro bar: line along the bottom
    1,    // 9 Metro bar: gradient background
    0,    // 10 point sizes divided by the screen scale
    1,    // 11 line control option
    0,    // 12 Metro bar: line along the top
    1,    // 13 control factory option
    0,    // 14 dark edit colours
};

std::array<int, UNI_RESOURCE_ID_COUNT> g_resourceIds = {
    24597,  // 0 hand cursor
    24578,  // 1
    0,      // 2
    24634,  // 3 64 images of 16 px, masked
    24577,  // 4 check image, 32 x 16
    24614,  // 5
    24605,  // 6 84 images of 16 px, masked
    24576,  // 7 84 images of 24 px, masked
    24633,  // 8 64 images of 32 px, masked
    0,      // 9
    24615,  // 10 dialog bar logo
    0,      // 11
    24624,  // 12 84 images of 18 px, masked
    24607,  // 13 49 images of 32 px on white
    53258,  // 14 the command that opens the manual
    24633,  // 15 64 images of 32 px, masked
    24664,  // 16 84 images of 22 px, masked
    24697,  // 17 flat coloured command images, first strip
    24699,  // 18 flat coloured command images, second strip
    24696,  // 19 flat monochrome command images, first strip
    24698,  // 20 flat monochrome command images, second strip
    24691,  // 21 spin buttons, two 32-px images
};

// The classic scheme; the entries' roles are given where the controls read them.
std::array<COLORREF, UNI_COLOR_COUNT> g_colors = {
    0xFFFFFF, 0x000000, 0x808080, 0xF8D6BF, 0xFFFFFF, 0x282828, 0xE0E0E0, 0xFFFFFF,  // 0-7
    0x000000, 0xE0E0E0, 0xD1C5BE, 0xE6E6E6, 0xFAFAFA, 0xD2D2D2, 0x000000, 0xFF0000,  // 8-15
    0xF5F5F5, 0x000000, 0xF8D6BF, 0x282828, 0xAE7024, 0xFFFFFF, 0xC8C8C8, 0xF0F0F0,  // 16-23
    0xA0A0A0, 0xA96004, 0xD6AE7E, 0xFFFFFF, 0xF0F0F0, 0xC8C8C8, 0x000000, 0xC8C8C8,  // 24-31
    0x6B2408, 0xD6BEB5, 0x808080, 0xE6E6E6, 0xFFFFFF, 0x646464, 0x282828, 0xE0A256,  // 32-39
    0xFFFFFF, 0x808080, 0x824D28, 0xFFFFFF, 0x993300, 0x0000FF, 0x000000, 0xFFFFFF,  // 40-47
    0x8CAAFF, 0x000000, 0xDBBEA3, 0xAE7024, 0xFFFFFF, 0xF8D6BF, 0xA0A0A0, 0xA0A0A0,  // 48-55
    0xD9E9ED, 0x282828, 0xAE7024, 0x000000, 0x282828, 0xD0AE97, 0xF5F5F5, 0xFFF0E1,  // 56-63
    0xFFFFFF, 0xFFFFFF, 0xF5F5F5, 0x993300, 0x282828, 0xFFFFFF, 0x1E1E1E, 0xE4C2AB,  // 64-71
    0x000000, 0x000000, 0x000ACD, 0xFFFFFF, 0xDCB48C, 0x993300, 0x993300, 0x323232,  // 72-79
};

} // namespace

int GetUniOption(unsigned entry)
{
    return entry < g_options.size() ? g_options[entry] : 0;
}

int GetUniResourceId(unsigned entry)
{
    return entry < g_resourceIds.size() ? g_resourceIds[entry] : 0;
}

COLORREF GetUniColor(unsigned entry)
{
    return entry < g_colors.size() ? g_colors[entry] : 0xFFFFFF;
}

void SetUniOption(unsigned entry, int value)
{
    if (entry < g_options.size()) g_options[entry] = value;
}

void SetUniResourceId(unsigned entry, int id)
{
    if (entry < g_resourceIds.size()) g_resourceIds[entry] = id;
}

void SetUniColor(unsigned entry, COLORREF color)
{
    if (entry < g_colors.size()) g_colors[entry] = color;
}
