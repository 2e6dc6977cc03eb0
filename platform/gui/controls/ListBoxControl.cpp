// The list box, and the drop-down list of a combo box (class ComboLBox): items with texts and
// data, sorted or in order, owner-drawn with fixed or variable heights, one or several
// selected, scrolled by the vertical scroll bar, the wheel and the keyboard. A drop-down list
// holds the mouse while it is open: a press outside it closes it, a release over an item
// chooses that item.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/gui/controls/ControlInternals.h"

namespace platform::gui {

namespace {

// One row. In a list without strings the data is the item itself and the text stays empty. The
// selected flag serves lists with several selections; a single-selection list uses m_single
// instead. A height of 0 means the row falls back to the list's shared height.
struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
    int height = 0;  // owner-drawn variable lists
};

// Compares byte by byte after tolower, so the order follows the C locale setting and not any
// linguistic rule. When one text is the start of the other, the shorter sorts first: "ab" against
// "ABC" gives 2 - 3 = -1. The cast to unsigned char is needed because tolower is undefined for
// negative values other than EOF.
int CompareNoCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x - y;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

// An empty prefix matches every text. The size test comes first, so a text shorter than the prefix
// fails without a comparison.
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// State and behaviour of one list window, in both roles. The selection lives in m_single for a
// single-selection list and in the items' flags otherwise, so code that reads or changes it must
// ask MultiSelect() first. m_single, m_caret and m_anchor are item indices or -1, and Insert and
// Delete move them along with the items. The helpers that select do not all notify: SelectOnly and
// SetCaret are silent, while ChooseByMouse, Move and the space key report to the owner.
class ListBox : public ControlState {
public:
    explicit ListBox(HWND hwnd) : ControlState(hwnd) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool InCombo() const { return m_combo != nullptr; }
    bool OwnerDrawn() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool Variable() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0; }
    // An owner-drawn list without LBS_HASSTRINGS keeps just the caller's value for each item. This
    // decides whether lParam of the add and find messages is read as a text pointer or as a plain
    // number.
    bool HasStrings() const { return !OwnerDrawn() || (Style() & LBS_HASSTRINGS); }
    bool MultiSelect() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    int Count() const { return static_cast<int>(m_items.size()); }
    // Also rejects -1, the mark for no item, so the index fields can be passed in without a test
    // of their own.
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    // Owner-draw messages go to the owner: the combo box's parent for a drop-down list.
    HWND Owner() const { return InCombo() ? GetParent(m_combo) : GetParent(hwnd); }
    UINT OwnerType() const { return InCombo() ? ODT_COMBOBOX : ODT_LISTBOX; }
    UINT OwnerId() const { return static_cast<UINT>(GetDlgCtrlID(InCombo() ? m_combo : hwnd)); }
    HWND ItemWindow() const { return InCombo() ? m_combo : hwnd; }

    // Height of a row, at least 1. That floor keeps the row loops advancing. An index out of range
    // gets the shared height, which lets ItemRect answer for row 0 of an empty list.
    int ItemHeight(int index) const
    {
        if (Variable() && Valid(index) && m_items[static_cast<size_t>(index)].height > 0)
            return m_items[static_cast<size_t>(index)].height;
        return std::max(1, m_itemHeight);
    }
    int MeasureItem(int index, ULONG_PTR data);
    RECT ItemRect(int index) const;
    int ItemAt(POINT client, bool clamp) const;
    int VisibleCount() const;
    void SetTop(int top);
    void EnsureVisible(int index);
    void UpdateScrollBar();
    void NotifyOwner(UINT code);

    int Insert(int index, const std::string& text, ULONG_PTR data);
    bool Delete(int index);
    void Reset();
    void SelectOnly(int index);
    void SetCaret(int index, bool scroll = true);
    void ChooseByMouse(int index, WPARAM keys);
    int Find(int start, const std::string& text, bool exact) const;
    void Move(int to, bool extend);
    bool OnKey(UINT key);
    void OnTypedChar(char ch);
    void Paint(HDC dc);
    void Redraw() { InvalidateRect(hwnd, nullptr, TRUE); }

    HWND m_combo = nullptr;
    std::vector<Item> m_items;
    // Shared row height: taken from the font, measured once by the owner for a fixed owner-drawn
    // list, or set with LB_SETITEMHEIGHT.
    int m_itemHeight = 0;
    // Index of the first row shown. Scrolling counts in whole items, not pixels, so row m_top
    // starts at client y 0.
    int m_top = 0;
    int m_caret = -1;   // the focus item
    int m_anchor = -1;  // extended selection
    int m_single = -1;  // the selection of a single-selection list
    // A press in an ordinary list has taken the mouse and moves now drag the selection. Not used
    // by a drop-down list.
    bool m_tracking = false;
    bool m_pressedInside = false;  // a drop-down list saw a press over itself
    bool m_wantsScroll = false;  // created with WS_VSCROLL: the bar comes and goes with the items
    std::vector<int> m_tabStops;
};

