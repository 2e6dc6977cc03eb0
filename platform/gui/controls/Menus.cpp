// Menu handles and their items: building, changing and reading menus, the menu bar of a
// window, and menus loaded from the resources.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "platform/CodePage.h"
#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/controls/MenuInternals.h"
#include "platform/gui/window/WindowRecord.h"

namespace platform::gui {

namespace {

// Owns every menu: the map key is the handle's number and the unique_ptr holds the data. Because
// the data sits behind a pointer, adding other menus does not move it, and an address from
// FindMenu holds until DestroyTree takes that menu out. The mutex covers the map and the handle
// counter.
struct MenuTable {
    std::mutex mutex;
    std::map<uintptr_t, std::unique_ptr<MenuData>> menus;
    // The first menu gets 0x200000, the second 0x200004. A handle is only a key to look up, so it
    // must never be cast to a pointer and read.
    uintptr_t next = 0x200000;
};

// The table is built on the first call, so a menu can be created even while other static objects
// are still being set up.
MenuTable& Menus()
{
    static MenuTable table;
    return table;
}

HMENU NewMenu(bool popup)
{
    MenuTable& table = Menus();
    std::lock_guard<std::mutex> lock(table.mutex);
    const uintptr_t handle = table.next;
    table.next += 4;  // never reused
    auto data = std::make_unique<MenuData>();
    data->popup = popup;
    table.menus[handle] = std::move(data);
    return reinterpret_cast<HMENU>(handle);
}

// An item from the flags and arguments of AppendMenu, InsertMenu and ModifyMenu.
MenuItem ItemOf(UINT flags, UINT_PTR newItem, LPCSTR item)
{
    MenuItem m;
    // Only these bits become part of the item. Flags such as MF_BYPOSITION describe the call and
    // are dropped here.
    m.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    m.type = flags & (MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
    // With MF_POPUP the argument is a menu handle, not a command id. The handle is kept even when
    // FindMenu does not know it; a known menu becomes a pop-up on being attached, also if it came
    // from CreateMenu.
    if (flags & MF_POPUP) {
        m.subMenu = reinterpret_cast<HMENU>(newItem);
        if (MenuData* sub = FindMenu(m.subMenu)) sub->popup = true;
    } else {
        m.id = static_cast<UINT>(newItem);
    }
    // Tested first, so a separator takes neither text nor bitmap from the last argument, and its
    // id is 0 whatever was passed. Combined with MF_OWNERDRAW it still keeps the application's
    // value.
    if (flags & MF_SEPARATOR) {
        m.type |= MFT_SEPARATOR;
        m.id = 0;
        if (flags & MF_OWNERDRAW) {
            m.type |= MFT_OWNERDRAW;
            m.data = reinterpret_cast<ULONG_PTR>(item);
        }
    } else if (flags & MF_OWNERDRAW) {
        // For an owner-drawn item the last argument is an application value that may not point to
        // text, so it is stored and never read as a string.
        m.type |= MFT_OWNERDRAW;
        m.data = reinterpret_cast<ULONG_PTR>(item);
    } else if (flags & MF_BITMAP) {
        m.type |= MFT_BITMAP;
        m.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(item));
    } else if (item) {
        m.text = item;
    }
    return m;
}

// Builds the result of GetMenuState. For an item with a submenu the number of its entries goes
// into the second byte: three entries give 3 << 8, which is 0x300, and MF_POPUP (0x10) makes it
// 0x310. The count stops at 255 to fit the byte.
UINT StateFlags(const MenuItem& item)
{
    UINT flags = item.state | (item.type & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP));
    if (item.subMenu) {
        flags |= MF_POPUP;
        if (MenuData* sub = FindMenu(item.subMenu)) flags |= static_cast<UINT>(std::min<size_t>(sub->items.size(), 255)) << 8;
    }
    return flags;
}

// Destroys a menu and, recursively, the submenus its items point to. A handle that is no longer in
// the table is ignored, so a submenu destroyed earlier does no harm, and since each menu leaves
// the table before its items are visited, the recursion cannot come back to it.
void DestroyTree(HMENU menu)
{
    // Declared outside the locked block so that the items outlive it. The recursion below must run
    // unlocked: std::mutex is not recursive, and the nested call would block on it.
    std::unique_ptr<MenuData> gone;
    {
        MenuTable& table = Menus();
        std::lock_guard<std::mutex> lock(table.mutex);
        auto it = table.menus.find(reinterpret_cast<uintptr_t>(menu));
        if (it == table.menus.end()) return;
        gone = std::move(it->second);
        table.menus.erase(it);
    }
    for (const MenuItem& item : gone->items)
        if (item.subMenu) DestroyTree(item.subMenu);
}

// On entry size is the room in the buffer including the terminator; on return it is the number of
// characters without it. "Open" with a size of 3 stores "Op" and returns 2.
void CopyText(const std::string& text, LPSTR buffer, UINT& size)
{
    // Without a buffer or room the full length is reported. This branch also keeps size - 1 below
    // from wrapping around at 0.
    if (!buffer || size == 0) {
        size = static_cast<UINT>(text.size());
        return;
    }
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = '\0';
    size = static_cast<UINT>(n);
}

// Copies only the fields that fMask names, so SetMenuItemInfo leaves the rest of an item as it was
// and InsertMenuItem leaves them at the defaults of a new one. State and type are replaced as a
// whole, not merged with the old bits.
void ApplyInfo(MenuItem& item, const MENUITEMINFO& info)
{
    if (info.fMask & MIIM_STATE) item.state = info.fState;
    if (info.fMask & MIIM_ID) item.id = info.wID;
    if (info.fMask & MIIM_SUBMENU) {
        item.subMenu = info.hSubMenu;
        if (MenuData* sub = FindMenu(item.subMenu)) sub->popup = true;
    }
    if (info.fMask & MIIM_DATA) item.data = info.dwItemData;
    // Whether an item opens a submenu is told by subMenu alone, so MF_POPUP is kept out of the
    // type.
    if (info.fMask & (MIIM_TYPE | MIIM_FTYPE)) item.type = info.fType & ~static_cast<UINT>(MF_POPUP);
    // MIIM_STRING sets the text in any case. MIIM_TYPE does so only for text items, since for the
    // other types dwTypeData need not be a string. A null pointer gives an empty text.
    if ((info.fMask & MIIM_STRING) || ((info.fMask & MIIM_TYPE) && !(info.fType & (MFT_OWNERDRAW | MFT_BITMAP | MFT_SEPARATOR))))
        item.text = info.dwTypeData ? info.dwTypeData : "";
    if (info.fMask & MIIM_BITMAP) item.bitmap = info.hbmpItem;
}

// The frame again after the menu bar came, went or changed, and WM_SIZE when the client area did.
void UpdateMenuBarFrame(HWND hwnd)
{
    RECT before{};
    GetClientRect(hwnd, &before);
    // The position and size arguments are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call
    // is made for SWP_FRAMECHANGED, which has the non-client area worked out again. The outer size
    // stays, so the change of the client area is found by comparing: if a bar 20 high goes away, a
    // client area of 400 x 300 becomes 400 x 320 and WM_SIZE carries the new numbers.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT after{};
    GetClientRect(hwnd, &after);
    if (after.right != before.right || after.bottom != before.bottom)
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.right, after.bottom));
}

} // namespace

