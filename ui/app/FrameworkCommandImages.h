#pragma once
// The images of the framework's commands in the command-image map (ui/theme/CommandImageMap.h):
// the defaults the application class sets at its start, and the touch style's images that its
// start-up checks put in their place.
#include "platform/WinTypes.h"

struct CommandImageDefault {
    UINT command;
    int image;
};

inline constexpr CommandImageDefault kDefaultCommandImages[] = {
    {53262, 0},  {57664, 19}, {53294, 23}, {53296, 14}, {53290, 1}, {53292, 25}, {53288, 32}, {53301, 19},
    {53329, 3},  {53325, 4},  {53327, 5},  {53342, 1},  {53343, 0}, {53345, 2},  {53347, 3},  {53349, 4},
};

inline constexpr CommandImageDefault kTouchCommandImages[] = {
    {53262, 25}, {57664, 2}, {53294, 13}, {53296, 51}, {53290, 14}, {53292, 41}, {53288, 9}, {53301, 2},
};

// The print command's default image, by which the start-up checks see that the application set
// no image of its own.
inline constexpr UINT kPrintCommand = 53288;
inline constexpr int kPrintDefaultImage = 32;

void SetCommandImages(const CommandImageDefault* table, size_t count);
template <size_t N>
void SetCommandImages(const CommandImageDefault (&table)[N])
{
    SetCommandImages(table, N);
}
