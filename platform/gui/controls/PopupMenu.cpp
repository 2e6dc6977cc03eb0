// Pop-up menus: TrackPopupMenu shows the menu (and the pop-ups it opens) in windows of their
// own and runs a loop until an item is chosen, a press lands outside, ESC is pressed or EndMenu
// is called. Owner-drawn items are measured and drawn by the owner window (WM_MEASUREITEM and
// WM_DRAWITEM with ODT_MENU and the menu handle as hwndItem). A menu works with a finger as with
// the mouse: a press on an item highlights it, the release chooses it.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/controls/MenuInternals.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

// Converts a length meant for 96 dpi to the screen: 20 becomes 30 at 144 dpi.
int Scaled(int pixels)
{
    return MulDiv(pixels, GetScreenDpi(), 96);
}

// One open menu window. The rectangles are worked out once in Open and run parallel to the menu's
// items, so hot and parentItem are indexes into that list, with -1 for none.
struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    std::vector<RECT> items;  // in the window's client coordinates
    int hot = -1;
    int parentItem = -1;  // the item of the level above that opened this one
};

// The state of one TrackPopupMenuEx call, living on its stack. The first level is the menu passed
// in, the last one the deepest submenu open, which is where keys go.
struct Tracker {
    HWND owner = nullptr;
    UINT flags = 0;
    // Held by pointer because each window stores the address of its Level, which has to stay the
    // same when the vector grows.
    std::vector<std::unique_ptr<Level>> levels;
    HFONT font = nullptr;
    HFONT bold = nullptr;
    bool done = false;
    // 0 stands for nothing chosen.
    UINT chosen = 0;
    bool pressed = false;  // a button went down inside the menu since it opened
};

// The innermost menu loop of this thread, or null. Each thread has its own, so menus of different
// threads do not meet here.
thread_local Tracker* t_tracker = nullptr;
// The owner-drawn item being measured or drawn at this moment; null and -1 at other times.
thread_local HMENU t_ownerDrawMenu = nullptr;
thread_local int t_ownerDrawPosition = -1;

// The position of an item of the menu's own list, or -1.
int PositionOf(HMENU menu, const MenuItem& item)
{
    MenuData* data = FindMenu(menu);
    if (!data || data->items.empty()) return -1;
    const MenuItem* first = data->items.data();
    // Works by address, so the item must be a reference into the menu's list; a copy of it gives
    // -1.
    return &item >= first && &item < first + data->items.size() ? static_cast<int>(&item - first) : -1;
}

} // namespace

// Names the item for as long as the owner handles a measure or draw message. The earlier values
// are kept and put back, since a handler may itself cause another owner-drawn item to be drawn.
OwnerDrawScope::OwnerDrawScope(HMENU menu, int position)
    : m_previousMenu(t_ownerDrawMenu), m_previousPosition(t_ownerDrawPosition)
{
    t_ownerDrawMenu = menu;
    t_ownerDrawPosition = position;
}

OwnerDrawScope::~OwnerDrawScope()
{
    t_ownerDrawMenu = m_previousMenu;
    t_ownerDrawPosition = m_previousPosition;
}

