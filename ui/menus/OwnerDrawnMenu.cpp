/*
 * Rewrites the items of a menu tree in place for owner drawing. The entry point checks for a
 * usable menu handle; a recursive helper then reads each item, packs its kind and command image
 * into the item data, translates the text if needed, and descends into pop-ups with the top-level
 * flag off.
 */
#include "ui/menus/OwnerDrawnMenu.h"

#include <cstring>

#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/gui/controls/CMenu.h"
#include "platform/gui/WinMenus.h"
#include "ui/menus/MenuItemData.h"
#include "ui/theme/CommandImageMap.h"

namespace {

constexpr int kItemTextBuffer = 200;  // the prepared item texts: at most 199 characters

void PrepareMenu(HMENU menu, bool topLevel)
{
    const bool translate = CurrentLanguage() != 0 && GetTranslationTable().IsLoaded();
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const UINT id = ::GetMenuItemID(menu, position);
        char text[kItemTextBuffer] = {};
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (!::GetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &info)) continue;

        // The window system reports the id -1 for a pop-up and 0 for a separator. A top-level
        // command with image 5 packs to 0x00050001.
        const UINT kind = id == static_cast<UINT>(-1) ? MENU_ITEM_POPUP : id == 0 ? MENU_ITEM_SEPARATOR : MENU_ITEM_COMMAND;
        MENUITEMINFO change;
        change.fMask = MIIM_FTYPE | MIIM_DATA;
        // The existing type bits are kept, so a separator stays one.
        change.fType = info.fType | MFT_OWNERDRAW;
        change.dwItemData = PackMenuItemData(topLevel, kind, GetCommandImage(id));
        char translated[kItemTextBuffer] = {};
        if (translate && text[0]) {
            const CString found = GetTranslationTable().Lookup(text, CurrentLanguage());
            // The zeroed buffer's last byte is never written, so a cut text stays terminated.
            std::strncpy(translated, found, sizeof translated - 1);
            change.fMask |= MIIM_STRING;
            change.dwTypeData = translated;
        }
        ::SetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &change);
        if (info.hSubMenu) PrepareMenu(info.hSubMenu, false);
    }
}

} // namespace

void PrepareOwnerDrawnMenu(CMenu* menu, BOOL topLevel)
{
    if (menu && menu->m_hMenu) PrepareMenu(menu->m_hMenu, topLevel != FALSE);
}