// Null for a handle that is not in the table. The lock ends with the lookup, so callers that send
// messages in between must look the menu up again, as a handler may have destroyed it.
MenuData* FindMenu(HMENU menu)
{
    MenuTable& table = Menus();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.menus.find(reinterpret_cast<uintptr_t>(menu));
    return it == table.menus.end() ? nullptr : it->second.get();
}

// By position only the menu's own list counts. By command the submenus are searched too, and menu
// is then changed to the one that holds the item, with position counted in that one: if id 101 is
// the third entry of a submenu, menu becomes that submenu and position 2. Callers that still need
// the original handle pass a copy. The returned pointer is good until the holder's list is
// changed.
MenuItem* FindMenuItem(HMENU& menu, UINT item, bool byPosition, int* position)
{
    MenuData* data = FindMenu(menu);
    if (!data) return nullptr;
    if (byPosition) {
        if (item >= data->items.size()) return nullptr;
        if (position) *position = static_cast<int>(item);
        return &data->items[item];
    }
    // The menu's own commands are tried before any submenu, so the nearest match wins when an id
    // occurs twice. Separators and items with a submenu are not found by id.
    for (size_t i = 0; i < data->items.size(); ++i) {
        MenuItem& m = data->items[i];
        if (!m.subMenu && !m.Separator() && m.id == item) {
            if (position) *position = static_cast<int>(i);
            return &m;
        }
    }
    for (MenuItem& m : data->items) {
        if (!m.subMenu) continue;
        // The search works on a copy, so a branch without a match leaves the caller's handle as it
        // was.
        HMENU sub = m.subMenu;
        if (MenuItem* found = FindMenuItem(sub, item, false, position)) {
            menu = sub;
            return found;
        }
    }
    return nullptr;
}

} // namespace platform::gui

