// The button control: push and default push buttons, check boxes (two and three states),
// radio buttons, group boxes and owner-drawn buttons. A click is a press and a release inside
// the button, with the mouse, a finger or the space bar.
#include <algorithm>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

// Converts a length designed for 96 DPI to the screen's DPI, rounding to nearest: 13 stays 13 at
// 96 and becomes 20 at 144.
int Scaled(int pixels)
{
    return MulDiv(pixels, GetScreenDpi(), 96);
}

// State and behaviour of one button window. Input messages change m_pushed and m_tracking, a
// completed press ends in Click, which updates m_check and tells the parent, and every change of
// look goes through Redraw to a later Paint.
class Button : public ControlState {
public:
    explicit Button(HWND hwnd) : ControlState(hwnd) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Type() const
    {
        const DWORD type = Style() & BS_TYPEMASK;
        // These two types behave as plain push buttons everywhere, because the other methods ask
        // Type() and not the raw style.
        return type == BS_USERBUTTON || type == BS_PUSHBOX ? BS_PUSHBUTTON : type;
    }
    bool IsCheck() const
    {
        const DWORD t = Type();
        return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
    }
    bool IsRadio() const { return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON; }
    bool IsPush() const { return Type() == BS_PUSHBUTTON || Type() == BS_DEFPUSHBUTTON; }

    void Redraw() { InvalidateRect(hwnd, nullptr, TRUE); }
    void SetPushed(bool pushed)
    {
        // Mouse moves and repeated key-downs call this again and again; without the test each of
        // them would repaint the button.
        if (m_pushed == pushed) return;
        m_pushed = pushed;
        Redraw();
    }
    void Click();
    void UncheckGroupSiblings();
    UINT DialogCode() const;

    void Paint(HDC dc);
    void PaintPush(HDC dc, const RECT& client, bool pushed);
    void PaintCheck(HDC dc, const RECT& client);
    void PaintGroup(HDC dc, const RECT& client);
    void PaintOwnerDrawn(HDC dc, const RECT& client);
    void DrawLabel(HDC dc, RECT area, UINT format, bool focusRect);

    // Holds BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE. Click changes it for the automatic
    // types, BM_SETCHECK for the others.
    int m_check = BST_UNCHECKED;
    bool m_pushed = false;
    bool m_tracking = false;  // mouse or finger down on the button
    bool m_spaceDown = false;
    UINT m_imageType = IMAGE_BITMAP;
    // Belongs to whoever set it with BM_SETIMAGE; the button draws it but does not delete it.
    HANDLE m_image = nullptr;
};

