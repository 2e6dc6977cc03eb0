#pragma once
// The item data of an owner-drawn menu item, shared by the framework's pop-up menus, the child
// frame's menus and the choice menus: bits 0-7 a top-level flag (1 for the items of the menu that
// was prepared, 0 inside its pop-ups; not used when drawing), bits 8-15 the kind, bits 16-31 the
// image index (0xFFFF: no image).
#include <cstdint>

#include "platform/WinTypes.h"

inline constexpr UINT MENU_ITEM_COMMAND = 0;
inline constexpr UINT MENU_ITEM_SEPARATOR = 1;
inline constexpr UINT MENU_ITEM_POPUP = 2;
inline constexpr UINT MENU_ITEM_CHOICE = 3;  // drawn like a command
inline constexpr UINT MENU_ITEM_NO_IMAGE = 0xFFFF;

// A negative image is stored as "no image".
constexpr DWORD PackMenuItemData(bool topLevel, UINT kind, int image)
{
    const DWORD imageBits = image < 0 ? MENU_ITEM_NO_IMAGE : static_cast<DWORD>(image) & 0xFFFF;
    return (imageBits << 16) | ((kind & 0xFF) << 8) | (topLevel ? 1u : 0u);
}

constexpr UINT MenuItemKind(uintptr_t data)
{
    return static_cast<UINT>((data >> 8) & 0xFF);
}

// -1 for "no image".
constexpr int MenuItemImage(uintptr_t data)
{
    const UINT image = static_cast<UINT>((data >> 16) & 0xFFFF);
    return image == MENU_ITEM_NO_IMAGE ? -1 : static_cast<int>(image);
}

// The separator that CMetroMenu::AddSeparator appends.
static_assert(PackMenuItemData(false, MENU_ITEM_SEPARATOR, -1) == 0xFFFF0100);