using namespace platform::gui;

HMENU CreateMenu()
{
    return NewMenu(false);
}

HMENU CreatePopupMenu()
{
    return NewMenu(true);
}

// The lookup makes a second call for the same handle return FALSE, as DestroyTree itself does not
// report an unknown one.
BOOL DestroyMenu(HMENU menu)
{
    if (!FindMenu(menu)) return FALSE;
    DestroyTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return FindMenu(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, LPCSTR item)
{
    MenuData* data = FindMenu(menu);
    if (!data) return FALSE;
    data->items.push_back(ItemOf(flags, newItem, item));
    return TRUE;
}

// The new item goes in front of the one found, which may lie in a submenu when searched by
// command. If nothing is found the item is appended to the given menu instead of failing: with
// three items, position 1 moves the old second item to index 2, while position 5 adds a fourth at
// the end.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR item)
{
    HMENU holder = menu;
    int at = -1;
    if (position == static_cast<UINT>(-1) || !FindMenuItem(holder, position, (flags & MF_BYPOSITION) != 0, &at))
        return AppendMenu(menu, flags & ~MF_BYPOSITION, newItem, item);
    MenuData* data = FindMenu(holder);
    data->items.insert(data->items.begin() + at, ItemOf(flags, newItem, item));
    return TRUE;
}

// Replaces the whole item, so state bits missing from flags are cleared. The application's value
// survives unless MF_OWNERDRAW brings a new one, and a submenu that is no longer attached is
// destroyed.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR item)
{
    MenuItem* m = FindMenuItem(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!m) return FALSE;
    // Both are read before the assignment overwrites the item in place.
    const HMENU oldSub = m->subMenu;
    const ULONG_PTR data = m->data;
    *m = ItemOf(flags, newItem, item);
    if (!(flags & MF_OWNERDRAW)) m->data = data;
    if (oldSub && oldSub != m->subMenu) DestroyTree(oldSub);
    return TRUE;
}

// Position -1 or an item that is not found means the end of the given menu. In that case at keeps
// its -1, which selects the append below.
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info)
{
    if (!info) return FALSE;
    HMENU holder = menu;
    int at = -1;
    MenuData* data = nullptr;
    if (item != static_cast<UINT>(-1) && FindMenuItem(holder, item, byPosition != FALSE, &at)) data = FindMenu(holder);
    else data = FindMenu(menu);
    if (!data) return FALSE;
    MenuItem m;
    ApplyInfo(m, *info);
    if (at < 0) data->items.push_back(std::move(m));
    else data->items.insert(data->items.begin() + at, std::move(m));
    return TRUE;
}

// Unlike ModifyMenu, this leaves a replaced submenu alive under its own handle.
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info)
{
    MenuItem* m = info ? FindMenuItem(menu, item, byPosition != FALSE) : nullptr;
    if (!m) return FALSE;
    ApplyInfo(*m, *info);
    return TRUE;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info)
{
    MenuItem* m = info ? FindMenuItem(menu, item, byPosition != FALSE) : nullptr;
    if (!m) return FALSE;
    if (info->fMask & MIIM_STATE) info->fState = m->state;
    if (info->fMask & MIIM_ID) info->wID = m->id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = m->subMenu;
    if (info->fMask & MIIM_DATA) info->dwItemData = m->data;
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = m->type;
    // cch goes in as the size of the buffer and comes back as a length. A caller asks with a null
    // dwTypeData first, gets 4 for "Save", and then has to pass a buffer of 5.
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) CopyText(m->text, info->dwTypeData, info->cch);
    if (info->fMask & MIIM_BITMAP) info->hbmpItem = m->bitmap;
    return TRUE;
}

// Only takes the item out of the list. Its submenu stays valid and can be attached elsewhere;
// DeleteMenu is the call that destroys it as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    HMENU holder = menu;
    int at = -1;
    if (!FindMenuItem(holder, position, (flags & MF_BYPOSITION) != 0, &at)) return FALSE;
    MenuData* data = FindMenu(holder);
    data->items.erase(data->items.begin() + at);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    HMENU holder = menu;
    MenuItem* m = FindMenuItem(holder, position, (flags & MF_BYPOSITION) != 0);
    if (!m) return FALSE;
    // Read before RemoveMenu, whose erase makes m invalid. RemoveMenu gets the original handle and
    // position and so repeats the same search and finds the same item.
    const HMENU sub = m->subMenu;
    RemoveMenu(menu, position, flags);
    if (sub) DestroyTree(sub);
    return TRUE;
}

