#pragma once
// One button of a Metro bar strip (CMetroBarCtrl): a command with its image, label and drop-down
// menu, or a separator (command id 0); its place in the strip is set by the strip's layout.
#include "platform/CString.h"
#include "platform/WinGeometry.h"

// The flag word of an item when a strip is filled (CMetroBarCtrl::SetItems / AddItem).
inline constexpr UINT METRO_ITEM_ALIGN_MASK = 0x000F;   // the alignment
inline constexpr UINT METRO_ITEM_ALIGN_RIGHT = 2;       // packed at the right end of the strip
inline constexpr UINT METRO_ITEM_PAGE_IMAGE = 0x0200;   // the current page may draw the image
inline constexpr UINT METRO_ITEM_DROP_ARROW = 0x0400;   // a small arrow at the right, 20 px wider
inline constexpr UINT METRO_ITEM_NO_IMAGE = 0x0800;

// The menu id of an item whose menu the current page shows itself.
inline constexpr UINT METRO_PAGE_MENU = 0xFFFE;

struct MetroBarItem {
    int kind = 0;       // 1 command button, 0 separator
    int image = -1;     // index into the strip's image lists; -1 none
    int command = 0;    // WM_COMMAND id; 0 for a separator
    UINT menu = 0;      // 0 none, a menu resource, or METRO_PAGE_MENU
    CString label;      // drawn next to the image; may be empty
    int enabled = 1;    // a disabled item is greyed and cannot be hovered, pressed or clicked
    int checked = 0;    // drawn pressed
    CRect rect;         // in the strip's client area, set by the layout
    int width = 0;      // set by the layout
    int alignment = 0;  // METRO_ITEM_ALIGN_RIGHT: at the right end
    int pageDrawnImage = 0;
    int dropArrow = 0;
    int visible = 1;    // an invisible item takes no width and is not drawn

    bool IsCommand() const { return kind == 1 && command != 0; }
    bool HasImagePart() const { return image >= 0 || pageDrawnImage; }
};
