// The combo box: a selection field (with an edit for CBS_DROPDOWN and CBS_SIMPLE) and a list
// that drops down as a top-level window below it (above it when the screen ends first). The
// items live in the list (LB_ messages); the combo box keeps the selection. Owner-drawn combo
// boxes draw the field and the items through WM_DRAWITEM to their parent (ODS_COMBOBOXEDIT for
// the field), measured once through WM_MEASUREITEM (item -1: the field, 0: the items).
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/gui/controls/ControlInternals.h"

namespace platform::gui {

namespace {

// Given to the edit at creation; its WM_COMMAND messages are recognised by window handle, not by
// this id.
constexpr int kEditId = 1001;

// State of one combo box. m_selected is the committed selection, and the list's own selection is
// set to match it by Select and Open. While the list is down the two may differ, until Close
// either takes the list's selection over or puts the committed one back.
class ComboBox : public ControlState {
public:
    explicit ComboBox(HWND hwnd) : ControlState(hwnd) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The low two bits of the style are a number, not flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
    // CBS_DROPDOWNLIST 3. Test them by comparing the whole value, since 3 contains the bits of
    // both others.
    DWORD Kind() const { return Style() & 0x3; }
    bool DropDownList() const { return Kind() == CBS_DROPDOWNLIST; }
    bool OwnerDrawn() const { return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    bool HasStrings() const { return !OwnerDrawn() || (Style() & CBS_HASSTRINGS); }
    LRESULT List(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessage(m_list, message, wParam, lParam); }
    int Count() const { return static_cast<int>(List(LB_GETCOUNT)); }
    std::string ItemText(int index) const;

    void Create(const CREATESTRUCT& cs);
    int MeasureField();
    void Resize();
    RECT ButtonRect() const;
    RECT FieldRect() const;
    void Select(int index, bool notify);
    void UpdateEdit();
    void Open();
    void Close(bool chosen);
    // True when the key is used up; false lets it go on to default handling.
    bool OnKey(UINT key);
    void OnTypedChar(char ch);
    void Paint(HDC dc);
    void Redraw() { InvalidateRect(hwnd, nullptr, TRUE); }

    HWND m_list = nullptr;
    HWND m_edit = nullptr;
    int m_selected = -1;
    bool m_dropped = false;
    int m_fieldHeight = 0;
    int m_droppedHeight = 0;  // from the template: the height the list may take
    int m_droppedWidth = 0;
    bool m_extendedUi = false;
    // Set while Close runs, because the calls and notifications it makes can lead back into Close.
    bool m_closing = false;
    // Scroll-bar styles taken off the combo box in WM_NCCREATE, kept for Create to give to the
    // list.
    DWORD m_listScroll = 0;
};

std::string ComboBox::ItemText(int index) const
{
    return HasStrings() ? ItemTextOf(m_list, LB_GETTEXTLEN, LB_GETTEXT, index) : std::string();
}

// Starts from the font height plus 2. An owner-drawn combo box offers that figure to its parent in
// WM_MEASUREITEM, and the parent may overwrite it; a result of 0 is raised to 1.
int ComboBox::MeasureField()
{
    int height = FontHeight(Font()) + 2;
    if (OwnerDrawn()) {
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_COMBOBOX;
        measure.CtlID = static_cast<UINT>(Id());
        measure.itemID = static_cast<UINT>(-1);
        measure.itemHeight = static_cast<UINT>(height);
        if (HWND parent = GetParent(hwnd))
            SendMessage(parent, WM_MEASUREITEM, static_cast<WPARAM>(measure.CtlID), reinterpret_cast<LPARAM>(&measure));
        height = std::max(1, static_cast<int>(measure.itemHeight));
    }
    return height;
}

void ComboBox::Create(const CREATESTRUCT& cs)
{
    m_fieldHeight = MeasureField();
    // Must be saved before Resize shrinks the window to the height of the field, after which the
    // template's height is lost.
    m_droppedHeight = cs.cy;
    const DWORD style = Style();
    DWORD listStyle = WS_POPUP | WS_BORDER | m_listScroll | LBS_COMBOBOX | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
    if (style & CBS_SORT) listStyle |= LBS_SORT;
    if (style & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
    // The list is a pop-up, so it can reach beyond the parent's edges, and WS_EX_NOACTIVATE keeps
    // clicks on it from taking activation away from the dialog. The combo box is passed both as
    // owner and as the creation parameter.
    m_list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_COMBOLBOX, "", listStyle, 0, 0,
                            std::max(1, cs.cx), std::max(1, cs.cy), hwnd, nullptr, nullptr, hwnd);
    if (!DropDownList()) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE) editStyle |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE) editStyle |= ES_LOWERCASE;
        // A name may be a resource number instead of a string pointer; it must not be read as
        // text, so the edit then starts empty.
        m_edit = CreateWindowEx(0, WC_EDIT, cs.lpszName && !IS_INTRESOURCE(cs.lpszName) ? cs.lpszName : "", editStyle, 0, 0, 1,
                                1, hwnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)), nullptr, nullptr);
    }
    Resize();
}