// An empty menu gives 0, an unknown handle -1.
int GetMenuItemCount(HMENU menu)
{
    MenuData* data = FindMenu(menu);
    return data ? static_cast<int>(data->items.size()) : -1;
}

// An item with a submenu has no command to report and gives -1, the same as a position out of
// range.
UINT GetMenuItemID(HMENU menu, int position)
{
    MenuData* data = FindMenu(menu);
    if (!data || position < 0 || position >= static_cast<int>(data->items.size())) return static_cast<UINT>(-1);
    const MenuItem& m = data->items[static_cast<size_t>(position)];
    return m.subMenu ? static_cast<UINT>(-1) : m.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    MenuData* data = FindMenu(menu);
    if (!data || position < 0 || position >= static_cast<int>(data->items.size())) return nullptr;
    return data->items[static_cast<size_t>(position)].subMenu;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags)
{
    MenuItem* m = FindMenuItem(menu, id, (flags & MF_BYPOSITION) != 0);
    return m ? StateFlags(*m) : static_cast<UINT>(-1);
}

int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags)
{
    MenuItem* m = FindMenuItem(menu, id, (flags & MF_BYPOSITION) != 0);
    if (!m) return 0;
    // A null buffer or a size of 0 or less becomes 0, which makes CopyText report the full length:
    // "Exit" gives 4 then, and with room for 3 it stores "Ex" and gives 2.
    UINT n = buffer ? static_cast<UINT>(std::max(size, 0)) : 0;
    CopyText(m->text, buffer, n);
    return static_cast<int>(n);
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check)
{
    MenuItem* m = FindMenuItem(menu, id, (check & MF_BYPOSITION) != 0);
    if (!m) return static_cast<DWORD>(-1);
    const DWORD old = m->state & MF_CHECKED;
    m->state = (m->state & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

// Returns the earlier gray and disabled bits, or -1 when there is no such item. MF_ENABLED is 0,
// so passing it clears both bits; enabling a grayed item returns MF_GRAYED.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable)
{
    MenuItem* m = FindMenuItem(menu, id, (enable & MF_BYPOSITION) != 0);
    if (!m) return -1;
    const UINT old = m->state & (MF_GRAYED | MF_DISABLED);
    m->state = (m->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(old);
}

// Goes through first to last inclusive and skips numbers without an item. For 10 to 12 with 11
// chosen, 10 and 12 lose their check mark and 11 gets one with the radio type. The result tells
// whether the chosen item was found in the range.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    bool found = false;
    for (UINT item = first; item <= last; ++item) {
        // A fresh copy for each lookup: a hit inside a submenu changes holder, and the next number
        // must again be searched from the top.
        HMENU holder = menu;
        MenuItem* m = FindMenuItem(holder, item, (flags & MF_BYPOSITION) != 0);
        if (!m) continue;
        if (item == check) {
            m->state |= MF_CHECKED;
            m->type |= MFT_RADIOCHECK;
            found = true;
        } else {
            m->state &= ~MF_CHECKED;
        }
    }
    return found ? TRUE : FALSE;
}

// Keeps at most one default item per menu; -1 leaves none. The target is checked before the old
// mark is cleared, so a failed call changes nothing.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    MenuData* data = FindMenu(menu);
    if (!data) return FALSE;
    MenuItem* target = nullptr;
    if (item != static_cast<UINT>(-1)) {
        HMENU holder = menu;
        int at = -1;
        target = FindMenuItem(holder, item, byPosition != 0, &at);
        // A changed holder means the command was found in a submenu, which has a default item of
        // its own.
        if (!target || holder != menu) return FALSE;
    }
    for (MenuItem& m : data->items) m.state &= ~MFS_DEFAULT;
    if (target) target->state |= MFS_DEFAULT;
    return TRUE;
}

// The first item marked as default decides. A grayed one counts only with GMDI_USEDISABLED.
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags)
{
    MenuData* data = FindMenu(menu);
    if (!data) return static_cast<UINT>(-1);
    for (size_t i = 0; i < data->items.size(); ++i) {
        const MenuItem& m = data->items[i];
        if (!(m.state & MFS_DEFAULT)) continue;
        if (m.Grayed() && !(flags & GMDI_USEDISABLED)) return static_cast<UINT>(-1);
        // The default of the submenu goes before the item that opens it, which is the answer only
        // when the submenu has none. A position found this way counts in the submenu, not in the
        // menu passed in.
        if (m.subMenu && (flags & GMDI_GOINTOPOPUPS)) {
            const UINT inner = GetMenuDefaultItem(m.subMenu, byPosition, flags);
            if (inner != static_cast<UINT>(-1)) return inner;
        }
        return byPosition ? static_cast<UINT>(i) : (m.subMenu ? static_cast<UINT>(-1) : m.id);
    }
    return static_cast<UINT>(-1);
}

