// The menu bar of a top-level window, drawn by the window system below the caption: its items
// side by side (owner-drawn ones measured and drawn by the window through WM_MEASUREITEM and
// WM_DRAWITEM, with the menu as hwndItem), a click on a pop-up item opening the pop-up below it
// in the menu loop (the choice posted to the window as WM_COMMAND), a click on a command item
// posting its command.
#include <vector>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/controls/MenuInternals.h"

namespace platform::gui {

namespace {

constexpr int kTextPadding = 8;  // left and right of a plain item's text

// The item shown open, so it is drawn selected while its pop-up is tracked.
struct OpenItem {
    HWND window = nullptr;
    int position = -1;
};
thread_local OpenItem t_open;

HFONT BarFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The items' rectangles in window coordinates, left to right within the bar.
std::vector<RECT> ItemRects(HWND hwnd, HMENU menu, const RECT& bar)
{
    std::vector<RECT> rects;
    MenuData* data = FindMenu(menu);
    if (!data) return rects;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, BarFont());
    int x = bar.left;
    for (size_t i = 0; i < data->items.size(); ++i) {
        const MenuItem item = data->items[i];
        int width = 0;
        if (item.type & MFT_OWNERDRAW) {
            MEASUREITEMSTRUCT measure;
            measure.CtlType = ODT_MENU;
            measure.itemID = item.id;
            measure.itemData = item.data;
            measure.itemHeight = static_cast<UINT>(bar.bottom - bar.top);
            OwnerDrawScope scope(menu, static_cast<int>(i));
            SendMessage(hwnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            // As in a pop-up, the item gets the room of a check mark besides its own width.
            width = static_cast<int>(measure.itemWidth) + GetSystemMetrics(SM_CXMENUCHECK) - 1;
            if (!FindMenu(menu)) break;  // the window dropped its menu while measuring
        } else {
            const std::string text = StripPrefix(item.text);
            SIZE size{};
            GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
            width = size.cx + 2 * kTextPadding;
        }
        rects.push_back(RECT{x, bar.top, x + width, bar.bottom});
        x += width;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return rects;
}

} // namespace

int MenuBarHeight(HMENU menu)
{
    MenuData* data = menu ? FindMenu(menu) : nullptr;
    return data && !data->items.empty() ? GetSystemMetrics(SM_CYMENU) : 0;
}

void PaintMenuBar(HWND hwnd, HDC dc, const RECT& bar)
{
    HMENU menu = GetMenu(hwnd);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    const std::vector<RECT> rects = ItemRects(hwnd, menu, bar);
    MenuData* data = FindMenu(menu);
    if (!data) return;
    HGDIOBJ oldFont = SelectObject(dc, BarFont());
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < rects.size() && i < data->items.size(); ++i) {
        const MenuItem& item = data->items[i];
        const bool open = t_open.window == hwnd && t_open.position == static_cast<int>(i);
        if (item.type & MFT_OWNERDRAW) {
            DRAWITEMSTRUCT draw = MenuItemDrawData(item, menu, dc, rects[i], open);
            const int saved = SaveDC(dc);
            OwnerDrawScope scope(menu, static_cast<int>(i));
            SendMessage(hwnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
            RestoreDC(dc, saved);
            if (!FindMenu(menu)) break;
            continue;
        }
        RECT r = rects[i];
        if (open) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(item.Grayed() ? COLOR_GRAYTEXT : open ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        DrawText(dc, item.text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    SelectObject(dc, oldFont);
}

bool HandleMenuBarClick(HWND hwnd, const RECT& bar, POINT screen)
{
    HMENU menu = GetMenu(hwnd);
    RECT window{};
    GetWindowRect(hwnd, &window);
    const POINT origin{window.left, window.top};
    const POINT p{screen.x - origin.x, screen.y - origin.y};
    const std::vector<RECT> rects = ItemRects(hwnd, menu, bar);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (!PtInRect(&rects[i], p)) continue;
        HMENU sub = GetSubMenu(menu, static_cast<int>(i));
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return true;
        if (!sub) {
            const UINT id = GetMenuItemID(menu, static_cast<int>(i));
            if (id != 0 && id != static_cast<UINT>(-1)) PostMessage(hwnd, WM_COMMAND, id, 0);
            return true;
        }
        t_open = OpenItem{hwnd, static_cast<int>(i)};
        DrawMenuBar(hwnd);
        TrackPopupMenu(sub, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, origin.x + rects[i].left,
                       origin.y + rects[i].bottom, 0, hwnd, nullptr);
        t_open = OpenItem{};
        if (IsWindow(hwnd)) DrawMenuBar(hwnd);
        return true;
    }
    return false;
}

} // namespace platform::gui