// The combo box stands as high as its field; the template's height is the list's.
void ComboBox::Resize()
{
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int height = m_fieldHeight + 2 * GetSystemMetrics(SM_CYEDGE);
    // A field of 20 with edges of 2 makes the window 24 high. The WM_SIZE this causes only places
    // the edit and does not call Resize, so there is no loop.
    if (window.bottom - window.top != height)
        SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_edit) {
        const RECT field = FieldRect();
        MoveWindow(m_edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
    }
    Redraw();
}

RECT ComboBox::ButtonRect() const
{
    const RECT client = Client();
    const int edge = GetSystemMetrics(SM_CYEDGE);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    // In a client area 100 by 24, with edges of 2 and a scroll bar width of 17, the button spans x
    // 81 to 98 and y 2 to 22. FieldRect ends where it begins, at 81. In a very narrow box the max
    // keeps the button from starting left of the client area.
    return RECT{std::max(client.left, client.right - edge - width), client.top + edge, client.right - edge, client.bottom - edge};
}

RECT ComboBox::FieldRect() const
{
    const RECT client = Client();
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const RECT button = ButtonRect();
    return RECT{client.left + edge, client.top + edge, button.left, client.bottom - edge};
}

void ComboBox::Select(int index, bool notify)
{
    // Any index out of range clears the selection instead of failing.
    if (index < -1 || index >= Count()) index = -1;
    // Compared before m_selected is overwritten, so choosing the current item again sends no
    // CBN_SELCHANGE.
    const bool changed = index != m_selected;
    m_selected = index;
    List(LB_SETCURSEL, static_cast<WPARAM>(index));
    UpdateEdit();
    Redraw();
    // Comes last, so a parent that asks for the selection or text while handling it gets the new
    // one. Changes made through CB_ messages pass notify as false and stay silent.
    if (notify && changed) Notify(CBN_SELCHANGE);
}

void ComboBox::UpdateEdit()
{
    if (!m_edit) return;
    const std::string text = m_selected >= 0 ? ItemText(m_selected) : std::string();
    SetWindowText(m_edit, text.c_str());
    // From 0 to -1 selects the whole text, so typing replaces it.
    SendMessage(m_edit, EM_SETSEL, 0, -1);
}