// Asks the owner for a row height by WM_MEASUREITEM. The message is sent synchronously, so the
// owner writes its answer straight into the local struct.
int ListBox::MeasureItem(int index, ULONG_PTR data)
{
    MEASUREITEMSTRUCT measure;
    measure.CtlType = OwnerType();
    measure.CtlID = OwnerId();
    measure.itemID = static_cast<UINT>(index);
    // The font height is filled in beforehand, so an owner that leaves the field alone gets rows
    // of one text line.
    measure.itemHeight = static_cast<UINT>(FontHeight(Font()));
    measure.itemData = data;
    RECT client = Client();
    measure.itemWidth = static_cast<UINT>(client.right);
    if (HWND owner = Owner())
        SendMessage(owner, WM_MEASUREITEM, static_cast<WPARAM>(measure.CtlID), reinterpret_cast<LPARAM>(&measure));
    return std::max(1, static_cast<int>(measure.itemHeight));
}

// Client rectangle of a row, found by adding up heights from m_top. Rows above the top get
// negative positions: with m_top 3 and rows of 16, row 1 spans -32 to -16. The cost grows with the
// distance from m_top, since variable rows leave no way to multiply.
RECT ListBox::ItemRect(int index) const
{
    const RECT client = Client();
    int y = 0;
    if (index >= m_top) {
        for (int i = m_top; i < index; ++i) y += ItemHeight(i);
    } else {
        for (int i = index; i < m_top; ++i) y -= ItemHeight(i);
    }
    return RECT{client.left, y, client.right, y + ItemHeight(index)};
}

// Finds the row under a client point. With clamp, a point outside still yields a row, as dragging
// needs; without it the result is -1. An empty list gives -1 either way, so callers still check
// the index.
int ListBox::ItemAt(POINT client, bool clamp) const
{
    const RECT area = Client();
    if (Count() == 0) return -1;
    // Clamped points above the list give the row just before the top one. Choosing it makes
    // EnsureVisible scroll up by one, so a drag above the list scrolls a row with each mouse move.
    if (client.y < 0) return clamp ? std::max(0, m_top - 1) : -1;
    int y = 0;
    for (int i = m_top; i < Count(); ++i) {
        y += ItemHeight(i);
        if (client.y < y) return (client.x < area.left || client.x >= area.right) && !clamp ? -1 : i;
    }
    return clamp ? Count() - 1 : -1;
}

// Counts the rows from m_top that fit completely: a client height of 50 with rows of 16 gives 3,
// as the fourth would end at 64. The result is at least 1, even when the list is empty or the
// first row is taller than the window.
int ListBox::VisibleCount() const
{
    const int height = Client().bottom;
    int used = 0, n = 0;
    for (int i = m_top; i < Count(); ++i) {
        used += ItemHeight(i);
        if (used > height) break;
        ++n;
    }
    return std::max(1, n);
}

