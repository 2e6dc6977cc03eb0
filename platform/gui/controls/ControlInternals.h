#pragma once
// Inside the window system: what the standard controls and the dialog manager share. Not for
// use outside platform/gui.
#include <memory>
#include <string>

#include "platform/gui/WinGdi.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

// Registers the standard control classes, the dialog class and the menu class (once).
void EnsureStandardClasses();

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ProgressBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The window procedure of a control class whose state is a T, created at WM_NCCREATE and kept
// in the window's first extra slot. T has T(HWND) and LRESULT Handle(UINT, WPARAM, LPARAM).
// The state outlives a WM_NCDESTROY that arrives while one of its handlers still runs.
template <class T>
LRESULT StatefulProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<T*>(GetWindowLongPtr(hwnd, 0));
    if (!self) {
        if (message != WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);
        self = std::make_unique<T>(hwnd).release();  // owned by the window until WM_NCDESTROY
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(self));
    }
    ++self->depth;
    LRESULT result = 0;
    if (message == WM_NCDESTROY) {
        self->gone = true;
        SetWindowLongPtr(hwnd, 0, 0);
        result = DefWindowProc(hwnd, message, wParam, lParam);
    } else {
        result = self->Handle(message, wParam, lParam);
    }
    if (--self->depth == 0 && self->gone) std::unique_ptr<T> end(self);
    return result;
}

// WM_PAINT and WM_PRINTCLIENT of a control that draws all of itself with paint(HDC).
// Returns true when the message was one of them (its result is 0).
template <class PaintFn>
bool HandlePaintMessage(HWND hwnd, UINT message, WPARAM wParam, PaintFn&& paint)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(dc);
        EndPaint(hwnd, &ps);
        return true;
    }
    if (message == WM_PRINTCLIENT) {
        paint(reinterpret_cast<HDC>(wParam));
        return true;
    }
    return false;
}

// Base of the control states: the window, its font and the nesting count of StatefulProc.
struct ControlState {
    explicit ControlState(HWND hwnd) : hwnd(hwnd) {}
    HWND hwnd;
    HFONT font = nullptr;
    int depth = 0;
    bool gone = false;

    HFONT Font() const { return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
    int Id() const { return GetDlgCtrlID(hwnd); }
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
    RECT Client() const
    {
        RECT r{};
        GetClientRect(hwnd, &r);
        return r;
    }
    bool Enabled() const { return IsWindowEnabled(hwnd) != FALSE; }
    bool Focused() const { return GetFocus() == hwnd; }
    // WM_COMMAND with the notification to the parent (sent).
    void Notify(UINT code) const;
    // WM_SETFONT and WM_GETFONT; true when the message was one of them.
    bool HandleFont(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

// The brush of WM_CTLCOLOR* from the control's parent (its owner for a pop-up), which also
// sets the DC's colours; the default colours when the parent leaves it to the default.
HBRUSH ControlBrush(HWND control, HDC dc, UINT ctlColorMessage);
// NM_CUSTOMDRAW (CDDS_PREPAINT, the control's whole client area) sent to target, which may paint
// the control's background into dc; the DC's state is restored afterwards.
void SendPrePaint(HWND control, HWND target, HDC dc);
// Pixels at 96 DPI on the screen's DPI.
inline int ScaleToScreen(int pixels)
{
    return MulDiv(pixels, GetScreenDpi(), 96);
}
// The height of a line of the font: tmHeight.
int FontHeight(HFONT font);
// Text without the '&' prefix marks ("&&" stays one '&'), and the mnemonic letter (0 for none).
std::string StripPrefix(const std::string& text, char* mnemonic = nullptr);
std::string WindowTextOf(HWND hwnd);
// The text of a list's item by the list's pair of messages (LB_GETTEXTLEN and LB_GETTEXT, or the
// CB_ pair); empty for a missing item.
std::string ItemTextOf(HWND list, UINT lengthMessage, UINT textMessage, int index);
// Class name compared ignoring case.
bool IsClass(HWND hwnd, const char* className);

// The dialog manager tracks which push button looks like the default one and which control had
// the focus last; a control that gets the focus tells it.
void DialogFocusChanged(HWND control);
// The nearest dialog (class WC_DIALOG) that holds the control, or null.
HWND DialogOf(HWND control);
// Focus to the control as the dialog manager gives it: an edit's text is selected.
void DialogSetFocus(HWND dialog, HWND control);
// Enter in a dialog: the focused push button, else the default button, else IDOK.
void PressDefaultButton(HWND dialog);

// Between a combo box and its drop-down list (messages of the window system's own range).
constexpr UINT kComboListChosen = 0x01F0;     // to the combo: the list's current item was chosen
constexpr UINT kComboListCancelled = 0x01F1;  // to the combo: the list was closed without a choice
// Posted by a list view to itself after a font change: its rows' height and scroll bars are due.
constexpr UINT kListLayoutDue = 0x01F2;

// A mouse message of the non-client area as its client-area counterpart (others unchanged), for
// loops that follow the mouse by its screen point (msg.pt) whatever window a message names.
constexpr UINT ClientMouseMessage(UINT message)
{
    return message >= WM_NCMOUSEMOVE && message <= 0x00A9 ? message - WM_NCMOUSEMOVE + WM_MOUSEMOVE : message;
}

// Scroll bars of a window's non-client area: painting and mouse input (ScrollBars.cpp).
void PaintWindowScrollBars(HWND hwnd, HDC windowDc);
bool HandleScrollBarClick(HWND hwnd, int hitTest, POINT screen);

// The menu bar of a top-level window (MenuBar.cpp): its height for the menu (0 without items), its
// painting into the bar's rectangle (window coordinates), and a click at a screen point, true
// when the click was on an item.
int MenuBarHeight(HMENU menu);
void PaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar);
bool HandleMenuBarClick(HWND hwnd, const RECT& bar, POINT screen);

} // namespace platform::gui
