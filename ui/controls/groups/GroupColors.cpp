#include "ui/controls/groups/GroupColors.h"

#include "ui/theme/TintColors.h"

namespace {

constexpr int kFirstGroup = 1;
constexpr int kLastGroup = 7;
constexpr int kGreyGroup = 6;     // its light tint is too close to its fill to show a hover
constexpr int kOutlinePalette = 16;  // the strong tints

} // namespace

GroupColors GroupColorsOf(int group, COLORREF commonHover)
{
    const bool coloured = group >= kFirstGroup && group <= kLastGroup;
    GroupColors colors;
    colors.fill = GetTintColor(coloured ? group : -1);
    colors.outline = GetTintColor(coloured ? group + kOutlinePalette : -1);
    colors.commonHover = !coloured || group == kGreyGroup;
    colors.hover = colors.commonHover ? commonHover : GetTintColorLight(group);
    return colors;
}