void ListBox::UpdateScrollBar()
{
    if (!m_wantsScroll) return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (Style() & LBS_DISABLENOSCROLL) info.fMask |= SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // Range and page are in items. With 20 items and a page of 5 the range is 0 to 19, and the
    // system stops the thumb at 19 - 5 + 1 = 15, the same limit SetTop uses for fixed rows.
    info.nMax = std::max(0, Count() - 1);
    info.nPage = static_cast<UINT>(Variable() ? VisibleCount() : std::max(1, Client().bottom / std::max(1, m_itemHeight)));
    info.nPos = m_top;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void ListBox::SetTop(int top)
{
    // With equal rows the last page stays full: 20 items and room for 5 allow a top of at most 15.
    // Variable rows have no fixed page size, so there the last item itself may become the top.
    const int last = std::max(0, Count() - (Variable() ? 1 : std::max(1, Client().bottom / std::max(1, m_itemHeight))));
    // Clamping here lets callers pass rough targets such as m_top - page or Count() without
    // checking them first.
    top = std::clamp(top, 0, last);
    if (top == m_top) return;
    m_top = top;
    UpdateScrollBar();
    Redraw();
}

// Scrolls as little as possible to show the whole row. A row above the top becomes the top; a row
// below pushes rows out at the top until it fits. An invalid index, such as the -1 of a missing
// caret, does nothing.
void ListBox::EnsureVisible(int index)
{
    if (!Valid(index)) return;
    if (index < m_top) {
        SetTop(index);
        return;
    }
    const RECT r = ItemRect(index);
    if (r.bottom <= Client().bottom) return;
    // With rows of 16, a client height of 48, top 0 and index 4, the bottom starts at 80 and falls
    // to 64 and then 48, so the new top is 2. The loop also stops at the row itself, so one taller
    // than the window is shown from its upper edge.
    int top = m_top;
    int bottom = r.bottom;
    while (top < index && bottom > Client().bottom) bottom -= ItemHeight(top++);
    SetTop(top);
}

// A drop-down list sends no LBN codes; it reports to its combo box with kComboListChosen and
// kComboListCancelled instead. Other lists report only if created with LBS_NOTIFY.
void ListBox::NotifyOwner(UINT code)
{
    if (InCombo() || !(Style() & LBS_NOTIFY)) return;
    Notify(code);
}

// Adds an item and returns the index it got. A negative index means added, where sorting applies;
// any other index is taken as the position, capped at the end.
int ListBox::Insert(int index, const std::string& text, ULONG_PTR data)
{
    Item item;
    // With strings the data argument is dropped, because the callers pass lParam there, which is
    // then the text pointer. Such an item starts with data 0 until LB_SETITEMDATA sets it.
    if (HasStrings()) item.text = text;
    else item.data = data;
    if (index < 0) {
        // Added: at the end, or in its place in a sorted list.
        index = Count();
        if ((Style() & LBS_SORT) && HasStrings()) {
            // Linear search for the first text greater than the new one. Since equal texts are
            // passed over, duplicates keep the order in which they were added.
            index = 0;
            while (index < Count() && CompareNoCase(m_items[static_cast<size_t>(index)].text, text) <= 0) ++index;
        }
    }
    index = std::min(index, Count());
    // Measured before the item is in the list, so the owner is told the index the item is about to
    // get.
    if (Variable()) item.height = MeasureItem(index, item.data);
    m_items.insert(m_items.begin() + index, std::move(item));
    // Indices at or behind the new row move with their items: with item 2 selected, an insertion
    // at 1 makes the selection 3. A -1 stays -1, as the index here is never negative.
    if (m_single >= index) ++m_single;
    if (m_caret >= index) ++m_caret;
    if (m_anchor >= index) ++m_anchor;
    UpdateScrollBar();
    Redraw();
    return index;
}

// Removes one item after telling the owner, and returns false if there is no such item. An item
// whose data is 0 goes without WM_DELETEITEM.
bool ListBox::Delete(int index)
{
    if (!Valid(index)) return false;
    // A copy, not a reference: the owner's handler runs during SendMessage and may change the
    // list, which could move or free the stored items.
    const Item item = m_items[static_cast<size_t>(index)];
    HWND owner = Owner();
    if (item.data && owner) {
        DELETEITEMSTRUCT gone;
        gone.CtlType = OwnerType();
        gone.CtlID = OwnerId();
        gone.itemID = static_cast<UINT>(index);
        gone.hwndItem = ItemWindow();
        gone.itemData = item.data;
        SendMessage(owner, WM_DELETEITEM, static_cast<WPARAM>(gone.CtlID), reinterpret_cast<LPARAM>(&gone));
    }
    // Checked again because the handler may have shortened the list in the meantime.
    if (!Valid(index)) return false;
    m_items.erase(m_items.begin() + index);
    // Keeps an index on its item: deleting 2 turns 4 into 3 and leaves 1 alone. If the item itself
    // is gone the index becomes -1, and no neighbour takes over the selection.
    auto shift = [index](int& i) {
        if (i == index) i = -1;
        else if (i > index) --i;
    };
    shift(m_single);
    shift(m_caret);
    shift(m_anchor);
    if (m_top >= Count()) m_top = std::max(0, Count() - 1);
    UpdateScrollBar();
    Redraw();
    return true;
}

// Empties the list through Delete, so that the owner gets WM_DELETEITEM for items with data.
// Working from the last item back means no remaining item has to be moved.
void ListBox::Reset()
{
    while (!m_items.empty()) Delete(Count() - 1);
    m_single = m_caret = m_anchor = -1;
    m_top = 0;
    UpdateScrollBar();
    Redraw();
}

// Makes index the whole selection. An invalid index such as -1 clears it, in either kind of list.
// The caret, the anchor and the owner are left to the caller.
void ListBox::SelectOnly(int index)
{
    if (MultiSelect()) {
        for (size_t i = 0; i < m_items.size(); ++i) m_items[i].selected = static_cast<int>(i) == index;
    } else {
        m_single = Valid(index) ? index : -1;
    }
    Redraw();
}

// Moves the focus item without touching the selection. An invalid index removes the caret, and
// then nothing scrolls.
void ListBox::SetCaret(int index, bool scroll)
{
    m_caret = Valid(index) ? index : -1;
    if (scroll) EnsureVisible(m_caret);
    Redraw();
}

// Applies a click or a drag step according to the selection style. LBS_MULTIPLESEL toggles the row
// and ignores the keys. LBS_EXTENDEDSEL selects from the anchor with Shift, toggles with Control
// and otherwise selects the row alone. The Shift case leaves the anchor in place, so a range can
// grow and shrink around it.
void ListBox::ChooseByMouse(int index, WPARAM keys)
{
    if (!Valid(index) || (Style() & LBS_NOSEL)) return;
    const int before = m_single;
    if (Style() & LBS_MULTIPLESEL) {
        m_items[static_cast<size_t>(index)].selected = !m_items[static_cast<size_t>(index)].selected;
    } else if (Style() & LBS_EXTENDEDSEL) {
        if ((keys & MK_SHIFT) && Valid(m_anchor)) {
            const int from = std::min(m_anchor, index), to = std::max(m_anchor, index);
            // Every flag is rewritten, so rows outside the range lose their selection: anchor 5
            // and index 2 leave exactly 2 to 5 selected.
            for (int i = 0; i < Count(); ++i) m_items[static_cast<size_t>(i)].selected = i >= from && i <= to;
        } else if (keys & MK_CONTROL) {
            m_items[static_cast<size_t>(index)].selected = !m_items[static_cast<size_t>(index)].selected;
            m_anchor = index;
        } else {
            SelectOnly(index);
            m_anchor = index;
        }
    } else {
        m_single = index;
    }
    SetCaret(index);
    // Sent last, so a handler that queries the list sees the new selection and caret. A
    // single-selection list stays quiet when the same row is chosen again.
    if (MultiSelect() || before != m_single) NotifyOwner(LBN_SELCHANGE);
}

// Searches circularly from the item after start and tries start itself last. With 5 items and
// start 2 the order is 3, 4, 0, 1, 2; a start of -1 begins at item 0. An empty list gives -1.
int ListBox::Find(int start, const std::string& text, bool exact) const
{
    const int n = Count();
    for (int step = 1; step <= n; ++step) {
        // The second modulo brings a negative remainder back into range, since % keeps the sign of
        // its left side.
        const int i = ((start + step) % n + n) % n;
        const Item& item = m_items[static_cast<size_t>(i)];
        if (exact ? CompareNoCase(item.text, text) == 0 : StartsWithNoCase(item.text, text)) return i;
    }
    return -1;
}

// Moves by keyboard to an item, clamped to the list. With LBS_MULTIPLESEL just the caret moves and
// the space key does the selecting. With LBS_EXTENDEDSEL and Shift the range from the anchor is
// selected; otherwise the target becomes the only selection and the new anchor.
void ListBox::Move(int to, bool extend)
{
    if (Count() == 0) return;
    to = std::clamp(to, 0, Count() - 1);
    if (Style() & LBS_MULTIPLESEL) {
        SetCaret(to);
        return;
    }
    if ((Style() & LBS_EXTENDEDSEL) && extend && Valid(m_anchor)) {
        const int from = std::min(m_anchor, to), end = std::max(m_anchor, to);
        for (int i = 0; i < Count(); ++i) m_items[static_cast<size_t>(i)].selected = i >= from && i <= end;
        SetCaret(to);
        NotifyOwner(LBN_SELCHANGE);
        return;
    }
    const bool changed = MultiSelect() || m_single != to;
    SelectOnly(to);
    m_anchor = to;
    SetCaret(to);
    if (changed) NotifyOwner(LBN_SELCHANGE);
}

// Returns true if the key was used; the rest goes on to DefWindowProc.
bool ListBox::OnKey(UINT key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Movement starts at the caret, or at the selection if there is no caret. With neither, up and
    // down both go to item 0.
    const int current = Valid(m_caret) ? m_caret : (Valid(m_single) ? m_single : -1);
    // One row less than fits, so a row of the old page stays in view: with 10 visible rows a page
    // key moves by 9.
    const int page = std::max(1, VisibleCount() - 1);
    switch (key) {
    case VK_UP: Move(current < 0 ? 0 : current - 1, shift); return true;
    case VK_DOWN: Move(current < 0 ? 0 : current + 1, shift); return true;
    case VK_PRIOR: Move(current - page, shift); return true;
    case VK_NEXT: Move(current + page, shift); return true;
    case VK_HOME: Move(0, shift); return true;
    case VK_END: Move(Count() - 1, shift); return true;
    case VK_SPACE:
        if ((Style() & LBS_MULTIPLESEL) && Valid(m_caret)) {
            m_items[static_cast<size_t>(m_caret)].selected = !m_items[static_cast<size_t>(m_caret)].selected;
            Redraw();
            NotifyOwner(LBN_SELCHANGE);
            return true;
        }
        return false;
    default: return false;
    }
}

// Jumps to the next item that begins with the typed character. Since the search starts behind the
// caret, pressing the same letter again steps through the matching items and wraps at the end.
// Control characters, which also arrive as WM_CHAR, are ignored.
void ListBox::OnTypedChar(char ch)
{
    if (!HasStrings() || Count() == 0 || static_cast<unsigned char>(ch) < 0x20) return;
    const int start = Valid(m_caret) ? m_caret : -1;
    const int found = Find(start, std::string(1, ch), false);
    if (found >= 0) Move(found, false);
}

void ListBox::Paint(HDC dc)
{
    const RECT client = Client();
    const int saved = SaveDC(dc);
    HBRUSH background = ControlBrush(InCombo() ? m_combo : hwnd, dc, WM_CTLCOLORLISTBOX);
    // Read after the brush is requested, because a window answering WM_CTLCOLORLISTBOX may set the
    // text colour in the device context. It is kept here since selected rows overwrite that
    // colour.
    const COLORREF textColour = GetTextColor(dc);
    FillRect(dc, &client, background);
    SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    const bool focused = InCombo() ? true : Focused();
    const bool enabled = Enabled() && (!InCombo() || IsWindowEnabled(m_combo));
    for (int i = m_top; i < Count(); ++i) {
        const RECT r = ItemRect(i);
        if (r.top >= client.bottom) break;
        const Item& item = m_items[static_cast<size_t>(i)];
        const bool selected = MultiSelect() ? item.selected : i == m_single;
        // A drop-down list with single selection shows no focus mark, as its highlighted row
        // already shows the position.
        const bool hasFocus = focused && i == m_caret && (!InCombo() || MultiSelect());
        // The owner draws the complete row, including selection and focus, from the state flags.
        // The background has been filled already, so it can draw on top of it.
        if (OwnerDrawn()) {
            DRAWITEMSTRUCT draw;
            draw.CtlType = OwnerType();
            draw.CtlID = OwnerId();
            draw.itemID = static_cast<UINT>(i);
            draw.itemAction = ODA_DRAWENTIRE;
            if (selected) draw.itemState |= ODS_SELECTED;
            if (hasFocus) draw.itemState |= ODS_FOCUS;
            if (!enabled) draw.itemState |= ODS_DISABLED;
            draw.hwndItem = ItemWindow();
            draw.hDC = dc;
            draw.rcItem = r;
            draw.itemData = item.data;
            if (HWND owner = Owner()) SendMessage(owner, WM_DRAWITEM, static_cast<WPARAM>(draw.CtlID), reinterpret_cast<LPARAM>(&draw));
            continue;
        }
        if (selected) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, enabled ? textColour : GetSysColor(COLOR_GRAYTEXT));
        }
        RECT text = r;
        text.left += 2;
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (Style() & LBS_USETABSTOPS) format |= DT_EXPANDTABS;
        DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text, format);
        if (hasFocus) DrawFocusRect(dc, &r);
    }
    RestoreDC(dc, saved);
}

