/*
 * Builds a menu from parallel arrays, in which one index stands for one entry, tracks it and turns
 * the chosen command id back into the entry's value. Code that fills the arrays directly must keep
 * them equally long, as AddItem does.
 */
#include "ui/dialogs/PopupItemList.h"

#include "foundation/translation/Translation.h"
#include "platform/gui/window/CWnd.h"
#include "platform/gui/WinMenus.h"
#include "ui/menus/CMetroMenu.h"
#include "ui/menus/MenuItemData.h"

int PopupItemList::AddItem(UINT textId, DWORD value)
{
    CString text;
    LoadText(text, textId);
    m_texts.Add(text);
    m_values.Add(value);
    return m_images.Add(0);
}

BOOL PopupItemList::TrackPopup(int& selected, CWnd* owner, UINT imageBitmapId, int x, int y)
{
    CMetroMenu menu;
    if (!menu.CreatePopupMenu()) return FALSE;
    for (int i = 0; i < m_values.GetSize(); ++i) {
        const DWORD value = m_values.GetAt(i);
        if (value == POPUP_ITEM_SEPARATOR) {
            menu.AddSeparator();
            continue;
        }
        // Ids are the value plus 1, because the tracking call returns 0 for no choice: value 0
        // becomes id 1 and is turned back into 0 at the end.
        if (!menu.AppendMenu(MF_STRING, value + 1, m_texts.GetAt(i))) continue;
        // The image number is 1-based: 0 (none) packs as 0xFFFF.
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        info.fType = MFT_STRING | MFT_OWNERDRAW;
        info.dwItemData = PackMenuItemData(false, MENU_ITEM_CHOICE, static_cast<int>(m_images.GetAt(i)) - 1);
        // Addressed by position as the last item; the loop index would be too high once a failed
        // append was skipped.
        menu.SetMenuItemInfo(static_cast<UINT>(menu.GetMenuItemCount() - 1), &info, TRUE);
        if (static_cast<int>(value) == selected) menu.SetDefaultItem(value + 1);
    }
    // Colours take precedence: imageBitmapId is then ignored.
    if (!m_colors.IsEmpty()) {
        menu.m_colorMode = true;
        menu.m_colors.Copy(m_colors);
    } else if (imageBitmapId == 0xFFFF) {
        menu.m_imageStrip = 0;
    } else if (imageBitmapId != 0) {
        menu.m_imageStrip = imageBitmapId;
    }

    UINT chosen = 0;
    {
        ActiveMetroMenuScope active(&menu);
        chosen = static_cast<UINT>(menu.TrackPopupMenuEx(TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL | TPM_RIGHTBUTTON, x, y,
                                                         owner, nullptr));
    }
    if (chosen == 0) return FALSE;
    selected = static_cast<int>(chosen - 1);
    return TRUE;
}