namespace {

// TPM_NONOTIFY silences the loop, init and select messages. Measuring, drawing, WM_ENTERIDLE and
// the final WM_COMMAND are not subject to it.
bool Notifies(const Tracker& t)
{
    return !(t.flags & TPM_NONOTIFY);
}

int TextHeight(HFONT font)
{
    return FontHeight(font);
}

// Gives the size of one row; Open then stretches the rows to the widest. The font has to be the
// one PaintLevel uses, so a default item is measured in bold.
SIZE MeasureItem(Tracker& t, HMENU menu, const MenuItem& item, HDC dc)
{
    if (item.type & MFT_OWNERDRAW) {
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_MENU;
        measure.itemID = item.id;
        measure.itemData = item.data;
        // Set beforehand, so an owner that fills in only the width still gets a row as high as the
        // text.
        measure.itemHeight = static_cast<UINT>(TextHeight(t.font));
        OwnerDrawScope scope(menu, PositionOf(menu, item));
        SendMessage(t.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        // As on Windows, an owner-drawn item gets the room of a check mark besides its own width.
        const int width = static_cast<int>(measure.itemWidth) + GetSystemMetrics(SM_CXMENUCHECK) - 1;
        return SIZE{static_cast<LONG>(width), static_cast<LONG>(std::max<UINT>(1, measure.itemHeight))};
    }
    if (item.Separator()) return SIZE{Scaled(20), Scaled(9)};
    const std::string plain = StripPrefix(item.text);
    // A tab parts the label from the shortcut shown at the right. Without one, substr takes the
    // whole text.
    const size_t tab = plain.find('\t');
    SIZE left{}, right{};
    SelectObject(dc, (item.state & MFS_DEFAULT) ? t.bold : t.font);
    const std::string before = plain.substr(0, tab);
    GetTextExtentPoint32(dc, before.c_str(), static_cast<int>(before.size()), &left);
    if (tab != std::string::npos) {
        const std::string after = plain.substr(tab + 1);
        GetTextExtentPoint32(dc, after.c_str(), static_cast<int>(after.size()), &right);
    }
    // The column for the check mark, the label, a gap with the shortcut if there is one, and room
    // for the arrow. At 96 dpi a label of 40 with a shortcut of 30 gives 28 + 40 + 24 + 30 + 24 =
    // 146, and without the shortcut 92.
    const int width = Scaled(28) + left.cx + (right.cx ? Scaled(24) + right.cx : 0) + Scaled(24);
    const int height = std::max(TextHeight(t.font) + Scaled(10), Scaled(26));  // rows a finger can hit
    return SIZE{width, height};
}

// Opens the menu in a window of its own at (x, y), aligned by the flags and kept on screen;
// exclude is the screen area it opens beside (the item of its parent level), or null.
Level* Open(Tracker& t, HMENU menu, int x, int y, UINT flags, const RECT* exclude, int parentItem)
{
    MenuData* data = FindMenu(menu);
    if (!data) return nullptr;
    auto level = std::make_unique<Level>();
    level->menu = menu;
    level->parentItem = parentItem;
    // Never drawn to; it only carries the font for measuring text.
    HDC dc = CreateCompatibleDC(nullptr);
    const int pad = Scaled(2);
    int width = 0, height = pad;
    std::vector<SIZE> sizes;
    for (const MenuItem& item : data->items) {
        const SIZE size = MeasureItem(t, menu, item, dc);
        sizes.push_back(size);
        width = std::max<int>(width, size.cx);
    }
    DeleteDC(dc);
    if (!FindMenu(menu)) return nullptr;  // a handler destroyed it
    // A second pass, because each row gets the width of the widest item and that is known only
    // now.
    for (const SIZE& size : sizes) {
        level->items.push_back(RECT{pad, height, pad + width, height + size.cy});
        height += size.cy;
    }
    height += pad;
    // With a pad of 2, a width of 100 and two rows of 26, the height runs to 2 + 52 + 2 = 56, and
    // the window becomes 106 x 58 with one pixel of border on each side.
    const int w = width + 2 * pad + 2;  // and the border
    const int h = height + 2;
    if (flags & TPM_CENTERALIGN) x -= w / 2;
    else if (flags & TPM_RIGHTALIGN) x -= w;
    if (flags & TPM_VCENTERALIGN) y -= h / 2;
    else if (flags & TPM_BOTTOMALIGN) y -= h;
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    // No room to the right: beside the parent item on its left, or against the screen's edge;
    // no room below: above the point (or the excluded area), or against the bottom.
    if (x + w > screenW) x = exclude && parentItem >= 0 ? exclude->left - w : screenW - w;
    // Only the first menu flips above its point. With a screen height of 1080, a menu 200 high at
    // y = 1000 goes to 800, while a submenu is pushed up just far enough to end at the bottom, at
    // 880.
    if (y + h > screenH) {
        const int above = (exclude && parentItem < 0 ? exclude->top : y) - h;
        y = parentItem < 0 && above >= 0 ? above : screenH - h;
    }
    // Comes last, so a menu larger than the screen shows its beginning.
    x = std::max(0, x);
    y = std::max(0, y);
    HWND window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, WC_POPUPMENU, "", WS_POPUP | WS_BORDER,
                                 x, y, w, h, t.owner, nullptr, nullptr, nullptr);
    if (!window) return nullptr;
    level->window = window;
    Level* raw = level.get();
    t.levels.push_back(std::move(level));
    // Set before the window is shown, since PaintLevel finds its items through this slot. Until
    // then it would paint just the background.
    SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(raw));
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // The capture brings presses outside the menu to this thread's loop. It belongs to the deepest
    // window, and RunLoop ends the menu when it finds it elsewhere.
    SetCapture(window);
    return raw;
}