// Tells the dialog code how to treat the button, for example whether it can take over as the
// default one. A group box answers as static text since it takes no input.
UINT Button::DialogCode() const
{
    switch (Type()) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// Clears the other automatic radio buttons of this one's group. With siblings A (WS_GROUP), B, C
// and D (WS_GROUP), a click on C walks back to A, unchecks A and B, and stops at D.
void Button::UncheckGroupSiblings()
{
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    // The group runs from the last sibling with WS_GROUP up to this button, to the next one.
    HWND first = hwnd;
    while (!(GetWindowLongPtr(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        // With no WS_GROUP before this button, the group starts at the first sibling.
        if (!previous) break;
        first = previous;
    }
    for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // The first button normally carries WS_GROUP itself, so it is exempt; otherwise the loop
        // would end before it began.
        if (sibling != first && (GetWindowLongPtr(sibling, GWL_STYLE) & WS_GROUP)) break;
        if (sibling == hwnd || !IsClass(sibling, WC_BUTTON)) continue;
        if ((GetWindowLongPtr(sibling, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// Carries out a completed click from the mouse, the space bar or BM_CLICK. The non-automatic types
// keep their check here; their parent is expected to set it in answer to BN_CLICKED.
void Button::Click()
{
    switch (Type()) {
    case BS_AUTOCHECKBOX: m_check = m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    // Cycles unchecked (0), checked (1), indeterminate (2) and back to 0.
    case BS_AUTO3STATE: m_check = (m_check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
        UncheckGroupSiblings();
        m_check = BST_CHECKED;
        break;
    default: break;
    }
    Redraw();
    // Sent last, so that a parent that asks for BM_GETCHECK in its handler reads the new state.
    Notify(BN_CLICKED);
}

void Button::DrawLabel(HDC dc, RECT area, UINT format, bool focusRect)
{
    const DWORD style = Style();
    // An image takes the place of the text, and the method returns without drawing a focus
    // rectangle.
    if (m_image && (style & (BS_BITMAP | BS_ICON))) {
        int w = 0, h = 0;
        if (m_imageType == IMAGE_ICON) {
            ICONINFO info;
            if (GetIconInfo(static_cast<HICON>(m_image), &info)) {
                BITMAP bm{};
                GetObject(info.hbmColor, sizeof bm, &bm);
                w = bm.bmWidth;
                h = bm.bmHeight;
                DeleteObject(info.hbmColor);
            }
        } else {
            BITMAP bm{};
            GetObject(m_image, sizeof bm, &bm);
            w = bm.bmWidth;
            h = bm.bmHeight;
        }
        // Centres the image at its own size: one 32 pixels wide in an area from 0 to 100 starts at
        // 34. A larger image gets a start outside the area and is not scaled down.
        const int x = area.left + ((area.right - area.left) - w) / 2;
        const int y = area.top + ((area.bottom - area.top) - h) / 2;
        if (m_imageType == IMAGE_ICON) {
            DrawIcon(dc, x, y, static_cast<HICON>(m_image));
        } else {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, m_image);
            BitBlt(dc, x, y, w, h, source, 0, 0, SRCCOPY);
            // The caller's bitmap has to be out of the memory DC before that DC is deleted.
            SelectObject(source, old);
            DeleteDC(source);
        }
        return;
    }
    const std::string text = WindowTextOf(hwnd);
    if (!(style & BS_MULTILINE)) format |= DT_SINGLELINE;
    else format |= DT_WORDBREAK;
    // BS_VCENTER is BS_TOP and BS_BOTTOM together, so a style with neither or both bits is
    // centred.
    switch (style & BS_VCENTER) {
    case BS_TOP: break;
    case BS_BOTTOM: format |= DT_BOTTOM; break;
    default: format |= DT_VCENTER; break;
    }
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    RECT drawn = area;
    DrawText(dc, text.c_str(), -1, &drawn, format);
    if (focusRect && Focused() && !text.empty()) {
        RECT measured = area;
        // Measures the text with the font still selected, so the focus rectangle hugs the words
        // and not the whole area. Centred text 40 wide in an area from 0 to 100 gives 30 to 70,
        // before the one-pixel margin.
        DrawText(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        const int width = measured.right - measured.left;
        RECT focus = area;
        if (format & DT_CENTER) focus.left = area.left + ((area.right - area.left) - width) / 2;
        else if (format & DT_RIGHT) focus.left = area.right - width;
        // Text wider than the area must not push the rectangle past its edge.
        focus.right = std::min(area.right, focus.left + width);
        if (format & DT_VCENTER) focus.top = area.top + ((area.bottom - area.top) - height) / 2;
        focus.bottom = std::min(area.bottom, focus.top + height);
        InflateRect(&focus, 1, 1);
        DrawFocusRect(dc, &focus);
    }
    SelectObject(dc, oldFont);
}

void Button::PaintPush(HDC dc, const RECT& client, bool pushed)
{
    HBRUSH background = ControlBrush(hwnd, dc, WM_CTLCOLORBTN);
    FillRect(dc, &client, background);
    const bool enabled = Enabled();
    const bool isDefault = Type() == BS_DEFPUSHBUTTON;
    COLORREF face = RGB(225, 225, 225);
    COLORREF border = RGB(173, 173, 173);
    // The order sets the precedence: a disabled button looks disabled even when pushed or default,
    // and a pushed one does not show the default border.
    if (!enabled) {
        face = RGB(204, 204, 204);
        border = RGB(191, 191, 191);
    } else if (pushed) {
        face = RGB(204, 228, 247);
        border = RGB(0, 84, 153);
    } else if (isDefault || Focused()) {
        border = RGB(0, 120, 215);
    }
    HBRUSH faceBrush = CreateSolidBrush(face);
    HBRUSH borderBrush = CreateSolidBrush(border);
    FillRect(dc, &client, faceBrush);
    FrameRect(dc, &client, borderBrush);
    // A second frame one pixel further in makes the default button's border two pixels thick.
    if (isDefault && enabled) {
        RECT inner = client;
        InflateRect(&inner, -1, -1);
        FrameRect(dc, &inner, borderBrush);
    }
    DeleteObject(faceBrush);
    DeleteObject(borderBrush);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT label = client;
    InflateRect(&label, -Scaled(4), -Scaled(2));
    // The label moves with the press, one pixel right and down.
    if (pushed) OffsetRect(&label, 1, 1);
    UINT format = DT_CENTER;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so neither or both leaves the label centred.
    switch (Style() & BS_CENTER) {
    case BS_LEFT: format = DT_LEFT; break;
    case BS_RIGHT: format = DT_RIGHT; break;
    default: break;
    }
    // No focus rectangle around the text, because a push button gets one around its whole face
    // below.
    DrawLabel(dc, label, format, false);
    if (Focused()) {
        RECT focus = client;
        InflateRect(&focus, -Scaled(3), -Scaled(3));
        DrawFocusRect(dc, &focus);
    }
}

void Button::PaintCheck(HDC dc, const RECT& client)
{
    HBRUSH background = ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC);
    // Read after ControlBrush, which lets the parent choose the DC's colours; the label uses this
    // colour further down.
    const COLORREF textColour = GetTextColor(dc);
    FillRect(dc, &client, background);
    const bool enabled = Enabled();
    const int box = Scaled(13);
    const bool leftText = (Style() & BS_LEFTTEXT) != 0;
    // Centres the box vertically: a 13-pixel box in a client area 20 high starts 3 pixels down.
    const int top = client.top + ((client.bottom - client.top) - box) / 2;
    const int left = leftText ? client.right - box : client.left;
    RECT mark{left, top, left + box, top + box};
    const COLORREF ink = enabled ? (m_pushed ? RGB(0, 84, 153) : RGB(51, 51, 51)) : RGB(191, 191, 191);
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HBRUSH fill = CreateSolidBrush(m_pushed ? RGB(204, 228, 247) : RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    if (IsRadio()) {
        Ellipse(dc, mark.left, mark.top, mark.right, mark.bottom);
        if (m_check == BST_CHECKED) {
            HBRUSH dot = CreateSolidBrush(ink);
            SelectObject(dc, dot);
            // For a 13-pixel circle the inset is 3, which leaves a dot 7 pixels across.
            const int inset = box * 3 / 10;
            Ellipse(dc, mark.left + inset, mark.top + inset, mark.right - inset, mark.bottom - inset);
            // The dot brush must be out of the DC before it is deleted.
            SelectObject(dc, fill);
            DeleteObject(dot);
        }
    } else {
        Rectangle(dc, mark.left, mark.top, mark.right, mark.bottom);
        if (m_check == BST_CHECKED) {
            // A tick of two strokes, two pixels thick.
            const int x0 = mark.left + box / 5, y0 = mark.top + box / 2;
            // For a 13-pixel box at 0,0 the tick runs from (2,6) down to (5,10) and up to (11,3).
            const int x1 = mark.left + box * 2 / 5, y1 = mark.bottom - box / 4;
            const int x2 = mark.right - box / 5, y2 = mark.top + box / 4;
            for (int d = 0; d < 2; ++d) {
                MoveToEx(dc, x0, y0 + d, nullptr);
                LineTo(dc, x1, y1 + d);
                // LineTo leaves out its end point, so the stroke aims one pixel further along to
                // reach x2, y2.
                LineTo(dc, x2 + 1, y2 + d - 1);
            }
        } else if (m_check == BST_INDETERMINATE) {
            RECT inner = mark;
            InflateRect(&inner, -box / 4, -box / 4);
            HBRUSH square = CreateSolidBrush(ink);
            FillRect(dc, &inner, square);
            DeleteObject(square);
        }
    }
    // Pen and brush are deleted only after the DC has its old ones back.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(fill);
    RECT label = client;
    if (leftText) label.right = mark.left - Scaled(4);
    else label.left = mark.right + Scaled(4);
    SetTextColor(dc, enabled ? textColour : GetSysColor(COLOR_GRAYTEXT));
    DrawLabel(dc, label, leftText ? DT_RIGHT : DT_LEFT, true);
}

// Draws only the frame and the caption and leaves the inside untouched, so the controls placed in
// the group are not painted over.
void Button::PaintGroup(HDC dc, const RECT& client)
{
    HBRUSH background = ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC);
    const COLORREF textColour = GetTextColor(dc);
    const std::string text = WindowTextOf(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    SIZE extent{};
    const std::string plain = StripPrefix(text);
    GetTextExtentPoint32(dc, plain.c_str(), static_cast<int>(plain.size()), &extent);
    const int lineHeight = FontHeight(Font());
    RECT frame = client;
    // Lowers the frame by half a text line, so that its top edge runs through the middle of the
    // caption.
    frame.top += lineHeight / 2;
    HBRUSH line = CreateSolidBrush(RGB(220, 220, 220));
    FrameRect(dc, &frame, line);
    DeleteObject(line);
    if (!text.empty()) {
        RECT label{client.left + Scaled(8), client.top, client.left + Scaled(8) + extent.cx + Scaled(4),
                   client.top + lineHeight};
        label.right = std::min(label.right, client.right);
        // Wipes the frame's line behind the caption, so it must come after FrameRect and before
        // the text. At 96 DPI a caption 50 wide clears 8 to 62 and is drawn from 10, with 2 pixels
        // spare on either side.
        FillRect(dc, &label, background);
        label.left += Scaled(2);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, Enabled() ? textColour : GetSysColor(COLOR_GRAYTEXT));
        DrawText(dc, text.c_str(), -1, &label, DT_SINGLELINE | DT_LEFT | DT_TOP);
    }
    SelectObject(dc, oldFont);
}

// Hands the drawing to the parent through WM_DRAWITEM. It is sent, not posted, because both the DC
// and the structure on this stack are valid only during the call.
void Button::PaintOwnerDrawn(HDC dc, const RECT& client)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(Id());
    item.itemAction = ODA_DRAWENTIRE;
    if (m_pushed) item.itemState |= ODS_SELECTED;
    if (Focused()) item.itemState |= ODS_FOCUS;
    if (!Enabled()) item.itemState |= ODS_DISABLED;
    if (m_check == BST_CHECKED) item.itemState |= ODS_CHECKED;
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = client;
    ControlBrush(hwnd, dc, WM_CTLCOLORBTN);  // the parent sets the DC's colours, as for any button
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

void Button::Paint(HDC dc)
{
    const RECT client = Client();
    // Paired with RestoreDC, so that colours, modes or objects set by a drawing method or by the
    // parent do not stay in the DC.
    const int saved = SaveDC(dc);
    switch (Type()) {
    case BS_OWNERDRAW: PaintOwnerDrawn(dc, client); break;
    case BS_GROUPBOX: PaintGroup(dc, client); break;
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: PaintPush(dc, client, m_pushed); break;
    default:
        // A push-like check box or radio button shows its checked state as a button held down.
        if (Style() & BS_PUSHLIKE) PaintPush(dc, client, m_pushed || m_check == BST_CHECKED);
        else PaintCheck(dc, client);
        break;
    }
    RestoreDC(dc, saved);
}

LRESULT Button::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (HandleFont(message, wParam, lParam, result)) return result;
    if (HandlePaintMessage(hwnd, message, wParam, [this](HDC dc) { Paint(dc); })) return 0;
    switch (message) {
    case WM_GETDLGCODE: return DialogCode();
    case WM_NCHITTEST:
        // Lets the mouse reach the sibling windows that lie under the group box.
        if (Type() == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    // Reports the background as done without drawing it; PaintPush and PaintCheck fill the whole
    // client area themselves, which avoids flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETTEXT: {
        // The default procedure stores the new text first, so the repaint finds it.
        const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw();
        return r;
    }
    case WM_ENABLE:
        // Disabling a button during a mouse press drops the press, and the release that follows
        // does not click.
        if (!wParam) {
            m_pushed = false;
            m_tracking = false;
        }
        Redraw();
        return 0;
    case WM_SETFOCUS:
        Redraw();
        DialogFocusChanged(hwnd);
        if (Style() & BS_NOTIFY) Notify(BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus cancels a press by mouse or space bar without a click.
        m_spaceDown = false;
        if (m_tracking && GetCapture() == hwnd) ReleaseCapture();
        m_tracking = false;
        m_pushed = false;
        Redraw();
        if (Style() & BS_NOTIFY) Notify(BN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDBLCLK:
        // These types report a double click in place of a second press. For the others it counts
        // as an ordinary press, so two quick clicks on a check box toggle it twice.
        if (Type() == BS_OWNERDRAW || IsRadio() || (Style() & BS_NOTIFY)) {
            Notify(BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (Type() == BS_GROUPBOX) return 0;
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // Capture brings the moves and the release here even when the pointer has left the button.
        SetCapture(hwnd);
        m_tracking = true;
        SetPushed(true);
        return 0;
    case WM_MOUSEMOVE:
        if (m_tracking) {
            const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const RECT client = Client();
            // Sliding off the button lifts it and sliding back presses it again; m_tracking stays
            // set until the release.
            SetPushed(PtInRect(&client, p) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!m_tracking) return 0;
        // Cleared before ReleaseCapture, so that the WM_CAPTURECHANGED this causes finds no press
        // to cancel.
        m_tracking = false;
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT client = Client();
        const bool inside = PtInRect(&client, p) != FALSE;
        if (GetCapture() == hwnd) ReleaseCapture();
        SetPushed(false);
        // Comes last, when the press is fully wound up, because the parent's handler may run a
        // modal loop or destroy the button.
        if (inside) Click();
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture in the middle of a press, so the press ends without a
        // click.
        if (m_tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
            m_tracking = false;
            SetPushed(false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && Type() != BS_GROUPBOX) {
            m_spaceDown = true;
            SetPushed(true);
            return 0;
        }
        break;
    case WM_KEYUP:
        // The key must have gone down here: a space pressed in another control and released after
        // the focus moved does not click.
        if (wParam == VK_SPACE && m_spaceDown) {
            m_spaceDown = false;
            SetPushed(false);
            Click();
            return 0;
        }
        break;
    case BM_CLICK:
        // Clicks at once, without showing the button pressed.
        if (Enabled() && Type() != BS_GROUPBOX) Click();
        return 0;
    case BM_GETCHECK: return IsCheck() || IsRadio() ? m_check : BST_UNCHECKED;
    case BM_SETCHECK: {
        if (!IsCheck() && !IsRadio() && Type() != BS_OWNERDRAW) return 0;
        int check = static_cast<int>(wParam);
        // A two-state button has no indeterminate state and takes such a request as checked.
        if (check == BST_INDETERMINATE && Type() != BS_3STATE && Type() != BS_AUTO3STATE && Type() != BS_OWNERDRAW)
            check = BST_CHECKED;
        if (check != m_check) {
            m_check = check;
            Redraw();
        }
        return 0;
    }
    case BM_GETSTATE:
        // Combines the check with flags: checked (1), pushed (4) and focused (8) give 13.
        return m_check | (m_pushed ? BST_PUSHED : 0) | (Focused() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const DWORD style = Style();
        // Replaces only the low word, which holds the button styles, and keeps the general window
        // styles: 0x50010000 with wParam 1 becomes 0x50010001.
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>((style & 0xFFFF0000) | LOWORD(wParam)));
        if (LOWORD(lParam)) Redraw();
        return 0;
    }
    case BM_SETIMAGE: {
        HANDLE old = m_image;
        m_imageType = static_cast<UINT>(wParam);
        m_image = reinterpret_cast<HANDLE>(lParam);
        Redraw();
        // Returns the previous image, so that the caller can free it.
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return static_cast<UINT>(wParam) == m_imageType ? reinterpret_cast<LRESULT>(m_image) : 0;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<Button>(hwnd, message, wParam, lParam);
}

} // namespace platform::gui