BOOL HiliteMenuItem(HWND, HMENU menu, UINT item, UINT hilite)
{
    MenuItem* m = FindMenuItem(menu, item, (hilite & MF_BYPOSITION) != 0);
    if (!m) return FALSE;
    m->state = (m->state & ~MF_HILITE) | (hilite & MF_HILITE);
    return TRUE;
}

DRAWITEMSTRUCT platform::gui::MenuItemDrawData(const MenuItem& item, HMENU menu, HDC dc, const RECT& rect, bool selected)
{
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_MENU;
    draw.itemID = item.id;
    draw.itemAction = ODA_DRAWENTIRE;
    if (selected) draw.itemState |= ODS_SELECTED;
    if (item.state & MF_GRAYED) draw.itemState |= ODS_GRAYED;
    if (item.state & MF_DISABLED) draw.itemState |= ODS_DISABLED;
    if (item.state & MF_CHECKED) draw.itemState |= ODS_CHECKED;
    if (item.state & MFS_DEFAULT) draw.itemState |= ODS_DEFAULT;
    // For ODT_MENU the hwndItem field carries the menu handle, so the handler must not treat it as
    // a window.
    draw.hwndItem = reinterpret_cast<HWND>(menu);
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = item.data;
    return draw;
}

// Child windows have no menu bar, and a null menu takes the bar away. The previous menu is not
// destroyed and remains the caller's.
BOOL SetMenu(HWND hwnd, HMENU menu)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || w->IsChild() || (menu && !FindMenu(menu))) return FALSE;
    // Measured before the new menu is stored, since only a change in height alters the client
    // area. A swap between bars of equal height leaves the frame alone; DrawMenuBar updates it in
    // any case.
    const int before = MenuBarHeight(w->menu);
    w->menu = menu;
    if (MenuBarHeight(menu) != before) UpdateMenuBarFrame(hwnd);
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    return w && !w->IsChild() ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!IsWindow(hwnd)) return FALSE;
    UpdateMenuBarFrame(hwnd);
    return TRUE;
}

HMENU LoadMenu(HINSTANCE, LPCSTR name)
{
    const MenuResource* resource = FindMenuResource(ResourceNumber(name));
    if (!resource) return nullptr;
    // The resource is a flat list with depths, and levels[d] is the menu that takes the items of
    // depth d. For File (0), Open (1), Edit (0) the stack is bar and File when Open is added, and
    // is cut back to the bar for Edit.
    std::vector<HMENU> levels{CreateMenu()};
    for (unsigned i = 0; i < resource->itemCount; ++i) {
        const MenuItemResource& item = resource->items[i];
        if (item.depth >= levels.size()) continue;  // the generator writes none such
        levels.resize(item.depth + 1);
        HMENU target = levels.back();
        const std::string text = platform::Utf8ToAnsi(item.text ? item.text : "");
        // The default mark is left out here and set through SetMenuDefaultItem after the item is
        // in place, which keeps it to one item per menu.
        const UINT flags = item.flags & ~MFS_DEFAULT;
        if (item.flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            AppendMenu(target, flags, reinterpret_cast<UINT_PTR>(sub), text.c_str());
            // Pushed after the item was appended to its parent, so the entries that follow one
            // level deeper land in this submenu.
            levels.push_back(sub);
        } else if (item.flags & MF_SEPARATOR) {
            AppendMenu(target, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenu(target, flags, item.id, text.c_str());
        }
        if (item.flags & MFS_DEFAULT) SetMenuDefaultItem(target, static_cast<UINT>(GetMenuItemCount(target) - 1), TRUE);
    }
    return levels.front();
}