// Closes the deepest windows first until that many levels remain: with three open, 1 leaves just
// the first menu and 0 closes them all.
void CloseFrom(Tracker& t, size_t first)
{
    while (t.levels.size() > first) {
        HWND window = t.levels.back()->window;
        // Cleared before the Level is freed, so a message that reaches the window during
        // DestroyWindow finds null instead of a dead pointer.
        SetWindowLongPtr(window, 0, 0);
        t.levels.pop_back();
        DestroyWindow(window);
    }
    // Without this RunLoop would see the capture missing and end the whole menu when only a
    // submenu was closed.
    if (!t.levels.empty()) SetCapture(t.levels.back()->window);
}

// Looks the menu up each time, as a handler may have changed or destroyed it. Null also covers a
// hot of -1.
const MenuItem* ItemOf(const Level& level, int index)
{
    MenuData* data = FindMenu(level.menu);
    if (!data || index < 0 || index >= static_cast<int>(data->items.size())) return nullptr;
    return &data->items[static_cast<size_t>(index)];
}

void SetHot(Tracker& t, size_t levelIndex, int item)
{
    Level& level = *t.levels[levelIndex];
    // Mouse moves within one item stop here, so the owner gets WM_MENUSELECT once per change and
    // the window is not repainted for nothing.
    if (level.hot == item) return;
    level.hot = item;
    InvalidateRect(level.window, nullptr, TRUE);
    if (!Notifies(t)) return;
    const MenuItem* m = ItemOf(level, item);
    const UINT flags = m ? (m->state | (m->subMenu ? MF_POPUP : 0) | (m->type & MF_OWNERDRAW)) : 0xFFFF;
    // An item with a submenu is reported by its position, a command by its id. With no item the
    // flags are 0xFFFF and the id is 0.
    const UINT id = m ? (m->subMenu ? static_cast<UINT>(item) : m->id) : 0;
    SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(flags)),
                reinterpret_cast<LPARAM>(level.menu));
}

void OpenSubMenu(Tracker& t, size_t levelIndex)
{
    Level& level = *t.levels[levelIndex];
    const MenuItem* item = ItemOf(level, level.hot);
    if (!item || !item->subMenu || item->Grayed()) return;
    // The submenu is open already. Without this test each mouse move over its item would close and
    // reopen it.
    if (t.levels.size() > levelIndex + 1 && t.levels[levelIndex + 1]->menu == item->subMenu) return;
    CloseFrom(t, levelIndex + 1);
    // Copied before the message, because the owner may rebuild the menu in WM_INITMENUPOPUP and
    // leave item pointing nowhere. The message goes out before Open, so such changes are measured
    // and shown.
    const HMENU sub = item->subMenu;
    if (Notifies(t))
        SendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(static_cast<WORD>(level.hot), FALSE));
    // The handler may have closed levels, so the level is looked up again from here on.
    if (t.levels.size() <= levelIndex) return;
    RECT r = t.levels[levelIndex]->items[static_cast<size_t>(t.levels[levelIndex]->hot)];
    MapWindowPoints(t.levels[levelIndex]->window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    // Moved up by the border and the top padding, 1 + 2 = 3 at 96 dpi, so the first row of the
    // submenu lines up with the item that opened it.
    Open(t, sub, r.right, r.top - Scaled(3), TPM_LEFTALIGN, &r, t.levels[levelIndex]->hot);
}

