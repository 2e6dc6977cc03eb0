#pragma once
// The compiled form of dialog templates, menus, accelerator tables, bitmaps and icons, as
// scripts/gen/resources.py writes it into a source file (or a piece of code builds it in
// memory). Plain constant data: texts in UTF-8, dialog geometry in dialog units. The loaders
// of platform/gui/WinResources.h find entries by id in the installed tables.
#include <cstddef>
#include <cstdint>

namespace platform::gui {

struct DialogItemResource {
    const char* className;  // "Button", "Edit", "ComboBox" ... (compared ignoring case)
    int id;                 // -1 for controls nobody addresses
    const char* caption;    // UTF-8; "#N" names bitmap or icon N for SS_BITMAP and SS_ICON statics
    uint32_t style;         // WS_CHILD always, WS_VISIBLE unless the control starts hidden
    uint32_t exStyle;
    short x, y, cx, cy;     // dialog units
};

struct DialogResource {
    unsigned id;
    const char* caption;  // UTF-8
    uint32_t style;       // DS_SETFONT when fontFace is not empty
    uint32_t exStyle;
    short x, y, cx, cy;   // dialog units; cx, cy is the size of the client area
    const char* fontFace;
    unsigned short pointSize;
    const DialogItemResource* items;  // in tab order, topmost first
    unsigned itemCount;
};

// A menu as a flat list: a pop-up's items follow it with a depth one higher.
struct MenuItemResource {
    unsigned id;     // command id; 0 for pop-ups and separators
    unsigned flags;  // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_MENUBREAK, MF_HELP, MFS_DEFAULT
    unsigned depth;
    const char* text;  // UTF-8; "\t" separates the shortcut text
};

struct MenuResource {
    unsigned id;
    const MenuItemResource* items;
    unsigned itemCount;
};

struct AcceleratorResourceEntry {
    unsigned char flags;  // FVIRTKEY with FSHIFT, FCONTROL, FALT
    unsigned short key;   // virtual-key code
    unsigned short command;
};

struct AcceleratorResource {
    unsigned id;
    const AcceleratorResourceEntry* entries;
    unsigned count;
};

// A bitmap or icon: width x height pixels, rows top-down, each 0xAARRGGBB (bytes blue, green,
// red, alpha in memory, as the window system's bitmaps). Without an alpha channel the alpha
// bytes are 0; icons then take 0x800080 as their transparent colour.
struct ImageResource {
    unsigned id;
    int width;
    int height;
    const uint32_t* pixels;
    bool hasAlpha;
};

// Each array is sorted by id.
struct ResourceTables {
    const DialogResource* dialogs;
    size_t dialogCount;
    const MenuResource* menus;
    size_t menuCount;
    const AcceleratorResource* accelerators;
    size_t acceleratorCount;
    const ImageResource* bitmaps;
    size_t bitmapCount;
    const ImageResource* icons;
    size_t iconCount;
};

} // namespace platform::gui
