/*
 * Ties CMenu objects to menu handles and passes the item operations straight to the Win32 menu
 * functions on m_hMenu. The link runs both ways: Attach stores the object in the menu's MenuData
 * and the handle in the object, and Detach undoes both. A handle with no attached object gets a
 * non-owning wrapper from a per-thread map, which FromHandle fills and DeleteTempMap empties. The
 * CWnd functions at the end read and set a window's menu bar in the same terms.
 */
#include "platform/gui/controls/CMenu.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/gui/window/CWnd.h"
#include "platform/gui/controls/MenuInternals.h"
#include "platform/gui/window/WindowRecord.h"

namespace {

// One map per thread: a wrapper made on one thread is neither found nor cleared from another.
std::unordered_map<HMENU, std::unique_ptr<CMenu>>& TemporaryMenus()
{
    thread_local std::unordered_map<HMENU, std::unique_ptr<CMenu>> map;
    return map;
}

} // namespace

CMenu::~CMenu()
{
    // A temporary wrapper leaves its menu alone, or clearing the map would destroy menus that are
    // still in use. An object with no menu returns from DestroyMenu at once.
    if (!m_temporary) DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU menu)
{
    platform::gui::MenuData* data = platform::gui::FindMenu(menu);
    return data ? static_cast<CMenu*>(data->object) : nullptr;
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu) return nullptr;
    // The attached object comes first, so callers reach its overridden DrawItem and MeasureItem
    // and not those of a plain wrapper.
    if (CMenu* permanent = FromHandlePermanent(menu)) return permanent;
    auto& temps = TemporaryMenus();
    auto it = temps.find(menu);
    if (it != temps.end()) return it->second.get();
    auto temp = std::make_unique<CMenu>();
    temp->m_hMenu = menu;
    temp->m_temporary = true;
    // Taken before the move empties temp. The object itself stays where it is when the map grows,
    // so the pointer holds until the entry is erased.
    CMenu* raw = temp.get();
    temps.emplace(menu, std::move(temp));
    return raw;
}

void CMenu::DeleteTempMap()
{
    // Pointers that FromHandle returned for wrappers on this thread dangle after this; attached
    // objects are not touched.
    TemporaryMenus().clear();
}

BOOL CMenu::Attach(HMENU menu)
{
    platform::gui::MenuData* data = platform::gui::FindMenu(menu);
    // Refuses a handle FindMenu does not know, a menu that already has an object (even this one)
    // and an object that already holds a menu.
    if (!data || data->object || m_hMenu) return FALSE;
    data->object = this;
    m_hMenu = menu;
    // The wrapper is now superseded. Pointers to it obtained earlier from FromHandle become
    // invalid here.
    TemporaryMenus().erase(menu);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    // The back pointer is cleared only when it names this object, so detaching a temporary wrapper
    // cannot unhook the object really attached.
    if (platform::gui::MenuData* data = platform::gui::FindMenu(menu); data && data->object == this) data->object = nullptr;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenu(nullptr, MAKEINTRESOURCE(id))); }
BOOL CMenu::LoadMenu(LPCSTR name) { return Attach(::LoadMenu(nullptr, name)); }

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) return FALSE;
    // Unlinking first means the object no longer holds the handle once the menu is gone; m_hMenu
    // stays null even if the destroy call fails.
    HMENU menu = Detach();
    return ::DestroyMenu(menu);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR newItem, LPCSTR item) { return ::AppendMenu(m_hMenu, flags, newItem, item); }
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR newItem, LPCSTR item)
{
    return ::InsertMenu(m_hMenu, position, flags, newItem, item);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR newItem, LPCSTR item)
{
    return ::ModifyMenu(m_hMenu, position, flags, newItem, item);
}
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
// The Win32 function takes byPosition before info, the reverse of this member; the item-info calls
// below swap them too.
BOOL CMenu::InsertMenuItem(UINT item, LPMENUITEMINFO info, BOOL byPosition) { return ::InsertMenuItem(m_hMenu, item, byPosition, info); }
BOOL CMenu::SetMenuItemInfo(UINT item, LPMENUITEMINFO info, BOOL byPosition) { return ::SetMenuItemInfo(m_hMenu, item, byPosition, info); }
BOOL CMenu::GetMenuItemInfo(UINT item, LPMENUITEMINFO info, BOOL byPosition) const
{
    return ::GetMenuItemInfo(m_hMenu, item, byPosition, info);
}
UINT CMenu::CheckMenuItem(UINT id, UINT check) { return static_cast<UINT>(::CheckMenuItem(m_hMenu, id, check)); }
UINT CMenu::EnableMenuItem(UINT id, UINT enable) { return static_cast<UINT>(::EnableMenuItem(m_hMenu, id, enable)); }
BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags)
{
    return ::CheckMenuRadioItem(m_hMenu, first, last, check, flags);
}
BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition) { return ::SetMenuDefaultItem(m_hMenu, item, byPosition); }
UINT CMenu::GetDefaultItem(UINT flags, BOOL byPosition) const { return ::GetMenuDefaultItem(m_hMenu, byPosition, flags); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
int CMenu::GetMenuString(UINT id, LPSTR buffer, int size, UINT flags) const
{
    return ::GetMenuString(m_hMenu, id, buffer, size, flags);
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const
{
    // The first call has no buffer and only yields the length; the second copies. For "Open" the
    // length is 4, the buffer takes 5 bytes with the terminator, and resize cuts it back to 4.
    const int length = ::GetMenuString(m_hMenu, id, nullptr, 0, flags);
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    const int n = ::GetMenuString(m_hMenu, id, buffer.data(), length + 1, flags);
    buffer.resize(static_cast<size_t>(n));
    text = CString(buffer);
    return n;
}

// Without a submenu at that position the handle is null, and FromHandle turns that into a null
// pointer.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT)
{
    return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr, nullptr);
}

BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, LPTPMPARAMS params)
{
    return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr, params);
}

// ---- CWnd's menu bar ----------------------------------------------------------------------------

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
// A null menu takes the bar off the window.
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