// The level and item under a screen point; false when it is outside every level.
bool HitTest(const Tracker& t, POINT screen, size_t& levelIndex, int& item)
{
    // From the deepest level up, since a submenu may cover part of its parent. The test runs
    // before the decrement takes effect, so the unsigned index ends cleanly after 0.
    for (size_t i = t.levels.size(); i-- > 0;) {
        const Level& level = *t.levels[i];
        RECT window{};
        GetWindowRect(level.window, &window);
        if (!PtInRect(&window, screen)) continue;
        levelIndex = i;
        // A point on the border or padding is inside the level but on no item: the result is true
        // with -1.
        item = -1;
        POINT p = screen;
        ScreenToClient(level.window, &p);
        for (size_t k = 0; k < level.items.size(); ++k)
            if (PtInRect(&level.items[k], p)) item = static_cast<int>(k);
        return true;
    }
    return false;
}

// Acts on the highlighted item, so callers set it first. Separators and grayed items are passed
// over and the menu stays open.
void Choose(Tracker& t, size_t levelIndex)
{
    const Level& level = *t.levels[levelIndex];
    const MenuItem* item = ItemOf(level, level.hot);
    if (!item || item->Separator() || item->Grayed()) return;
    if (item->subMenu) {
        OpenSubMenu(t, levelIndex);
        return;
    }
    t.chosen = item->id;
    t.done = true;
}

// Grayed items can be highlighted with the arrow keys, though Choose will not accept them.
bool Selectable(const MenuItem& item)
{
    return !item.Separator();
}

// Moves the highlight in the deepest level, past separators and around the ends. At least one
// level must be open. If the menu is empty or has only separators, nothing changes.
void Step(Tracker& t, int direction)
{
    const size_t deepest = t.levels.size() - 1;
    Level& level = *t.levels[deepest];
    const int n = static_cast<int>(level.items.size());
    for (int step = 1; step <= n; ++step) {
        // With four items, down from 3 gives 4 % 4 = 0, and up from 0 gives -1, which the added n
        // turns into 3. With nothing highlighted, down starts at 0 and up at the last item, which
        // needs the separate case.
        const int at = level.hot < 0 && direction < 0 ? n - step : ((level.hot + direction * step) % n + n) % n;
        const MenuItem* item = ItemOf(level, at);
        if (item && Selectable(*item)) {
            SetHot(t, deepest, at);
            return;
        }
    }
}

// Searches the deepest level only and takes the first item whose marked letter matches in either
// case. A grayed match is highlighted but not chosen, and the result is still true.
bool Mnemonic(Tracker& t, char letter)
{
    const size_t deepest = t.levels.size() - 1;
    Level& level = *t.levels[deepest];
    MenuData* data = FindMenu(level.menu);
    if (!data) return false;
    // The cast matters for letters above 127: std::tolower is undefined for negative values other
    // than EOF.
    const int lower = std::tolower(static_cast<unsigned char>(letter));
    for (size_t i = 0; i < data->items.size(); ++i) {
        char mark = 0;
        StripPrefix(data->items[i].text, &mark);
        if (!mark || std::tolower(static_cast<unsigned char>(mark)) != lower) continue;
        SetHot(t, deepest, static_cast<int>(i));
        Choose(t, deepest);
        return true;
    }
    return false;
}

