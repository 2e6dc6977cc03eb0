#pragma once
// Inside the window system: the items behind a menu handle, shared by the menu functions and
// the pop-up menu loop. Not for use outside platform/gui.
#include <string>
#include <vector>

#include "platform/gui/WinUser.h"

namespace platform::gui {

struct MenuItem {
    UINT type = MFT_STRING;  // MFT_ flags
    UINT state = 0;          // MFS_ flags
    UINT id = 0;
    HMENU subMenu = nullptr;
    ULONG_PTR data = 0;
    std::string text;  // ANSI; "\t" separates the shortcut text
    HBITMAP bitmap = nullptr;

    bool Separator() const { return (type & MFT_SEPARATOR) != 0; }
    bool Grayed() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct MenuData {
    bool popup = false;
    std::vector<MenuItem> items;
    void* object = nullptr;  // the CMenu attached to the menu, if any
};

// The data of a live menu, or null. The user-interface thread's.
MenuData* FindMenu(HMENU menu);
// The item by position or by command (searched into the pop-ups too); menu receives the menu
// that holds it.
MenuItem* FindMenuItem(HMENU& menu, UINT item, bool byPosition, int* position = nullptr);

// What the owner of an owner-drawn item of the menu gets to draw all of it into rect of dc.
DRAWITEMSTRUCT MenuItemDrawData(const MenuItem& item, HMENU menu, HDC dc, const RECT& rect, bool selected);

// Names the menu and position of the owner-drawn item being measured or drawn for the scope
// (MenuOfOwnerDrawItem, PositionOfOwnerDrawItem).
class OwnerDrawScope {
public:
    OwnerDrawScope(HMENU menu, int position);
    ~OwnerDrawScope();
    OwnerDrawScope(const OwnerDrawScope&) = delete;
    OwnerDrawScope& operator=(const OwnerDrawScope&) = delete;

private:
    HMENU m_previousMenu;
    int m_previousPosition;
};

} // namespace platform::gui
