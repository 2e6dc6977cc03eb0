#pragma once
// Where the touch tiles stand on the terminal page. The upper quarter (below the top margin)
// belongs to the notice text; the grid of two rows fills the rest inside the margins. The large
// layout gives device tile i the fixed cell (i mod 4, i div 4), so that a device keeps its place
// whichever others are named; below 800 x 600 the compact layout closes the gaps, up to six
// tiles. The cancel tile stands above the grid's last column.
#include <array>

#include "platform/WinTypes.h"

constexpr int TOUCH_DEVICE_TILES = 8;

struct TileMargins {
    RECT border{100, 50, 0, 0};  // left, top, right, bottom: free border of the layout
    SIZE gap{20, 20};            // each tile is deflated by these, across and down
};

struct TileLayout {
    std::array<bool, TOUCH_DEVICE_TILES> placed{};  // the enabled tiles, which got a rectangle
    std::array<RECT, TOUCH_DEVICE_TILES> tiles{};   // valid where placed
    RECT cancel{};
};

// Lays out the enabled device tiles in the client rectangle.
TileLayout LayOutTiles(const RECT& client, const std::array<bool, TOUCH_DEVICE_TILES>& enabled,
                       const TileMargins& margins = {});
