// The toolbar control (WinToolbar.h): buttons and separators in one row, their images from the
// toolbar's image list, labels below or beside the images, flat hover frames, pressed and checked
// buttons drawn sunken; clicks and drop-downs reported to the notify window, tooltips through a
// tooltip control that asks for each button's text.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/gdi/CImageList.h"
#include "platform/gui/WinControls.h"
#include "platform/gui/WinToolbar.h"

namespace platform::gui {

namespace {

constexpr int kPadX = 8;             // inside a button, left and right of its content together
constexpr int kPadY = 6;             // above and below its content together
constexpr int kLabelGap = 2;         // between an image and the label below it
constexpr int kListGap = 4;          // between an image and the label beside it
constexpr int kSeparatorWidth = 8;   // a separator that names no width
constexpr SIZE kDefaultBitmap{16, 15};
constexpr SIZE kDefaultButton{24, 22};

struct Button {
    // The image list index, but for a separator its width in pixels; Layout uses kSeparatorWidth
    // when that is zero or less.
    int image = 0;
    int command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = BTNS_BUTTON;
    DWORD_PTR data = 0;
    std::string text;
    // Client coordinates, set by Layout. A hidden button keeps a rectangle of zero width at its
    // place in the row.
    RECT rect{};

    bool Separator() const { return (style & BTNS_SEP) != 0; }
    bool Hidden() const { return (state & TBSTATE_HIDDEN) != 0; }
    bool Enabled() const { return (state & TBSTATE_ENABLED) != 0; }
    // Can be pressed, has a tool.
    bool Active() const { return !Separator() && !Hidden(); }
};

Button ButtonFrom(const TBBUTTON& b)
{
    Button button;
    button.image = b.iBitmap;
    button.command = b.idCommand;
    button.state = b.fsState;
    button.style = b.fsStyle;
    button.data = b.dwData;
    // iString holds either a string pointer or a small integer. An integer is not followed as a
    // pointer, and the button then has no label.
    if (b.iString && !IS_INTRESOURCE(reinterpret_cast<LPCSTR>(b.iString))) button.text = reinterpret_cast<LPCSTR>(b.iString);
    return button;
}

void Frame(HDC dc, RECT r, bool sunken)
{
    DrawEdge(dc, &r, sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
}

// Half way between the button face and the highlight: a checked button that is not hot.
COLORREF CheckedFace()
{
    const COLORREF a = GetSysColor(COLOR_BTNFACE);
    const COLORREF b = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Each channel is averaged by itself with integer division: 192 and 255 give 223.
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

class Toolbar : public ControlState {
public:
    explicit Toolbar(HWND hwnd) : ControlState(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool List() const { return (Style() & TBSTYLE_LIST) != 0; }
    bool Flat() const { return (Style() & TBSTYLE_FLAT) != 0; }
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(m_buttons.size()); }
    int IndexOf(int command) const;
    int HitTest(POINT client) const;
    int TextWidth(const std::string& text) const;
    SIZE ContentSize(const Button& button, int textHeight) const;
    void Layout();
    void SyncTools();
    void Redraw() { InvalidateRect(hwnd, nullptr, TRUE); }
    void SetHot(int index);
    void Paint(HDC dc);
    void PaintButton(HDC dc, int index);
    void OnMouseMove(POINT client);
    void OnButtonDown(POINT client);
    void OnButtonUp(POINT client);
    void Relay(UINT message, WPARAM wParam, LPARAM lParam);
    // A notify window that is null or already destroyed falls back to the toolbar's parent, so
    // reports still have somewhere to go.
    HWND NotifyWindow() const { return m_notify && IsWindow(m_notify) ? m_notify : GetParent(hwnd); }
    LRESULT Notify(UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT GetInfo(WPARAM wParam, TBBUTTONINFO& info) const;
    BOOL SetInfo(WPARAM wParam, const TBBUTTONINFO& info);
    // The state becomes (state & keep) | add.
    BOOL SetState(int command, BYTE keep, BYTE add);
    SIZE RowSize() const;

    std::vector<Button> m_buttons;
    HIMAGELIST m_images = nullptr;
    SIZE m_bitmap = kDefaultBitmap;
    // A lower bound for the layout: larger content makes the row higher and the shared width wider
    // than this.
    SIZE m_buttonSize = kDefaultButton;
    int m_minWidth = 0;
    int m_maxWidth = 0;   // 0: no limit
    int m_height = kDefaultButton.cy;
    HWND m_notify = nullptr;
    HWND m_tooltip = nullptr;
    bool m_ownTooltip = false;
    std::vector<int> m_toolIds;  // the commands the tooltip has tools for
    // Index of the highlighted button, -1 for none. While a button is held down, m_hot ==
    // m_pressed means that the pointer is over it.
    int m_hot = -1;
    int m_pressed = -1;    // the button held down with the mouse captured
    // One TrackMouseEvent request yields one WM_MOUSELEAVE, so this stays set from the request
    // until that message arrives.
    bool m_leaveTracked = false;
};

// Returns the first button with this command, or -1. Separators and hidden buttons are searched
// too, so a hidden button can be found and shown again.
int Toolbar::IndexOf(int command) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].command == command) return static_cast<int>(i);
    }
    return -1;
}

// Disabled buttons are hits as well; OnMouseMove and OnButtonDown test Enabled themselves. Hidden
// buttons and separators are passed over.
int Toolbar::HitTest(POINT client) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].Active() && PtInRect(&m_buttons[i].rect, client)) return static_cast<int>(i);
    }
    return -1;
}

