#pragma once
// CMenu, shaped as MFC's: a menu handle with the menu functions as members. A CMenu that
// created, loaded or attached its menu destroys it with itself. Owner-drawn items reach the
// object's DrawItem and MeasureItem when the owner window's default handling gets them.
// Threads: the user-interface thread.
#include "platform/CString.h"
#include "platform/gui/WinUser.h"

class CWnd;

class CMenu {
public:
    CMenu() = default;
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    // The object attached to the menu, or null; FromHandle makes a temporary one (not owning)
    // that lives until the thread is next idle.
    static CMenu* FromHandlePermanent(HMENU menu);
    static CMenu* FromHandle(HMENU menu);
    static void DeleteTempMap();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCSTR name);
    BOOL DestroyMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();

    BOOL AppendMenu(UINT flags, UINT_PTR newItem = 0, LPCSTR item = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR newItem = 0, LPCSTR item = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR newItem = 0, LPCSTR item = nullptr);
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags);
    BOOL InsertMenuItem(UINT item, LPMENUITEMINFO info, BOOL byPosition = FALSE);
    BOOL SetMenuItemInfo(UINT item, LPMENUITEMINFO info, BOOL byPosition = FALSE);
    BOOL GetMenuItemInfo(UINT item, LPMENUITEMINFO info, BOOL byPosition = FALSE) const;
    UINT CheckMenuItem(UINT id, UINT check);
    UINT EnableMenuItem(UINT id, UINT enable);
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags);
    BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE);
    UINT GetDefaultItem(UINT flags, BOOL byPosition = FALSE) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    UINT GetMenuState(UINT id, UINT flags) const;
    int GetMenuString(UINT id, LPSTR buffer, int size, UINT flags) const;
    int GetMenuString(UINT id, CString& text, UINT flags) const;
    CMenu* GetSubMenu(int position) const;

    // TrackPopupMenu with owner as the owner window; see platform/gui/WinMenus.h.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
    BOOL TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, LPTPMPARAMS params);

    // Owner-drawn items; the defaults do nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT item) { (void)item; }
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item) { (void)item; }

private:
    bool m_temporary = false;
};