LRESULT ListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HandlePaintMessage(hwnd, message, wParam, [this](HDC dc) { Paint(dc); })) return 0;
    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Must come first: the owner, the control type and the control ID used by MeasureItem all
        // depend on m_combo. The combo box passes its window as the creation parameter.
        if (IsClass(hwnd, WC_COMBOLBOX) && cs) m_combo = static_cast<HWND>(cs->lpCreateParams);
        // Remembered from creation, because the system changes the WS_VSCROLL style as it shows
        // and hides the bar.
        m_wantsScroll = (Style() & WS_VSCROLL) != 0;
        m_itemHeight = FontHeight(Font());
        if (Style() & LBS_OWNERDRAWFIXED) m_itemHeight = MeasureItem(0, 0);
        if (!InCombo() && !(Style() & LBS_NOINTEGRALHEIGHT) && !Variable()) {
            // Whole items only: the list loses the part of a row that would be cut.
            RECT window{}, client = Client();
            GetWindowRect(hwnd, &window);
            // A client height of 100 with rows of 16 leaves 4 spare pixels, and the window shrinks
            // by 4 to show 6 full rows. A list no taller than one row keeps its size, or it could
            // vanish.
            const int spare = client.bottom % std::max(1, m_itemHeight);
            if (spare && client.bottom > m_itemHeight)
                SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - spare,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        UpdateScrollBar();
        return 0;
    }
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        // An owner-drawn list keeps the height its owner chose.
        if (!OwnerDrawn()) m_itemHeight = FontHeight(Font());
        UpdateScrollBar();
        if (LOWORD(lParam)) Redraw();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    case WM_DESTROY:
        // Turns UpdateScrollBar off, so emptying the list does not keep adjusting the bar of a
        // window that is going away.
        m_wantsScroll = false;
        Reset();  // the owner hears of every item with data
        return 0;
    case WM_SIZE:
        UpdateScrollBar();
        Redraw();
        return 0;
    // Claims the erase, since Paint fills the whole client area itself; erasing here as well would
    // cause flicker.
    case WM_ERASEBKGND: return TRUE;
    // Makes a dialog leave arrow keys and characters to the list, where it would otherwise use
    // them to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
        // A click on the open list must not activate it, so the window holding the combo box stays
        // active.
        if (InCombo()) return MA_NOACTIVATE;
        break;
    case WM_SETFOCUS:
        // Gives the keyboard a starting point without selecting anything.
        if (!Valid(m_caret) && Count() > 0) m_caret = Valid(m_single) ? m_single : 0;
        Redraw();
        DialogFocusChanged(hwnd);
        NotifyOwner(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Redraw();
        NotifyOwner(LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        Redraw();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (InCombo()) {
            RECT window{};
            GetWindowRect(hwnd, &window);
            POINT screen = p;
            ClientToScreen(hwnd, &screen);
            // With the mouse captured, presses anywhere arrive here. The test uses the whole
            // window, so that the scroll bar and border count as inside. Screen coordinates go
            // along to tell the combo box where the press was.
            if (!PtInRect(&window, screen)) {
                SendMessage(m_combo, kComboListCancelled, 0, MAKEPOINTLPARAM(screen.x, screen.y));
                return 0;
            }
            const int hit = SendMessage(hwnd, WM_NCHITTEST, 0, MAKEPOINTLPARAM(screen.x, screen.y));
            if (hit == HTVSCROLL) {
                HandleScrollBarClick(hwnd, hit, screen);
                if (IsWindowVisible(hwnd)) SetCapture(hwnd);  // the open list keeps the mouse
                return 0;
            }
            // A press merely highlights the row; the choice is made on release, so the user can
            // still slide to another row. A press below the last item highlights the last one.
            m_pressedInside = true;
            const int index = ItemAt(p, true);
            if (Valid(index)) {
                m_single = index;
                SetCaret(index);
            }
            return 0;
        }
        if (GetFocus() != hwnd) SetFocus(hwnd);
        const int index = ItemAt(p, false);
        // The first press of the double click has already selected the row, so the second just
        // reports it.
        if (message == WM_LBUTTONDBLCLK && Valid(index)) {
            NotifyOwner(LBN_DBLCLK);
            return 0;
        }
        ChooseByMouse(index, wParam);
        // No dragging with LBS_MULTIPLESEL, where each step would toggle another row.
        if (!(Style() & LBS_MULTIPLESEL)) {
            SetCapture(hwnd);
            m_tracking = true;
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (InCombo()) {
            // The open list follows the pointer over it.
            const RECT client = Client();
            if (PtInRect(&client, p)) {
                const int index = ItemAt(p, false);
                if (Valid(index) && index != m_single) {
                    m_single = index;
                    // No scrolling here: bringing a partly visible bottom row fully into view
                    // would shift the rows under the pointer and change the choice by itself.
                    SetCaret(index, false);
                }
            }
            return 0;
        }
        if (m_tracking) {
            const int index = ItemAt(p, true);
            // A single-selection list follows the pointer row by row. An extended one acts as if
            // Shift were held, so the range runs from the row pressed to the row under the
            // pointer.
            if (Valid(index) && !(Style() & LBS_EXTENDEDSEL) && index != m_single) ChooseByMouse(index, 0);
            else if (Valid(index) && (Style() & LBS_EXTENDEDSEL)) ChooseByMouse(index, MK_SHIFT);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (InCombo()) {
            const RECT client = Client();
            const int index = PtInRect(&client, p) ? ItemAt(p, false) : -1;
            // The release of the press that opened the list lands on the combo box, not on an item.
            if (Valid(index)) {
                m_single = index;
                SendMessage(m_combo, kComboListChosen, static_cast<WPARAM>(index), 0);
            } else if (m_pressedInside) {
                SendMessage(m_combo, kComboListCancelled, 0, 0);
            }
            // Without a press inside, a release outside the items is ignored and the list stays
            // open. Cleared so that the next release is judged afresh.
            m_pressedInside = false;
            return 0;
        }
        if (m_tracking) {
            // Cleared before the capture is released, as ReleaseCapture sends WM_CAPTURECHANGED
            // back to this window.
            m_tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        m_tracking = false;
        return 0;
    case WM_MOUSEWHEEL:
        // Three items per wheel notch, and turning away from the user scrolls up: a delta of 120
        // gives m_top - 3, one of -240 gives m_top + 6.
        SetTop(m_top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
        return 0;
    case WM_VSCROLL: {
        const int page = std::max(1, VisibleCount() - 1);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: SetTop(m_top - 1); break;
        case SB_LINEDOWN: SetTop(m_top + 1); break;
        case SB_PAGEUP: SetTop(m_top - page); break;
        case SB_PAGEDOWN: SetTop(m_top + page); break;
        case SB_TOP: SetTop(0); break;
        case SB_BOTTOM: SetTop(Count()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info;
            // The tracking position is read from the bar because the message itself carries just
            // 16 bits, too few for a list of more than 65535 items.
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(hwnd, SB_VERT, &info);
            SetTop(info.nTrackPos);
            break;
        }
        default: break;
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam))) return 0;
        break;
    case WM_CHAR:
        OnTypedChar(static_cast<char>(wParam));
        return 0;

    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const auto* text = reinterpret_cast<const char*>(lParam);
        const std::string s = HasStrings() && text ? text : "";
        if (message == LB_ADDSTRING) return Insert(-1, s, static_cast<ULONG_PTR>(lParam));
        // An explicit position (-1: the end) is kept even in a sorted list.
        const int at = static_cast<int>(static_cast<INT_PTR>(wParam));
        // A position equal to the count is allowed and appends; anything beyond it fails.
        if (at > Count()) return LB_ERR;
        return Insert(at < 0 ? Count() : at, s, static_cast<ULONG_PTR>(lParam));
    }
    case LB_DELETESTRING:
        if (!Delete(static_cast<int>(wParam))) return LB_ERR;
        return Count();
    case LB_RESETCONTENT:
        Reset();
        return 0;
    case LB_GETCOUNT: return Count();
    case LB_GETTEXT: {
        const int index = static_cast<int>(wParam);
        if (!Valid(index)) return LB_ERR;
        // Without strings the caller's buffer receives the item's value instead of text, and the
        // result is the size of that value.
        if (!HasStrings()) {
            if (lParam) *reinterpret_cast<ULONG_PTR*>(lParam) = m_items[static_cast<size_t>(index)].data;
            return sizeof(ULONG_PTR);
        }
        const std::string& text = m_items[static_cast<size_t>(index)].text;
        // The returned length leaves out the closing null, so the buffer must hold one character
        // more than LB_GETTEXTLEN reports.
        if (lParam) {
            std::copy(text.begin(), text.end(), reinterpret_cast<char*>(lParam));
            reinterpret_cast<char*>(lParam)[text.size()] = '\0';
        }
        return static_cast<LRESULT>(text.size());
    }
    case LB_GETTEXTLEN: {
        const int index = static_cast<int>(wParam);
        if (!Valid(index)) return LB_ERR;
        return HasStrings() ? static_cast<LRESULT>(m_items[static_cast<size_t>(index)].text.size()) : sizeof(ULONG_PTR);
    }
    case LB_GETITEMDATA: {
        const int index = static_cast<int>(wParam);
        return Valid(index) ? static_cast<LRESULT>(m_items[static_cast<size_t>(index)].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        const int index = static_cast<int>(wParam);
        if (!Valid(index)) return LB_ERR;
        m_items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        Redraw();
        return TRUE;
    }
    // An index of -1 clears the selection and, like an invalid one, returns LB_ERR. The caret
    // stays where it was in that case, and no LBN_SELCHANGE is sent for a change made by the
    // program.
    case LB_SETCURSEL: {
        if (MultiSelect()) return LB_ERR;
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        m_single = Valid(index) ? index : -1;
        if (Valid(index)) SetCaret(index);
        Redraw();
        return Valid(index) ? index : LB_ERR;
    }
    case LB_GETCURSEL:
        // With several selections there is no single current item, so the caret stands in for it.
        if (MultiSelect()) return Valid(m_caret) ? m_caret : LB_ERR;
        return Valid(m_single) ? m_single : LB_ERR;
    case LB_SETSEL: {
        if (!MultiSelect()) return LB_ERR;
        const int index = static_cast<int>(static_cast<INT_PTR>(lParam));
        // An index of -1 applies the state to every item.
        if (index == -1) {
            for (Item& item : m_items) item.selected = wParam != 0;
        } else if (Valid(index)) {
            m_items[static_cast<size_t>(index)].selected = wParam != 0;
        } else {
            return LB_ERR;
        }
        Redraw();
        return 0;
    }
    case LB_GETSEL: {
        const int index = static_cast<int>(wParam);
        if (!Valid(index)) return LB_ERR;
        return MultiSelect() ? m_items[static_cast<size_t>(index)].selected : index == m_single;
    }
    case LB_GETSELCOUNT:
        if (!MultiSelect()) return LB_ERR;
        return std::count_if(m_items.begin(), m_items.end(), [](const Item& i) { return i.selected; });
    case LB_GETSELITEMS: {
        if (!MultiSelect()) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // wParam is the room in the caller's array; further selected items are left out, and the
        // result is the number written.
        for (int i = 0; i < Count() && n < static_cast<int>(wParam); ++i)
            if (m_items[static_cast<size_t>(i)].selected) out[n++] = i;
        return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!MultiSelect()) return LB_ERR;
        // The plain message packs both ends into lParam as 16-bit words and takes the state from
        // wParam. The extended one passes full indices and encodes the state in their order: 2 to
        // 5 selects those items, 5 to 2 deselects them. That is why select is worked out before
        // the ends are swapped.
        int first = message == LB_SELITEMRANGE ? LOWORD(lParam) : static_cast<int>(wParam);
        int last = message == LB_SELITEMRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
        bool select = message == LB_SELITEMRANGE ? wParam != 0 : first <= last;
        if (first > last) std::swap(first, last);
        // Ends outside the list are cut off, so an oversized range is no error.
        for (int i = std::max(0, first); i <= std::min(last, Count() - 1); ++i) m_items[static_cast<size_t>(i)].selected = select;
        Redraw();
        return 0;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
        if (Count() == 0) return LB_ERR;
        const int start = static_cast<int>(static_cast<INT_PTR>(wParam));
        const std::string text = HasStrings() && lParam ? reinterpret_cast<const char*>(lParam) : std::string();
        int found = -1;
        if (!HasStrings()) {
            // The same circular order as Find, but comparing the stored values with lParam itself,
            // which is not a pointer here.
            for (int step = 1; step <= Count() && found < 0; ++step) {
                const int i = ((start + step) % Count() + Count()) % Count();
                if (m_items[static_cast<size_t>(i)].data == static_cast<ULONG_PTR>(lParam)) found = i;
            }
        } else {
            found = Find(start, text, message == LB_FINDSTRINGEXACT);
        }
        if (found < 0) return LB_ERR;
        if (message == LB_SELECTSTRING) {
            // With several selections the found item joins the ones already selected; otherwise it
            // replaces the old selection.
            if (MultiSelect()) m_items[static_cast<size_t>(found)].selected = true;
            else m_single = found;
            SetCaret(found);
        }
        return found;
    }
    case LB_GETTOPINDEX: return m_top;
    case LB_SETTOPINDEX:
        // An empty list accepts any index, which SetTop then clamps to 0.
        if (!Valid(static_cast<int>(wParam)) && Count() > 0) return LB_ERR;
        SetTop(static_cast<int>(wParam));
        return 0;
    case LB_GETITEMRECT: {
        const int index = static_cast<int>(wParam);
        // Index 0 is accepted for an empty list, giving the place where a first item would appear.
        if (!Valid(index) && !(index == 0 && Count() == 0)) return LB_ERR;
        if (lParam) *reinterpret_cast<RECT*>(lParam) = ItemRect(index);
        return 1;
    }
    case LB_SETITEMHEIGHT: {
        const int height = std::clamp(static_cast<int>(LOWORD(lParam)), 1, 255);
        // A variable list changes one item; any other list ignores the index and changes the
        // height of all rows.
        if (Variable()) {
            const int index = static_cast<int>(wParam);
            if (!Valid(index)) return LB_ERR;
            m_items[static_cast<size_t>(index)].height = height;
        } else {
            m_itemHeight = height;
        }
        UpdateScrollBar();
        Redraw();
        return 0;
    }
    case LB_GETITEMHEIGHT: return ItemHeight(static_cast<int>(wParam));
    case LB_SETCARETINDEX:
        if (!Valid(static_cast<int>(wParam))) return LB_ERR;
        // A nonzero low word in lParam moves the caret without scrolling to it.
        SetCaret(static_cast<int>(wParam), !LOWORD(lParam));
        return 0;
    case LB_GETCARETINDEX: return Valid(m_caret) ? m_caret : (Valid(m_single) ? m_single : 0);
    case LB_SETANCHORINDEX:
        if (!Valid(static_cast<int>(wParam))) return LB_ERR;
        m_anchor = static_cast<int>(wParam);
        return 0;
    case LB_GETANCHORINDEX: return Valid(m_anchor) ? m_anchor : 0;
    case LB_ITEMFROMPOINT: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int index = ItemAt(p, true);
        const RECT client = Client();
        const bool outside = !PtInRect(&client, p);
        // The low word holds the nearest item, or 0 for an empty list, and the high word is 1 if
        // the point lies outside the client area.
        return MAKELONG(static_cast<WORD>(std::max(index, 0)), static_cast<WORD>(outside ? 1 : 0));
    }
    case LB_SETTABSTOPS: {
        m_tabStops.assign(reinterpret_cast<const int*>(lParam), reinterpret_cast<const int*>(lParam) + wParam);
        return TRUE;
    }
    case LB_SETHORIZONTALEXTENT: return 0;
    case LB_GETHORIZONTALEXTENT: return 0;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<ListBox>(hwnd, message, wParam, lParam);
}

// Uses the same class as the ordinary list; WM_CREATE recognises the drop-down role by the window
// class name.
LRESULT CALLBACK ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<ListBox>(hwnd, message, wParam, lParam);
}

} // namespace platform::gui