void OnKey(Tracker& t, UINT key)
{
    // Taken before the key acts, so VK_RIGHT can tell whether OpenSubMenu added a level and then
    // highlight its first item.
    const size_t deepest = t.levels.size() - 1;
    switch (key) {
    case VK_UP: Step(t, -1); break;
    case VK_DOWN: Step(t, +1); break;
    case VK_RIGHT:
        OpenSubMenu(t, deepest);
        if (t.levels.size() > deepest + 1) Step(t, +1);
        break;
    case VK_LEFT:
        if (deepest > 0) CloseFrom(t, deepest);
        break;
    case VK_RETURN:
    case VK_SPACE: Choose(t, deepest); break;
    case VK_ESCAPE:
        // ESC goes back one level at a time and ends the menu only from the first, whereas the
        // menu key and F10 end it from any level.
        if (deepest > 0) CloseFrom(t, deepest);
        else t.done = true;
        break;
    case VK_MENU:
    case VK_F10: t.done = true; break;
    default: break;
    }
}

void OnMouse(Tracker& t, const MSG& msg)
{
    size_t levelIndex = 0;
    int item = -1;
    const bool inside = HitTest(t, msg.pt, levelIndex, item);
    switch (msg.message) {
    case WM_MOUSEMOVE:
        if (!inside) return;
        // Moving to another item of an upper level closes what that level had open. On the padding
        // nothing closes, so a slightly crooked path to the submenu does not lose it.
        if (t.levels.size() > levelIndex + 1 && item >= 0 && item != t.levels[levelIndex]->hot) CloseFrom(t, levelIndex + 1);
        // Off the items, only the deepest level drops its highlight. An upper level keeps the item
        // whose submenu is open.
        if (item >= 0 || levelIndex + 1 == t.levels.size()) SetHot(t, levelIndex, item);
        if (item >= 0) OpenSubMenu(t, levelIndex);
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        if (!inside) {
            t.done = true;  // a press outside closes the menu and is used up
            return;
        }
        t.pressed = true;
        // Stricter than the move above: a press on the padding of an upper level closes its
        // submenus too.
        if (t.levels.size() > levelIndex + 1 && item != t.levels[levelIndex]->hot) CloseFrom(t, levelIndex + 1);
        SetHot(t, levelIndex, item);
        if (item >= 0) OpenSubMenu(t, levelIndex);
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // The right button highlights in any case but chooses only when the caller asked for it
        // with TPM_RIGHTBUTTON.
        if (msg.message == WM_RBUTTONUP && !(t.flags & TPM_RIGHTBUTTON)) return;
        if (!inside || item < 0) return;  // the release of the press that opened the menu
        // Choose reads the highlight, and the button may be released over an item that no move has
        // reported yet.
        SetHot(t, levelIndex, item);
        Choose(t, levelIndex);
        return;
    default: return;
    }
}

