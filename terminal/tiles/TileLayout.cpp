/*
 * Computes tile rectangles from the client size and the enabled flags by integer arithmetic,
 * keeping no state between calls. LayOutTiles chooses the column count, MakeGrid divides the area
 * into that many columns and two rows, and the grid yields the cells and the cancel rectangle. A
 * tile that is not enabled keeps its empty rectangle.
 */
#include "terminal/tiles/TileLayout.h"

#include <algorithm>
#include <vector>

#include "platform/WinGeometry.h"

namespace {

constexpr int kLargeColumns = 4;
constexpr int kCompactMaximum = 6;
constexpr SIZE kLargeFrom{800, 600};

struct Grid {
    RECT area;
    int columnWidth;
    int rowHeight;

    // Neighbouring cells share an edge before the deflation, so tiles stand two gaps apart, 40
    // pixels by default.
    RECT Cell(int column, int row, SIZE gap) const
    {
        RECT cell{area.left + column * columnWidth, area.top + row * rowHeight, area.left + (column + 1) * columnWidth,
                  area.top + (row + 1) * rowHeight};
        ::InflateRect(&cell, -gap.cx, -gap.cy);
        return cell;
    }
    // Above the grid, from the top margin down to the first row's gap, deflated only across.
    RECT Above(int column, const TileMargins& margins) const
    {
        return RECT{area.left + column * columnWidth + margins.gap.cx, margins.border.top,
                    area.left + (column + 1) * columnWidth - margins.gap.cx, area.top - margins.gap.cy};
    }
};

Grid MakeGrid(const RECT& client, const TileMargins& margins, int columns)
{
    const int height = client.bottom - client.top;
    // With the default margins, 800 x 600 at the origin gives (100, 200) to (800, 600): four
    // columns of 175, two rows of 200. Remainders of the divisions stay free at the right and
    // bottom.
    const RECT area{client.left + margins.border.left, margins.border.top + client.top + height / 4,
                    client.right - margins.border.right, client.bottom - margins.border.bottom};
    return Grid{area, (area.right - area.left) / columns, (area.bottom - area.top) / 2};
}

void LayOutLarge(const RECT& client, const std::array<bool, TOUCH_DEVICE_TILES>& enabled, const TileMargins& margins,
                 TileLayout& layout)
{
    const Grid grid = MakeGrid(client, margins, kLargeColumns);
    for (int i = 0; i < TOUCH_DEVICE_TILES; ++i) {
        if (!enabled[i]) continue;
        layout.placed[i] = true;
        layout.tiles[i] = grid.Cell(i % kLargeColumns, i / kLargeColumns, margins.gap);
    }
    layout.cancel = grid.Above(kLargeColumns - 1, margins);
}

} // namespace

TileLayout LayOutTiles(const RECT& client, const std::array<bool, TOUCH_DEVICE_TILES>& enabled,
                       const TileMargins& margins)
{
    TileLayout layout;
    const bool large = client.right - client.left >= kLargeFrom.cx && client.bottom - client.top >= kLargeFrom.cy;
    // The first four and the last four, each in index order, run on as one list.
    std::vector<int> order;
    int upper = 0, lower = 0;
    for (int i = 0; i < TOUCH_DEVICE_TILES; ++i) {
        if (!enabled[i]) continue;
        order.push_back(i);
        ++(i < TOUCH_DEVICE_TILES / 2 ? upper : lower);
    }
    // With no tile enabled, the large layout still sets the cancel rectangle.
    if (large || order.empty() || static_cast<int>(order.size()) > kCompactMaximum) {
        LayOutLarge(client, enabled, margins, layout);
        return layout;
    }
    // Two rows suffice, as the count is at most twice the larger half. Devices 0, 4, 5 and 6 give
    // three columns: 6 alone starts the second row.
    const int columns = std::max({upper, lower, 1});
    const Grid grid = MakeGrid(client, margins, columns);
    for (size_t k = 0; k < order.size(); ++k) {
        const int i = order[k];
        layout.placed[i] = true;
        layout.tiles[i] = grid.Cell(static_cast<int>(k) % columns, static_cast<int>(k) / columns, margins.gap);
    }
    layout.cancel = grid.Above(columns - 1, margins);
    return layout;
}
