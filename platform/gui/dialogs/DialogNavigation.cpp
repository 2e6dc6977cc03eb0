// The keyboard interface of dialogs: tab order, groups, mnemonics, Enter and ESC.
#include <cctype>
#include <vector>

#include "platform/gui/controls/ControlInternals.h"

namespace platform::gui {

namespace {

// Tab order, group moves and mnemonics skip a control that fails this test, so hiding or disabling
// one takes it out of keyboard reach.
bool Usable(HWND hwnd)
{
    return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

UINT DlgCode(HWND hwnd, WPARAM key = 0, const MSG* msg = nullptr)
{
    return static_cast<UINT>(SendMessage(hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg)));
}

// The dialog's controls in tab order; the controls of a WS_EX_CONTROLPARENT child stand in its
// place.
void Collect(HWND parent, std::vector<HWND>& out)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // A hidden or disabled container is listed as itself and its children are left out, so
        // callers that test Usable skip the whole branch.
        if ((GetWindowLongPtr(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && Usable(child)) Collect(child, out);
        else out.push_back(child);
    }
}

// The index of the control, or of the listed window that holds it (a combo box's edit).
int IndexOf(const std::vector<HWND>& controls, HWND control)
{
    // The edit inside a combo box is not listed itself, so the walk goes up to its parent and
    // finds the combo box. It ends at the first window without WS_CHILD, so it does not run on
    // into owner windows.
    for (HWND w = control; w; w = GetParent(w)) {
        for (size_t i = 0; i < controls.size(); ++i)
            if (controls[i] == w) return static_cast<int>(i);
        if (!(StyleOf(w) & WS_CHILD)) break;
    }
    return -1;
}

// Returns true when the letter belongs to a usable control, which tells IsDialogMessage not to
// dispatch the key.
bool Mnemonic(HWND dialog, char letter)
{
    if (!letter) return false;
    std::vector<HWND> controls;
    Collect(dialog, controls);
    const int lower = std::tolower(static_cast<unsigned char>(letter));
    for (size_t i = 0; i < controls.size(); ++i) {
        HWND control = controls[i];
        if (!Usable(control)) continue;
        char mark = 0;
        StripPrefix(WindowTextOf(control), &mark);
        if (!mark || std::tolower(static_cast<unsigned char>(mark)) != lower) continue;
        const UINT code = DlgCode(control);
        if (code & DLGC_STATIC) {
            // A label gives the focus to the control after it.
            for (size_t j = i + 1; j < controls.size(); ++j) {
                if (Usable(controls[j]) && !(DlgCode(controls[j]) & DLGC_STATIC)) {
                    DialogSetFocus(dialog, controls[j]);
                    return true;
                }
            }
            // A label with nothing usable after it still uses up the key.
            return true;
        }
        // Push buttons are clicked without taking the focus. Other controls get the focus first,
        // and check boxes and radio buttons are then clicked as well.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendMessage(control, BM_CLICK, 0, 0);
        } else {
            DialogSetFocus(dialog, control);
            if (code & DLGC_BUTTON) SendMessage(control, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

void PressCancel(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    // The command is sent even when the dialog has no cancel button (the handle is then null), so
    // ESC still reaches its procedure. Only a disabled button blocks it.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

} // namespace

} // namespace platform::gui

using namespace platform::gui;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls;
    Collect(dialog, controls);
    const int n = static_cast<int>(controls.size());
    if (n == 0) return nullptr;
    int start = control ? IndexOf(controls, control) : -1;
    if (start < 0) start = previous ? 0 : n - 1;  // so that the first step lands on the first (or last) control
    for (int step = 1; step <= n; ++step) {
        // The added n keeps the index from going negative: with n = 4, start 0 and previous set,
        // step 1 gives (-1 % 4 + 4) % 4 = 3. Step n comes back to the start, so a lone tab stop
        // returns itself.
        const int i = ((start + (previous ? -step : step)) % n + n) % n;
        HWND candidate = controls[static_cast<size_t>(i)];
        if ((StyleOf(candidate) & WS_TABSTOP) && Usable(candidate)) return candidate;
    }
    return control;
}

// A group runs from the nearest WS_GROUP control at or before this one up to the next such
// control, and the search wraps inside it. With WS_GROUP at 2 and 5, the group is 2 to 4, and the
// step after 4 leads to 2.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls;
    Collect(dialog, controls);
    const int at = IndexOf(controls, control);
    if (at < 0) return GetNextDlgTabItem(dialog, nullptr, previous);
    int first = at;
    while (first > 0 && !(StyleOf(controls[static_cast<size_t>(first)]) & WS_GROUP)) --first;
    int last = at + 1;
    while (last < static_cast<int>(controls.size()) && !(StyleOf(controls[static_cast<size_t>(last)]) & WS_GROUP)) ++last;
    const int n = last - first;
    for (int step = 1; step < n; ++step) {
        const int i = first + (((at - first) + (previous ? -step : step)) % n + n) % n;
        if (Usable(controls[static_cast<size_t>(i)])) return controls[static_cast<size_t>(i)];
    }
    return controls[static_cast<size_t>(at)];
}

// TRUE means the message is finished, including the case where it was translated and dispatched at
// the end; the caller must not dispatch it again. In the key cases a break leads to that ordinary
// dispatch.
BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    if (!msg || !IsWindow(dialog) || !msg->hwnd) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN: {
        // The control sees the key and the message itself, so its answer can depend on which key
        // was pressed.
        const UINT code = DlgCode(msg->hwnd, msg->wParam, msg);
        HWND focus = GetFocus();
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0)) DialogSetFocus(dialog, next);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            HWND next = GetNextDlgGroupItem(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
            if (next && next != focus) {
                DialogSetFocus(dialog, next);
                const DWORD type = StyleOf(next) & BS_TYPEMASK;
                // An arrow key also selects the radio button it reaches. The DLGC_RADIOBUTTON test
                // is needed because the low style bits mean something else in other window
                // classes.
                if ((DlgCode(next) & DLGC_RADIOBUTTON) && type == BS_AUTORADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN:
            if (code & DLGC_WANTALLKEYS) break;
            PressDefaultButton(dialog);
            return TRUE;
        case VK_ESCAPE:
            if (code & DLGC_WANTALLKEYS) break;
            PressCancel(dialog);
            return TRUE;
        default:
            break;
        }
        break;
    }
    case WM_CHAR: {
        const UINT code = DlgCode(msg->hwnd, msg->wParam, msg);
        if (code & DLGC_WANTALLKEYS) break;
        if (msg->wParam == '\t' && !(code & DLGC_WANTTAB)) return TRUE;
        // Enter and ESC act at WM_KEYDOWN, so their characters are swallowed here and do not reach
        // the control as input.
        if (msg->wParam == '\r' || msg->wParam == 0x1B) return TRUE;
        // A letter without Alt works as a mnemonic only while the control does not want
        // characters, for example on a button but not in an edit.
        if (!(code & DLGC_WANTCHARS) && msg->wParam >= ' ' && Mnemonic(dialog, static_cast<char>(msg->wParam)))
            return TRUE;
        break;
    }
    case WM_SYSCHAR:
        if (Mnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
        break;
    default:
        break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