int Toolbar::TextWidth(const std::string& text) const
{
    if (text.empty()) return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font());
    RECT r{0, 0, 0, 0};
    // DT_NOPREFIX matches the drawing in PaintButton: an ampersand is an ordinary character and
    // takes up width.
    DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    return r.right - r.left;
}

// textHeight is zero unless some button has a label. With a 16x15 bitmap and a label 30x13, list
// style gives 16 + 4 + 30 + 8 = 58 by 15 + 6 = 21; otherwise it is 30 + 8 = 38 by 15 + 2 + 13 + 6
// = 36. Room for the image is kept even when the button has none.
SIZE Toolbar::ContentSize(const Button& button, int textHeight) const
{
    const int text = TextWidth(button.text);
    if (List()) {
        const int width = m_bitmap.cx + (text > 0 ? kListGap + text : 0);
        return SIZE{width + kPadX, std::max<int>(m_bitmap.cy, textHeight) + kPadY};
    }
    const int height = m_bitmap.cy + (textHeight > 0 ? kLabelGap + textHeight : 0);
    return SIZE{std::max<int>(m_bitmap.cx, text) + kPadX, height + kPadY};
}

// Buttons without BTNS_AUTOSIZE share the widest one's width; every width within the range.
void Toolbar::Layout()
{
    const bool anyText = std::any_of(m_buttons.begin(), m_buttons.end(), [](const Button& b) { return !b.text.empty(); });
    const int textHeight = anyText ? FontHeight(Font()) : 0;
    // Zero means no limit on that side. The maximum is applied last, so it wins when the two
    // conflict. Separators do not go through this.
    auto limited = [this](int width) {
        if (m_minWidth > 0) width = std::max(width, m_minWidth);
        if (m_maxWidth > 0) width = std::min(width, m_maxWidth);
        return width;
    };
    int shared = m_buttonSize.cx;
    int height = m_buttonSize.cy;
    std::vector<int> own(m_buttons.size(), 0);
    // The first pass measures and the second places, because the shared width and the height are
    // known only after all buttons were seen. Hidden buttons are measured too, so showing one
    // later does not change the width of the others.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (b.Separator()) continue;
        const SIZE size = ContentSize(b, textHeight);
        height = std::max<int>(height, size.cy);
        own[i] = size.cx;
        if (!(b.style & BTNS_AUTOSIZE)) shared = std::max<int>(shared, size.cx);
    }
    shared = limited(shared);
    m_height = height;
    int x = 0;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        Button& b = m_buttons[i];
        int width = 0;
        if (!b.Hidden()) {
            if (b.Separator()) width = b.image > 0 ? b.image : kSeparatorWidth;
            else width = (b.style & BTNS_AUTOSIZE) ? limited(own[i]) : shared;
        }
        b.rect = RECT{x, 0, x + width, height};
        x += width;
    }
    // The rectangles have just moved, so the tooltip's tools must follow, or tips would appear for
    // the old places.
    SyncTools();
    Redraw();
}