void ComboBox::Open()
{
    if (m_dropped || !m_list) return;
    // Sent before the items are counted and measured, so a parent may fill the list while handling
    // it.
    Notify(CBN_DROPDOWN);
    // The parent's handler may have destroyed the combo box.
    if (!IsWindow(hwnd)) return;
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int width = std::max<int>(m_droppedWidth, window.right - window.left);
    const int count = Count();
    int itemsHeight = 0;
    // Stops adding once the total reaches the allowed height, so a long list is not measured to
    // its end.
    for (int i = 0; i < count && itemsHeight < m_droppedHeight; ++i)
        itemsHeight += static_cast<int>(List(LB_GETITEMHEIGHT, static_cast<WPARAM>(i)));
    const int border = 2;
    const int oneItem = static_cast<int>(List(LB_GETITEMHEIGHT, 0)) + border;
    // The template's height covers field and list together, so the window's own height comes off.
    // With a height of 120, a window of 24 and items of 16, five items need 82 and get it; twenty
    // stop adding at 128 and are cut to 96. One item always fits.
    int height = std::clamp(itemsHeight + border, oneItem, std::max(oneItem, m_droppedHeight - (window.bottom - window.top)));
    int y = window.bottom;
    const int screen = GetSystemMetrics(SM_CYSCREEN);
    // The list goes above only if it fits there whole; otherwise it stays below, shortened to the
    // space left but not under one item.
    if (y + height > screen && window.top - height >= 0) y = window.top - height;  // no room below: above
    else if (y + height > screen) height = std::max(oneItem, screen - y);
    m_dropped = true;
    // Opens on the committed selection, whatever the list had selected before.
    List(LB_SETCURSEL, static_cast<WPARAM>(m_selected));
    if (m_selected >= 0) List(LB_SETTOPINDEX, static_cast<WPARAM>(m_selected));
    // Shown without activation, so keyboard focus stays with the combo box, whose OnKey steers the
    // open list.
    SetWindowPos(m_list, HWND_TOPMOST, window.left, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // With the capture, the list gets mouse input wherever the pointer is, including clicks
    // outside it.
    SetCapture(m_list);
    Redraw();
}

void ComboBox::Close(bool chosen)
{
    // A second call during closing returns here. Both flags are changed before the capture is
    // released and the list hidden, so anything those calls trigger already sees a closed list.
    if (!m_dropped || m_closing) return;
    m_closing = true;
    m_dropped = false;
    if (GetCapture() == m_list) ReleaseCapture();
    ShowWindow(m_list, SW_HIDE);
    if (chosen) {
        // The list's selection becomes the committed one; CBN_SELCHANGE goes out only if it
        // differs from the old.
        Select(static_cast<int>(List(LB_GETCURSEL)), true);
        Notify(CBN_SELENDOK);
    } else {
        // Cancelling puts the list back on the committed item and leaves m_selected as it was.
        List(LB_SETCURSEL, static_cast<WPARAM>(m_selected));
        Notify(CBN_SELENDCANCEL);
    }
    if (IsWindow(hwnd)) Notify(CBN_CLOSEUP);
    m_closing = false;
    if (IsWindow(hwnd)) Redraw();
}

bool ComboBox::OnKey(UINT key)
{
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (key == VK_F4 || (alt && (key == VK_UP || key == VK_DOWN))) {
        if (m_dropped) Close(true);
        else Open();
        return true;
    }
    if (m_dropped && (key == VK_RETURN || key == VK_TAB)) {
        Close(true);
        // Return is used up, but Tab also reports false, so it commits the choice and still goes
        // on to default handling.
        return key == VK_RETURN;
    }
    if (m_dropped && key == VK_ESCAPE) {
        Close(false);
        return true;
    }
    const int count = Count();
    // With no items the vertical keys are swallowed and others passed on. It also keeps count - 1
    // below from becoming -1.
    if (count == 0) return key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END;
    int to = m_selected;
    switch (key) {
    case VK_UP:
    // With nothing selected (-1), Up and Down both land on item 0.
    case VK_LEFT: to = m_selected < 0 ? 0 : std::max(0, m_selected - 1); break;
    case VK_DOWN:
    case VK_RIGHT: to = std::min(count - 1, m_selected + 1); break;
    case VK_PRIOR: to = std::max(0, m_selected - 8); break;
    // Pages move eight items, held to the ends: from 5 of 10 items the result is min(9, 13) = 9,
    // and with nothing selected the count starts from item 0.
    case VK_NEXT: to = std::min(count - 1, std::max(0, m_selected) + 8); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return false;
    }
    if (m_edit && (key == VK_LEFT || key == VK_RIGHT)) return false;  // the edit's
    // Moving by key commits and notifies at once, even while the list is down.
    Select(to, true);
    if (m_dropped) List(LB_SETCARETINDEX, static_cast<WPARAM>(to));
    return true;
}

void ComboBox::OnTypedChar(char ch)
{
    if (!DropDownList() || !HasStrings() || static_cast<unsigned char>(ch) < 0x20) return;
    // LB_FINDSTRING starts after the given item and wraps round, so pressing the same letter again
    // steps through the items that begin with it. The temporary string lives until the call
    // returns.
    const int found = static_cast<int>(List(LB_FINDSTRING, static_cast<WPARAM>(m_selected), reinterpret_cast<LPARAM>(std::string(1, ch).c_str())));
    if (found >= 0) Select(found, true);
}

void ComboBox::Paint(HDC dc)
{
    const RECT client = Client();
    const bool enabled = Enabled();
    // Fonts, colours and modes set below are undone together by RestoreDC at the end.
    const int saved = SaveDC(dc);
    HBRUSH background = ControlBrush(hwnd, dc, m_edit ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
    const COLORREF textColour = GetTextColor(dc);
    FillRect(dc, &client, background);
    HBRUSH frame = CreateSolidBrush(enabled ? (Focused() || m_dropped ? RGB(0, 120, 215) : RGB(122, 122, 122)) : RGB(191, 191, 191));
    FrameRect(dc, &client, frame);
    DeleteObject(frame);

    const RECT button = ButtonRect();
    HBRUSH face = CreateSolidBrush(m_dropped ? RGB(204, 228, 247) : RGB(240, 240, 240));
    FillRect(dc, &button, face);
    DeleteObject(face);
    const int cx = (button.left + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2;
    const int half = std::max(3, (button.right - button.left) / 4);
    HPEN pen = CreatePen(PS_SOLID, 1, enabled ? RGB(64, 64, 64) : RGB(160, 160, 160));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (int d = 0; d < 2; ++d) {  // a chevron two pixels thick
        MoveToEx(dc, cx - half, cy - half / 2 + d, nullptr);
        LineTo(dc, cx, cy + half / 2 + d);
        // LineTo leaves out its end point, hence the extra pixel. For the button from (81, 2) to
        // (98, 22), half is 4 and the centre (89, 12): the first stroke runs from (85, 10) to (89,
        // 14) and aims at (94, 9), so its last pixel is (93, 10), level with the start.
        LineTo(dc, cx + half + 1, cy - half / 2 + d - 1);
    }
    // The pen must be out of the device context before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);

    // Where there is an edit, that child window paints the field itself.
    if (!m_edit) {
        RECT field = FieldRect();
        // While the list is down the field is not highlighted.
        const bool highlight = Focused() && !m_dropped;
        if (OwnerDrawn()) {
            DRAWITEMSTRUCT draw;
            draw.CtlType = ODT_COMBOBOX;
            draw.CtlID = static_cast<UINT>(Id());
            draw.itemID = static_cast<UINT>(m_selected);
            draw.itemAction = ODA_DRAWENTIRE;
            draw.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
            draw.hwndItem = hwnd;
            draw.hDC = dc;
            draw.rcItem = field;
            // With nothing selected there is no item to ask, so the parent gets itemID -1 and data
            // 0.
            draw.itemData = m_selected >= 0 ? static_cast<ULONG_PTR>(List(LB_GETITEMDATA, static_cast<WPARAM>(m_selected))) : 0;
            if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(draw.CtlID), reinterpret_cast<LPARAM>(&draw));
        } else {
            if (highlight) {
                FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(dc, enabled ? textColour : GetSysColor(COLOR_GRAYTEXT));
            }
            SelectObject(dc, Font());
            SetBkMode(dc, TRANSPARENT);
            RECT text = field;
            text.left += 2;
            const std::string item = m_selected >= 0 ? ItemText(m_selected) : std::string();
            DrawText(dc, item.c_str(), static_cast<int>(item.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            if (highlight) DrawFocusRect(dc, &field);
        }
    }
    RestoreDC(dc, saved);
}

LRESULT ComboBox::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        // The scroll-bar styles are the list's.
        const DWORD style = Style();
        m_listScroll = style & (WS_VSCROLL | WS_HSCROLL);
        // Taken off before default handling sees the window, so the combo box gets no scroll bars
        // of its own.
        if (m_listScroll) SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~m_listScroll));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
        if (lParam) Create(*reinterpret_cast<const CREATESTRUCT*>(lParam));
        // Returning -1 makes window creation fail, so a combo box does not exist without its list.
        return m_list ? 0 : -1;
    case WM_DESTROY:
        if (m_list) DestroyWindow(m_list);
        m_list = nullptr;
        return 0;
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        if (m_list) SendMessage(m_list, WM_SETFONT, wParam, FALSE);
        if (m_edit) SendMessage(m_edit, WM_SETFONT, wParam, FALSE);
        // An owner-drawn field keeps the height its parent gave at creation; the others follow the
        // new font.
        if (!OwnerDrawn()) {
            m_fieldHeight = MeasureField();
            Resize();
        }
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    case WM_SIZE:
        if (m_edit) {
            const RECT field = FieldRect();
            MoveWindow(m_edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
        }
        Redraw();
        return 0;
    // Paint fills the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_GETDLGCODE: {
        UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        // Return and Escape are claimed only while the list is down, so that they close it;
        // otherwise the dialog keeps them for its default and cancel buttons. lParam may be null
        // when no particular message is being asked about.
        if (m_dropped && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS:
        if (m_edit) {
            SetFocus(m_edit);  // the edit tells the parent through EN_SETFOCUS
            return 0;
        }
        Redraw();
        DialogFocusChanged(hwnd);
        Notify(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus cancels an open list instead of committing its selection.
        if (m_dropped) Close(false);
        Redraw();
        // With an edit, EN_KILLFOCUS from it sends this notification, so sending it here too would
        // double it.
        if (!m_edit) Notify(CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (m_edit) EnableWindow(m_edit, static_cast<BOOL>(wParam));
        Redraw();
        return 0;
    case WM_COMMAND:
        if (m_edit && reinterpret_cast<HWND>(lParam) == m_edit) {
            switch (HIWORD(wParam)) {
            case EN_SETFOCUS:
                DialogFocusChanged(hwnd);
                Notify(CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS:
                if (m_dropped) Close(false);
                Notify(CBN_KILLFOCUS);
                break;
            case EN_CHANGE: Notify(CBN_EDITCHANGE); break;
            case EN_UPDATE: Notify(CBN_EDITUPDATE); break;
            default: break;
            }
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT button = ButtonRect();
        // A click beside the button of a combo box with an edit does not open the list.
        if (m_edit && !PtInRect(&button, p)) break;
        // The focus is moved before the list opens, and is left alone if the edit already has it.
        if (GetFocus() != hwnd && (!m_edit || GetFocus() != m_edit)) SetFocus(hwnd);
        if (m_dropped) Close(false);
        else Open();
        return 0;
    }
    case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam))) return 0;
        break;
    case WM_CHAR:
        OnTypedChar(static_cast<char>(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        if (!m_dropped && Count() > 0) {
            const int delta = GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1;
            // Each wheel message moves one item whatever its size, up for a positive delta. The
            // clamp starts at 0, so with nothing selected either direction picks the first item.
            Select(std::clamp(m_selected + delta, 0, Count() - 1), true);
            return 0;
        }
        if (m_dropped) return SendMessage(m_list, message, wParam, lParam);
        return 0;
    case kComboListChosen:
        Close(true);
        return 0;
    case kComboListCancelled:
        Close(false);
        return 0;
    case WM_SETTEXT:
        if (m_edit) return SendMessage(m_edit, message, wParam, lParam);
        {
            const auto* text = reinterpret_cast<const char*>(lParam);
            // Without an edit, setting the text means selecting the item with exactly that text;
            // -1 starts the search at the top. No match leaves the selection alone.
            const int found = text ? static_cast<int>(List(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam)) : -1;
            if (found < 0) return CB_ERR;
            Select(found, false);
            return TRUE;
        }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (m_edit) return SendMessage(m_edit, message, wParam, lParam);
        const std::string text = m_selected >= 0 ? ItemText(m_selected) : std::string();
        if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
        char* buffer = reinterpret_cast<char*>(lParam);
        const int size = static_cast<int>(wParam);
        if (!buffer || size <= 0) return 0;
        // The size counts the terminator: "Hello" into 4 bytes gives "Hel" and returns 3.
        const int n = std::min(static_cast<int>(text.size()), size - 1);
        std::copy_n(text.data(), n, buffer);
        buffer[n] = '\0';
        return n;
    }

    case CB_ADDSTRING: return List(LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return List(LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        const int index = static_cast<int>(wParam);
        const LRESULT result = List(LB_DELETESTRING, wParam);
        if (result >= 0) {
            // Deleting the selected item clears the selection; deleting an earlier one moves it
            // down, so with 5 selected, removing item 2 leaves 4, the same item.
            if (index == m_selected) m_selected = -1;
            else if (index < m_selected) --m_selected;
            List(LB_SETCURSEL, static_cast<WPARAM>(m_selected));
            UpdateEdit();
            Redraw();
        }
        return result;
    }
    case CB_RESETCONTENT:
        List(LB_RESETCONTENT);
        m_selected = -1;
        UpdateEdit();
        Redraw();
        return CB_OKAY;
    case CB_GETCOUNT: return Count();
    case CB_GETCURSEL: return m_selected;
    case CB_SETCURSEL: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        Select(index, false);
        // An index of -1 clears the selection and still returns CB_ERR, as Win32 does.
        return index >= 0 && index < Count() ? index : CB_ERR;
    }
    case CB_GETLBTEXT: return List(LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return List(LB_GETTEXTLEN, wParam);
    case CB_GETITEMDATA: return List(LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA: return List(LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING: return List(LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return List(LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        const int found = static_cast<int>(List(LB_FINDSTRING, wParam, lParam));
        if (found < 0) return CB_ERR;
        Select(found, false);
        return found;
    }
    case CB_SETITEMHEIGHT: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        const int height = std::clamp(static_cast<int>(LOWORD(lParam)), 1, 255);
        // A negative index means the field, whose height also sets the window's; others go to the
        // list.
        if (index < 0) {
            m_fieldHeight = height;
            Resize();
            return 0;
        }
        return List(LB_SETITEMHEIGHT, wParam, height);
    }
    case CB_GETITEMHEIGHT: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        return index < 0 ? m_fieldHeight : List(LB_GETITEMHEIGHT, wParam);
    }
    case CB_SHOWDROPDOWN:
        if (wParam) Open();
        else Close(false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return m_dropped;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return CB_ERR;
        GetWindowRect(hwnd, r);
        // Reports the full template height, at least that of the closed box, not the shorter
        // height Open may choose for few items.
        r->bottom = r->top + std::max<int>(m_droppedHeight, r->bottom - r->top);
        r->right = r->left + std::max<int>(m_droppedWidth, r->right - r->left);
        return CB_OKAY;
    }
    case CB_SETDROPPEDWIDTH:
        m_droppedWidth = static_cast<int>(wParam);
        return m_droppedWidth;
    case CB_GETDROPPEDWIDTH: {
        RECT window{};
        GetWindowRect(hwnd, &window);
        // The same rule Open uses: the list is never narrower than the combo box.
        return std::max<int>(m_droppedWidth, window.right - window.left);
    }
    case CB_SETEXTENDEDUI:
        m_extendedUi = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI: return m_extendedUi;
    case CB_GETTOPINDEX: return List(LB_GETTOPINDEX);
    case CB_SETTOPINDEX: return List(LB_SETTOPINDEX, wParam);
    case CB_LIMITTEXT:
        if (!m_edit) return CB_ERR;
        SendMessage(m_edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL: return m_edit ? SendMessage(m_edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!m_edit) return CB_ERR;
        // The halves are sign-extended, so 0xFFFF becomes -1, which EM_SETSEL takes as the end of
        // the text when it is the end position.
        SendMessage(m_edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                    static_cast<short>(HIWORD(lParam)));
        return TRUE;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// ComboBox is local to this file, so this procedure is the way in from outside.
LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<ComboBox>(hwnd, message, wParam, lParam);
}

} // namespace platform::gui