void PaintLevel(HWND hwnd, HDC dc)
{
    auto* level = reinterpret_cast<Level*>(GetWindowLongPtr(hwnd, 0));
    Tracker* t = t_tracker;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Filled before the checks, so a window whose slot is already cleared still gets its
    // background.
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    if (!level || !t) return;
    MenuData* data = FindMenu(level->menu);
    if (!data) return;
    SetBkMode(dc, TRANSPARENT);
    // Bounded by both lists, since the owner can add or remove items after Open worked out the
    // rectangles.
    for (size_t i = 0; i < data->items.size() && i < level->items.size(); ++i) {
        const MenuItem& item = data->items[i];
        const RECT r = level->items[i];
        const bool hot = static_cast<int>(i) == level->hot;
        if (item.type & MFT_OWNERDRAW) {
            DRAWITEMSTRUCT draw = MenuItemDrawData(item, level->menu, dc, r, hot);
            // The owner may select fonts and colours and leave them in the DC; restoring it keeps
            // them from the rows that follow.
            const int saved = SaveDC(dc);
            OwnerDrawScope scope(level->menu, static_cast<int>(i));
            SendMessage(t->owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
            RestoreDC(dc, saved);
            continue;
        }
        if (item.Separator()) {
            // One pixel high in the middle of the row: for a row from 0 to 9 it runs from 4 to 5.
            RECT line{r.left + Scaled(4), (r.top + r.bottom) / 2, r.right - Scaled(4), (r.top + r.bottom) / 2 + 1};
            HBRUSH brush = CreateSolidBrush(RGB(215, 215, 215));
            FillRect(dc, &line, brush);
            DeleteObject(brush);
            continue;
        }
        if (hot) {
            HBRUSH fill = CreateSolidBrush(item.Grayed() ? RGB(230, 230, 230) : RGB(204, 232, 255));
            FillRect(dc, &r, fill);
            DeleteObject(fill);
        }
        const COLORREF ink = item.Grayed() ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_MENUTEXT);
        SetTextColor(dc, ink);
        SelectObject(dc, (item.state & MFS_DEFAULT) ? t->bold : t->font);
        if (item.state & MF_CHECKED) {
            HPEN pen = CreatePen(PS_SOLID, 2, ink);
            HGDIOBJ old = SelectObject(dc, pen);
            // The tick is centred at 14 in the column of 28 that MeasureItem leaves free at the
            // left.
            const int cx = r.left + Scaled(14), cy = (r.top + r.bottom) / 2;
            MoveToEx(dc, cx - Scaled(5), cy, nullptr);
            LineTo(dc, cx - Scaled(1), cy + Scaled(4));
            LineTo(dc, cx + Scaled(6), cy - Scaled(4));
            // The pen must be out of the DC before it is deleted; the brush and pen of the arrow
            // below follow the same rule.
            SelectObject(dc, old);
            DeleteObject(pen);
        }
        RECT text{r.left + Scaled(28), r.top, r.right - Scaled(20), r.bottom};
        // Split from the raw text, not from StripPrefix, because DrawText itself turns the prefix
        // into an underline. Label and shortcut share one rectangle and are aligned to opposite
        // sides.
        const size_t tab = item.text.find('\t');
        const std::string before = item.text.substr(0, tab);
        DrawText(dc, before.c_str(), static_cast<int>(before.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (tab != std::string::npos) {
            const std::string after = item.text.substr(tab + 1);
            DrawText(dc, after.c_str(), static_cast<int>(after.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
        if (item.subMenu) {
            const int cx = r.right - Scaled(12), cy = (r.top + r.bottom) / 2, half = Scaled(4);
            POINT arrow[3] = {{cx - half / 2, cy - half}, {cx - half / 2, cy + half}, {cx + half / 2, cy}};
            HBRUSH brush = CreateSolidBrush(ink);
            HPEN pen = CreatePen(PS_SOLID, 1, ink);
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            Polygon(dc, arrow, 3);
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            DeleteObject(brush);
            DeleteObject(pen);
        }
    }
}

// Nine points: 9 * 96 / 72 gives 12 pixels at 96 dpi and 18 at 144. The minus sign asks for that
// character height without the internal leading. The caller deletes the font.
HFONT MenuFont(int weight)
{
    return CreateFont(-MulDiv(9, GetScreenDpi(), 72), 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Segoe UI");
}

// The menu loop: every message is offered to the menu first; what it does not use is handled
// as usual (painting, timers, posted messages, other threads' sends).
void RunLoop(Tracker& t)
{
    bool idle = true;
    MSG msg;
    const ModalLoopScope counted;
    while (!t.done && !t.levels.empty() && !ModalLoopsEnding()) {
        // The owner hears WM_ENTERIDLE once when the queue runs empty, then GetMessage waits. The
        // loop condition is tested again in between, as the handler may have called EndMenu.
        if (idle && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            SendMessage(t.owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(t.levels.back()->window));
            idle = false;
            continue;
        }
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // WM_QUIT is posted again, so the loop that called the menu sees it and ends as well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Painting and timers do not count as activity; otherwise every timer tick would bring
        // another WM_ENTERIDLE.
        if (msg.message != WM_PAINT && msg.message != WM_TIMER) idle = true;
        // GetMessage also runs messages sent by others, and one of those handlers may have ended
        // the menu or destroyed the owner.
        if (t.done || ModalLoopsEnding()) break;
        if (!IsWindow(t.owner)) break;
        const UINT mouse = ClientMouseMessage(msg.message);
        if (mouse >= WM_MOUSEFIRST && mouse <= WM_MOUSELAST && mouse != WM_MOUSEWHEEL) {
            // A copy carries the number from ClientMouseMessage, since OnMouse only switches on
            // client-area messages.
            MSG asClient = msg;
            asClient.message = mouse;
            OnMouse(t, asClient);
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            OnKey(t, static_cast<UINT>(msg.wParam));
        } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            Mnemonic(t, static_cast<char>(msg.wParam));
        } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_MOUSEWHEEL) {
            // used up while the menu is open
        } else {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // Open and CloseFrom hand the capture to the deepest window, so any other holder means
        // that something outside the menu took it.
        if (!t.done && !t.levels.empty() && GetCapture() != t.levels.back()->window) t.done = true;  // taken away
    }
}

} // namespace

HMENU MenuOfOwnerDrawItem()
{
    return t_ownerDrawMenu;
}

int PositionOfOwnerDrawItem()
{
    return t_ownerDrawPosition;
}

// The first menu of the innermost loop on this thread, not the submenu that happens to be open;
// null when none is shown.
HMENU TrackedMenu()
{
    return t_tracker && !t_tracker->levels.empty() ? t_tracker->levels.front()->menu : nullptr;
}

LRESULT CALLBACK PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Nothing is erased beforehand, because PaintLevel fills the whole client area and a separate
    // erase would flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintLevel(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // A press in the menu leaves the active window as it is.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::gui

using namespace platform::gui;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params)
{
    if (!FindMenu(menu) || !IsWindow(owner)) return FALSE;
    // A second menu on the same thread needs TPM_RECURSE. Its tracker then stands in for the outer
    // one until it closes.
    if (t_tracker && !(flags & TPM_RECURSE)) return FALSE;
    EnsureStandardClasses();
    Tracker tracker;
    tracker.owner = owner;
    tracker.flags = flags;
    tracker.font = MenuFont(FW_NORMAL);
    tracker.bold = MenuFont(FW_BOLD);
    Tracker* outer = t_tracker;
    // Set before the first message, so a handler that calls EndMenu already reaches this tracker
    // and RunLoop ends at once.
    t_tracker = &tracker;
    const HWND previousCapture = GetCapture();
    if (Notifies(tracker)) {
        SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    }
    // Checked again because the handlers of the two messages above may have destroyed the menu or
    // the owner.
    if (FindMenu(menu) && IsWindow(owner)) {
        const RECT* exclude = params ? &params->rcExclude : nullptr;
        if (Open(tracker, menu, x, y, flags, exclude, -1)) RunLoop(tracker);
    }
    // Needed however the loop ended, since levels may still be open. It must come before the fonts
    // are deleted, as the windows paint with them.
    CloseFrom(tracker, 0);
    if (GetCapture() && GetCapture() != previousCapture) ReleaseCapture();
    // Put back before the closing messages, so their handlers no longer see this menu as tracked
    // and can open a new one.
    t_tracker = outer;
    DeleteObject(tracker.font);
    DeleteObject(tracker.bold);
    if (Notifies(tracker) && IsWindow(owner)) {
        SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    // With TPM_RETURNCMD the id itself is the result, 0 when nothing was chosen, and the owner
    // gets no WM_COMMAND.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(tracker.chosen);
    if (!tracker.chosen) return FALSE;
    // Posted, not sent: the command runs from the caller's own message loop, after the menu is
    // gone and this function has returned.
    PostMessage(owner, WM_COMMAND, tracker.chosen, 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu()
{
    if (!t_tracker) return FALSE;
    // Only marks the innermost menu of the calling thread; its windows are closed once control is
    // back in TrackPopupMenuEx.
    t_tracker->done = true;
    // Wakes GetMessage, which could otherwise wait for the next input before the loop looks at
    // done.
    PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    return TRUE;
}