SIZE Toolbar::RowSize() const
{
    // The last right edge is the width of the row even if the last button is hidden, since its
    // empty rectangle still sits at the end.
    return SIZE{m_buttons.empty() ? 0 : m_buttons.back().rect.right, m_height};
}

// One tool per visible button, named by its command; the tooltip asks for the text.
void Toolbar::SyncTools()
{
    if (!m_tooltip || !IsWindow(m_tooltip)) return;
    std::vector<int> now;
    for (const Button& b : m_buttons) {
        if (!b.Active()) continue;
        TOOLINFO info;
        info.hwnd = hwnd;
        info.uId = static_cast<UINT_PTR>(b.command);
        info.rect = b.rect;
        info.lpszText = LPSTR_TEXTCALLBACK;
        // Sent for known commands too: the tooltip replaces a tool with the same window and id,
        // which brings its rectangle up to date.
        SendMessage(m_tooltip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
        now.push_back(b.command);
    }
    // Tools added earlier whose command no visible button has any more are deleted; m_toolIds is
    // what makes them known here.
    for (int id : m_toolIds) {
        if (std::find(now.begin(), now.end(), id) != now.end()) continue;
        TOOLINFO info;
        info.hwnd = hwnd;
        info.uId = static_cast<UINT_PTR>(id);
        SendMessage(m_tooltip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
    }
    m_toolIds = std::move(now);
}

void Toolbar::SetHot(int index)
{
    if (index == m_hot) return;
    m_hot = index;
    Redraw();
    // Moves stop arriving once the pointer is outside the window, so without a leave request the
    // last button would stay highlighted.
    if (index >= 0 && !m_leaveTracked) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd;
        m_leaveTracked = TrackMouseEvent(&track) != FALSE;
    }
}

LRESULT Toolbar::Notify(UINT message, WPARAM wParam, LPARAM lParam) const
{
    HWND target = NotifyWindow();
    return target ? SendMessage(target, message, wParam, lParam) : 0;
}

void Toolbar::Relay(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_tooltip || !IsWindow(m_tooltip)) return;
    MSG msg{hwnd, message, wParam, lParam};
    SendMessage(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void Toolbar::OnMouseMove(POINT client)
{
    const int hit = HitTest(client);
    if (m_pressed >= 0) {
        // Held down: the button looks pressed only while the pointer is over it.
        const bool over = hit == m_pressed;
        // m_hot changes only when the pointer crosses the button's edge, which spares a repaint
        // for each move. Other buttons do not light up during the press.
        if (over != (m_hot == m_pressed)) {
            m_hot = over ? m_pressed : -1;
            Redraw();
        }
        return;
    }
    SetHot(hit >= 0 && m_buttons[static_cast<size_t>(hit)].Enabled() ? hit : -1);
}

void Toolbar::OnButtonDown(POINT client)
{
    const int hit = HitTest(client);
    if (hit < 0 || !m_buttons[static_cast<size_t>(hit)].Enabled()) return;
    const Button& b = m_buttons[static_cast<size_t>(hit)];
    // A drop-down button reports as the mouse goes down and returns without a press or a capture,
    // so no WM_COMMAND follows when the mouse is released.
    if (b.style & BTNS_DROPDOWN) {
        NMTOOLBAR nm;
        nm.hdr.hwndFrom = hwnd;
        nm.hdr.idFrom = static_cast<UINT_PTR>(Id());
        nm.hdr.code = TBN_DROPDOWN;
        nm.iItem = b.command;
        nm.tbButton.iBitmap = b.image;
        nm.tbButton.idCommand = b.command;
        nm.tbButton.fsState = b.state;
        nm.tbButton.fsStyle = b.style;
        nm.tbButton.dwData = b.data;
        nm.rcButton = b.rect;
        // The receiver may open a menu here and change or remove the button meanwhile.
        Notify(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
        // The receiver may also have destroyed the toolbar, so members are touched only while the
        // window exists. The reference b is not used after the notification.
        if (IsWindow(hwnd)) {
            m_hot = -1;
            Redraw();
        }
        return;
    }
    m_pressed = hit;
    m_hot = hit;
    // With the capture the release arrives here even when it happens outside the toolbar, so a
    // press can end properly.
    SetCapture(hwnd);
    Redraw();
}

void Toolbar::OnButtonUp(POINT client)
{
    if (m_pressed < 0) return;
    const int pressed = m_pressed;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler would
    // otherwise treat this normal release as an interrupted press.
    m_pressed = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    const int hit = HitTest(client);
    m_hot = hit == pressed ? hit : -1;
    Redraw();
    // Releasing anywhere but on the pressed button drops the click, so the user can back out by
    // dragging off it.
    if (hit != pressed || !Valid(pressed)) return;
    Button& b = m_buttons[static_cast<size_t>(pressed)];
    if (!b.Enabled()) return;
    // Toggled before the report, so a receiver that asks for the state in its WM_COMMAND handler
    // sees the new one.
    if (b.style & BTNS_CHECK) b.state ^= TBSTATE_CHECKED;
    // Comes last because the receiver may change the buttons or destroy the toolbar, and nothing
    // here is touched afterwards.
    Notify(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(b.command), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

void Toolbar::Paint(HDC dc)
{
    const RECT client = Client();
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // Sits between the background and the buttons, so whatever is drawn into dc during this call
    // lies under the buttons.
    SendPrePaint(hwnd, NotifyWindow(), dc);
    for (size_t i = 0; i < m_buttons.size(); ++i) PaintButton(dc, static_cast<int>(i));
}

void Toolbar::PaintButton(HDC dc, int index)
{
    const Button& b = m_buttons[static_cast<size_t>(index)];
    const RECT r = b.rect;
    if (b.Hidden() || r.right <= r.left) return;
    if (b.Separator()) {
        if (!Flat()) return;
        // The etched line stands near the middle: a separator from 0 to 8 gets it at x = 3.
        // Without the flat style a separator is just a gap.
        RECT line{(r.left + r.right) / 2 - 1, r.top + 2, r.right, r.bottom - 2};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        return;
    }
    const bool enabled = b.Enabled();
    const bool checked = (b.state & TBSTATE_CHECKED) != 0;
    // Sunken either because the program set TBSTATE_PRESSED or because the mouse holds the button
    // down with the pointer still over it.
    const bool pressed = (b.state & TBSTATE_PRESSED) || (m_pressed == index && m_hot == index);
    const bool hot = enabled && m_hot == index;
    if (checked && !hot && !pressed) {
        HBRUSH face = CreateSolidBrush(CheckedFace());
        FillRect(dc, &r, face);
        DeleteObject(face);
    }
    if (pressed || checked) Frame(dc, r, true);
    else if (hot || !Flat()) Frame(dc, r, false);

    // A sunken button moves its image and label one pixel right and down. A 24x22 button has its
    // content area at 4,3 when raised and at 5,4 when sunken.
    const int shift = pressed || checked ? 1 : 0;
    const RECT inner{r.left + kPadX / 2 + shift, r.top + kPadY / 2 + shift, r.right - kPadX / 2 + shift,
                     r.bottom - kPadY / 2 + shift};
    RECT label = inner;
    if (m_images && b.image >= 0) {
        int x = inner.left;
        int y = inner.top;
        if (List()) {
            y = inner.top + ((inner.bottom - inner.top) - m_bitmap.cy) / 2;
        } else {
            x = inner.left + ((inner.right - inner.left) - m_bitmap.cx) / 2;
        }
        ImageList_Draw(m_images, b.image, dc, x, y, enabled ? ILD_TRANSPARENT : ILD_TRANSPARENT | ILD_BLEND50);
    }
    if (b.text.empty()) return;
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (List()) {
        // The label starts past the image's place even if the button has no image, in step with
        // the width that ContentSize reserved.
        label.left = inner.left + m_bitmap.cx + kListGap;
        format |= DT_LEFT | DT_VCENTER;
    } else {
        label.top = inner.top + m_bitmap.cy + kLabelGap;
        format |= DT_CENTER | DT_TOP;
    }
    HGDIOBJ old = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawText(dc, b.text.c_str(), -1, &label, format);
    SelectObject(dc, old);
}

// With TBIF_BYINDEX wParam is a position, otherwise a command. Returns the button's index, or -1
// if there is none, and fills just the fields named in dwMask.
LRESULT Toolbar::GetInfo(WPARAM wParam, TBBUTTONINFO& info) const
{
    const int index = (info.dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam) : IndexOf(static_cast<int>(wParam));
    if (!Valid(index)) return -1;
    const Button& b = m_buttons[static_cast<size_t>(index)];
    if (info.dwMask & TBIF_COMMAND) info.idCommand = b.command;
    if (info.dwMask & TBIF_IMAGE) info.iImage = b.image;
    if (info.dwMask & TBIF_STATE) info.fsState = b.state;
    if (info.dwMask & TBIF_STYLE) info.fsStyle = b.style;
    if (info.dwMask & TBIF_LPARAM) info.lParam = b.data;
    if (info.dwMask & TBIF_SIZE) info.cx = static_cast<WORD>(b.rect.right - b.rect.left);
    if ((info.dwMask & TBIF_TEXT) && info.pszText && info.cchText > 0) {
        // cchText counts the terminator, and string::copy writes none. A label \"Paste\" with
        // cchText 4 comes back as \"Pas\" and a zero.
        const size_t n = std::min(b.text.size(), static_cast<size_t>(info.cchText - 1));
        b.text.copy(info.pszText, n);
        info.pszText[n] = '\0';
    }
    return index;
}

BOOL Toolbar::SetInfo(WPARAM wParam, const TBBUTTONINFO& info)
{
    const int index = (info.dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam) : IndexOf(static_cast<int>(wParam));
    if (!Valid(index)) return FALSE;
    Button& b = m_buttons[static_cast<size_t>(index)];
    if (info.dwMask & TBIF_COMMAND) b.command = info.idCommand;
    if (info.dwMask & TBIF_IMAGE) b.image = info.iImage;
    if (info.dwMask & TBIF_STATE) b.state = info.fsState;
    if (info.dwMask & TBIF_STYLE) b.style = info.fsStyle;
    if (info.dwMask & TBIF_LPARAM) b.data = info.lParam;
    // LPSTR_TEXTCALLBACK is no real string and must not be copied; it and null both clear the
    // label.
    if (info.dwMask & TBIF_TEXT) b.text = info.pszText && info.pszText != LPSTR_TEXTCALLBACK ? info.pszText : "";
    // Text, style, image and state can each change widths, and a new command needs a new tool, so
    // the row is laid out again whatever the mask holds.
    Layout();
    return TRUE;
}

// Setting TBSTATE_CHECKED (1) on a button that is just enabled (4) keeps 4 & 0xFE and adds 1,
// giving 5. An unknown command returns FALSE; an unchanged state returns TRUE without a repaint.
BOOL Toolbar::SetState(int command, BYTE keep, BYTE add)
{
    const int index = IndexOf(command);
    if (!Valid(index)) return FALSE;
    Button& b = m_buttons[static_cast<size_t>(index)];
    const BYTE state = static_cast<BYTE>((b.state & keep) | add);
    if (state == b.state) return TRUE;
    const bool visibility = ((state ^ b.state) & TBSTATE_HIDDEN) != 0;
    b.state = state;
    if (!b.Enabled() && m_hot == index) m_hot = -1;
    // Only a change of visibility moves the other buttons. Any other change repaints just this
    // one.
    if (visibility) Layout();
    else InvalidateRect(hwnd, &b.rect, TRUE);
    return TRUE;
}

LRESULT Toolbar::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (HandleFont(message, wParam, lParam, result)) {
        // Label widths and heights depend on the font, so the row must be measured again.
        if (message == WM_SETFONT) Layout();
        return result;
    }
    if (HandlePaintMessage(hwnd, message, wParam, [this](HDC dc) { Paint(dc); })) return 0;
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_CREATE:
        m_notify = GetParent(hwnd);
        if (Style() & TBSTYLE_TOOLTIPS) {
            // Created while there are still no buttons; its tools are added by SyncTools at the
            // next Layout. m_ownTooltip records that WM_DESTROY has to destroy it.
            m_tooltip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd,
                                       nullptr, nullptr, nullptr);
            m_ownTooltip = m_tooltip != nullptr;
        }
        return 0;
    case WM_DESTROY:
        if (m_ownTooltip && m_tooltip && IsWindow(m_tooltip)) DestroyWindow(m_tooltip);
        m_tooltip = nullptr;
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing first would only add flicker.
        return 1;
    case WM_MOUSEMOVE:
        Relay(message, wParam, lParam);
        OnMouseMove(at);
        return 0;
    case WM_MOUSELEAVE:
        m_leaveTracked = false;
        // During a press the capture keeps moves coming, and OnMouseMove decides there whether the
        // button is hot.
        if (m_pressed < 0) SetHot(-1);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a fast double click arrives as this message, so it is treated as an
    // ordinary press and no click is lost.
    case WM_LBUTTONDBLCLK:
        // Relayed first so that the tip is gone before OnButtonDown, which may stay inside a
        // drop-down menu for a while.
        Relay(message, wParam, lParam);
        OnButtonDown(at);
        return 0;
    case WM_LBUTTONUP:
        Relay(message, wParam, lParam);
        OnButtonUp(at);
        return 0;
    case WM_RBUTTONDOWN:
        Relay(message, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. If another one takes it during a press, the
        // press ends without a command.
        if (m_pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
            m_pressed = -1;
            m_hot = -1;
            Redraw();
        }
        return 0;
    case WM_NOTIFY:
        // The tooltip's questions go on to the notify window when the toolbar's own window
        // object did not answer them.
        return Notify(message, wParam, lParam);

    case TB_BUTTONSTRUCTSIZE:
    case TB_AUTOSIZE:
        return 0;
    case TB_ADDBUTTONS:
    case TB_INSERTBUTTON: {
        const auto* buttons = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!buttons) return FALSE;
        if (message == TB_ADDBUTTONS) {
            for (WPARAM i = 0; i < wParam; ++i) m_buttons.push_back(ButtonFrom(buttons[i]));
        } else {
            // A position past the end appends: with 3 buttons, index 10 becomes 3. This message
            // inserts a single button, while TB_ADDBUTTONS reads wParam of them.
            const size_t at = std::min(static_cast<size_t>(wParam), m_buttons.size());
            m_buttons.insert(m_buttons.begin() + static_cast<std::ptrdiff_t>(at), ButtonFrom(*buttons));
        }
        m_hot = -1;
        Layout();
        return TRUE;
    }
    case TB_DELETEBUTTON:
        if (!Valid(static_cast<int>(wParam))) return FALSE;
        m_buttons.erase(m_buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
        m_hot = -1;
        // The indexes behind the removed button shift, so a remembered press could otherwise send
        // the command of the button that took its place.
        m_pressed = -1;
        Layout();
        return TRUE;
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(m_buttons.size());
    case TB_GETBUTTON: {
        auto* out = reinterpret_cast<TBBUTTON*>(lParam);
        if (!out || !Valid(static_cast<int>(wParam))) return FALSE;
        const Button& b = m_buttons[wParam];
        *out = TBBUTTON{};
        // The fields are copied one by one and iString stays zero; the label is available through
        // TB_GETBUTTONINFO.
        out->iBitmap = b.image;
        out->idCommand = b.command;
        out->fsState = b.state;
        out->fsStyle = b.style;
        out->dwData = b.data;
        return TRUE;
    }
    case TB_COMMANDTOINDEX:
        return IndexOf(static_cast<int>(wParam));
    case TB_GETITEMRECT:
    case TB_GETRECT: {
        // TB_GETRECT names the button by command, TB_GETITEMRECT by position.
        const int index = message == TB_GETRECT ? IndexOf(static_cast<int>(wParam)) : static_cast<int>(wParam);
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (!out || !Valid(index)) return FALSE;
        *out = m_buttons[static_cast<size_t>(index)].rect;
        return TRUE;
    }
    case TB_SETBUTTONSIZE:
        m_buttonSize = SIZE{LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam))};
        Layout();
        return TRUE;
    case TB_SETBITMAPSIZE:
        m_bitmap = SIZE{LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam))};
        Layout();
        return TRUE;
    case TB_SETBUTTONWIDTH:
        // The low word is the least width and the high word the greatest, each without effect when
        // zero.
        m_minWidth = LOWORD(static_cast<DWORD>(lParam));
        m_maxWidth = HIWORD(static_cast<DWORD>(lParam));
        Layout();
        return TRUE;
    case TB_GETBUTTONSIZE: {
        // Buttons without BTNS_AUTOSIZE share one width, so the first visible one speaks for them
        // all. If there is none, the width that was set is returned.
        int width = m_buttonSize.cx;
        for (const Button& b : m_buttons) {
            if (b.Active() && !(b.style & BTNS_AUTOSIZE)) {
                width = b.rect.right - b.rect.left;
                break;
            }
        }
        return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(m_height));
    }
    case TB_GETMAXSIZE:
        if (auto* out = reinterpret_cast<SIZE*>(lParam)) {
            *out = RowSize();
            return TRUE;
        }
        return FALSE;
    case TB_SETIMAGELIST: {
        HIMAGELIST old = m_images;
        // The list is only borrowed: the previous handle goes back to the caller and is not
        // destroyed here. The bitmap size is set apart from it, so no layout is needed.
        m_images = reinterpret_cast<HIMAGELIST>(lParam);
        Redraw();
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(m_images);
    case TB_SETPARENT: {
        HWND old = m_notify;
        // Null is accepted here; NotifyWindow then reports to the parent window.
        m_notify = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(m_tooltip);
    case TB_SETTOOLTIPS:
        m_tooltip = reinterpret_cast<HWND>(wParam);
        m_ownTooltip = false;
        // The remembered commands belong to the previous tooltip. The new one has none of these
        // tools yet, so SyncTools starts from an empty list.
        m_toolIds.clear();
        SyncTools();
        return 0;
    case TB_GETHOTITEM:
        return m_hot;
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON: {
        const BYTE bit = message == TB_ENABLEBUTTON ? TBSTATE_ENABLED : message == TB_CHECKBUTTON ? TBSTATE_CHECKED : TBSTATE_PRESSED;
        const bool on = LOWORD(static_cast<DWORD>(lParam)) != 0;
        // Clears the bit and sets it again if asked, leaving the other state bits alone.
        return SetState(static_cast<int>(wParam), static_cast<BYTE>(~bit), on ? bit : 0);
    }
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED: {
        const int index = IndexOf(static_cast<int>(wParam));
        if (!Valid(index)) return FALSE;
        const BYTE bit = message == TB_ISBUTTONENABLED ? TBSTATE_ENABLED : TBSTATE_CHECKED;
        return (m_buttons[static_cast<size_t>(index)].state & bit) != 0;
    }
    case TB_SETSTATE:
        // Nothing of the old state is kept: a value without TBSTATE_ENABLED disables the button,
        // and TBSTATE_HIDDEN hides it.
        return SetState(static_cast<int>(wParam), 0, static_cast<BYTE>(LOWORD(static_cast<DWORD>(lParam))));
    case TB_GETSTATE: {
        const int index = IndexOf(static_cast<int>(wParam));
        return Valid(index) ? m_buttons[static_cast<size_t>(index)].state : -1;
    }
    case TB_GETBUTTONINFO:
        return lParam ? GetInfo(wParam, *reinterpret_cast<TBBUTTONINFO*>(lParam)) : -1;
    case TB_SETBUTTONINFO:
        return lParam ? SetInfo(wParam, *reinterpret_cast<const TBBUTTONINFO*>(lParam)) : FALSE;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<Toolbar>(hwnd, message, wParam, lParam);
}

} // namespace platform::gui
