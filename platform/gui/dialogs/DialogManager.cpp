// Dialogs: creation from templates, the default dialog procedure, the default button, EndDialog
// and the modal loop of DialogBoxParam.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/CodePage.h"
#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

// The dialog manager's data of a dialog, in the window's last extra slot.
constexpr int kStateSlot = 3 * static_cast<int>(sizeof(LONG_PTR));

// Made at WM_NCCREATE and freed at WM_NCDESTROY by DefaultDialogHandling; in between the window
// owns it through its extra slot.
struct DialogState {
    HFONT font = nullptr;       // the font the dialog gives its controls (WM_GETFONT)
    // Kept until the end even when WM_SETFONT brings another font, because controls may still be
    // using it.
    HFONT ownedFont = nullptr;  // made from the template, deleted with the dialog
    SIZE baseUnits{};
    // Replaced by the template's first default push button or by DM_SETDEFID; 0 means no default.
    int defId = IDOK;
    // May name a window that has since been destroyed, hidden or disabled, so RestoreFocus checks
    // it before use.
    HWND lastFocus = nullptr;
    // Set by EndDialog while the window lives on; whoever runs the loop destroys it.
    bool ended = false;
    INT_PTR result = 0;
};

DialogState* StateOf(HWND dialog)
{
    // The class check comes first because in a window of another class the slot would not hold a
    // DialogState.
    return IsClass(dialog, WC_DIALOG) ? reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, kStateSlot)) : nullptr;
}

UINT DlgCode(HWND hwnd)
{
    return hwnd ? static_cast<UINT>(SendMessage(hwnd, WM_GETDLGCODE, 0, 0)) : 0;
}

bool IsPushButton(HWND hwnd)
{
    return (DlgCode(hwnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void SetButtonType(HWND button, DWORD type)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE));
    // The low four bits are the button type and BM_SETSTYLE takes only the low word: 0x50018001
    // with BS_PUSHBUTTON is sent as 0x8000. TRUE redraws the button.
    SendMessage(button, BM_SETSTYLE, (style & 0xFFF0) | type, TRUE);
}

// The push button that looks like the default one: the focused push button, else the button
// with the dialog's default id. Every other push button loses the look.
void UpdateDefaultLook(HWND dialog, HWND focus)
{
    DialogState* state = StateOf(dialog);
    if (!state) return;
    HWND look = nullptr;
    if (focus && IsChild(dialog, focus) && IsPushButton(focus)) look = focus;
    else if (HWND def = GetDlgItem(dialog, state->defId); def && IsPushButton(def)) look = def;
    // The old look is taken away before the new one is given, so two buttons do not look like the
    // default at once.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child != look && (DlgCode(child) & DLGC_DEFPUSHBUTTON)) SetButtonType(child, BS_PUSHBUTTON);
    }
    if (look && (DlgCode(look) & DLGC_UNDEFPUSHBUTTON)) SetButtonType(look, BS_DEFPUSHBUTTON);
}

HFONT TemplateFont(const DialogResource& dialog)
{
    if ((dialog.style & DS_SETFONT) && dialog.fontFace && *dialog.fontFace) {
        // Negative asks for a character height instead of a cell height. 8 points at 96 DPI give 8
        // * 96 / 72, rounded to 11, so -11; a size of 0 counts as 8.
        const int height = -MulDiv(dialog.pointSize ? dialog.pointSize : 8, GetScreenDpi(), 72);
        HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, dialog.fontFace);
        if (font) return font;
    }
    return nullptr;
}

RECT MapWithBase(const RECT& dlu, SIZE base)
{
    // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
    // base height. With base units of 6 x 13, 50 x 14 units become 75 x 23 pixels.
    return RECT{MulDiv(dlu.left, base.cx, 4), MulDiv(dlu.top, base.cy, 8), MulDiv(dlu.right, base.cx, 4),
                MulDiv(dlu.bottom, base.cy, 8)};
}

HWND FirstTabItem(HWND dialog)
{
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    return first && IsChild(dialog, first) ? first : nullptr;
}

bool RestoreFocus(HWND dialog, DialogState& state)
{
    // Falls back to the first tab stop when the remembered control can no longer take the focus.
    // FALSE means that no control can, and the caller decides what to do.
    HWND target = state.lastFocus;
    if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsWindowEnabled(target) ||
        !IsWindowVisible(target))
        target = FirstTabItem(dialog);
    if (!target) return false;
    SetFocus(target);
    return true;
}

LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The first switch handles the messages that create and free the state; everything in the
    // second one relies on it being there.
    DialogState* state = reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, kStateSlot));
    switch (message) {
    case WM_NCCREATE:
        if (!state) SetWindowLongPtr(dialog, kStateSlot, reinterpret_cast<LONG_PTR>(std::make_unique<DialogState>().release()));
        return DefWindowProc(dialog, message, wParam, lParam);
    case WM_NCDESTROY: {
        // The slot is cleared before DefWindowProc runs, so a message arriving later finds no
        // state. The child windows are gone by now, so the font can be deleted.
        std::unique_ptr<DialogState> gone(state);  // owned by the window until now
        SetWindowLongPtr(dialog, kStateSlot, 0);
        if (gone && gone->ownedFont) DeleteObject(gone->ownedFont);
        return DefWindowProc(dialog, message, wParam, lParam);
    }
    default:
        break;
    }
    if (!state) return DefWindowProc(dialog, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // The dialog asks itself, which lets its dialog procedure choose the background; the
        // default colour is the fallback.
        auto brush = reinterpret_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProc(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        RECT r;
        GetClientRect(dialog, &r);
        FillRect(dc, &r, brush);
        return TRUE;
    }
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        // The base units follow the new font, so later MapDialogRect calls use it; controls that
        // already exist keep their size.
        if (state->font) state->baseUnits = FontBaseUnits(state->font);
        if (LOWORD(lParam)) InvalidateRect(dialog, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // A disabled cancel button means that the dialog may not be closed now.
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Closing acts as a click on Cancel, also when there is no such button (lParam is then
        // null). Posting lets WM_CLOSE return before the dialog ends.
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_NEXTDLGCTL: {
        // With a nonzero low word of lParam, wParam is the control itself; otherwise it is the
        // direction, nonzero for the previous tab stop.
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (target && (target == dialog || IsChild(dialog, target))) DialogSetFocus(dialog, target);
        return 0;
    }
    case DM_GETDEFID:
        // The id is in the low word and DC_HASDEFID in the high word, so a caller can tell an id
        // from the plain 0 for none.
        return state->defId ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(state->defId), DC_HASDEFID)) : 0;
    case DM_SETDEFID:
        state->defId = static_cast<int>(wParam);
        UpdateDefaultLook(dialog, GetFocus());
        return TRUE;
    case WM_SETFOCUS:
        RestoreFocus(dialog, *state);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus)) state->lastFocus = focus;
        } else {
            HWND focus = GetFocus();
            // A focus that is already inside the dialog is left alone. Without a usable control
            // the dialog takes the focus itself, so that it still gets the keys.
            if (!focus || (focus != dialog && !IsChild(dialog, focus))) {
                if (!RestoreFocus(dialog, *state)) SetFocus(dialog);
            }
        }
        return 0;
    case WM_GETDLGCODE:
        return 0;
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

// Messages whose result is the dialog procedure's return value itself.
bool ReturnsDirectly(UINT message)
{
    return message == WM_INITDIALOG || message == WM_COMPAREITEM || message == 0x002E /* WM_VKEYTOITEM */ ||
           message == 0x002F /* WM_CHARTOITEM */ || message == 0x0037 /* WM_QUERYDRAGICON */ ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// Builds the window hidden, then the state, the font and the controls, sends WM_INITDIALOG, and
// only then sets the focus and shows the window. Handlers run at several of these steps and may
// destroy the dialog, hence the repeated IsWindow checks; the result is null in that case.
HWND CreateFromTemplate(const DialogResource* dialog, HWND parent, DLGPROC proc, LPARAM param)
{
    if (!dialog) return nullptr;
    EnsureStandardClasses();
    HFONT owned = TemplateFont(*dialog);
    HFONT font = owned ? owned : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const SIZE base = FontBaseUnits(font);
    const DWORD style = dialog->style;
    const bool child = (style & WS_CHILD) != 0;

    RECT r = MapWithBase(RECT{dialog->x, dialog->y, dialog->x + dialog->cx, dialog->y + dialog->cy}, base);
    const int clientWidth = r.right - r.left;
    const int clientHeight = r.bottom - r.top;
    RECT frame{0, 0, clientWidth, clientHeight};
    // The template gives the size of the client area, so the frame and caption are added here.
    AdjustWindowRectEx(&frame, style, FALSE, dialog->exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    int x = r.left;
    int y = r.top;
    HWND owner = parent;
    if (!child) {
        // A popup is owned by a top-level window, so a control or page passed as parent stands for
        // its root.
        if (owner) owner = GetAncestor(owner, GA_ROOT);
        RECT area{};
        if (style & DS_CENTER) {
            if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &area);
            else area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            // Centred over a visible owner, else on the screen: an area from 100 to 900 and a
            // width of 300 give x = 100 + (800 - 300) / 2 = 350.
            x = area.left + ((area.right - area.left) - width) / 2;
            y = area.top + ((area.bottom - area.top) - height) / 2;
        } else if (owner && !(style & DS_ABSALIGN)) {
            // Without DS_ABSALIGN the template's position counts from the owner's client area.
            POINT origin{0, 0};
            ClientToScreen(owner, &origin);
            x += origin.x;
            y += origin.y;
        }
    }
    const std::string caption = Utf8ToAnsi(dialog->caption ? dialog->caption : "");
    // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
    // WM_INITDIALOG has run.
    HWND hwnd = CreateWindowEx(dialog->exStyle, WC_DIALOG, caption.c_str(), style & ~WS_VISIBLE, x, y, width, height,
                               child ? parent : owner, nullptr, nullptr, reinterpret_cast<LPVOID>(param));
    if (!hwnd) {
        if (owned) DeleteObject(owned);
        return nullptr;
    }
    DialogState* state = reinterpret_cast<DialogState*>(GetWindowLongPtr(hwnd, kStateSlot));
    if (!state) {
        DestroyWindow(hwnd);
        if (owned) DeleteObject(owned);
        return nullptr;
    }
    // From here on WM_NCDESTROY deletes the font; the failure paths above must do it themselves.
    state->ownedFont = owned;
    state->font = font;
    state->baseUnits = base;
    // Set after the creation, so the procedure sees none of the creation messages; the WM_SETFONT
    // below is the first it gets from here.
    SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!IsWindow(hwnd)) return nullptr;

    bool defaultFound = false;
    for (unsigned i = 0; i < dialog->itemCount; ++i) {
        const DialogItemResource& item = dialog->items[i];
        // The corners are converted, not the size, so neighbouring controls still meet after
        // rounding. With a base width of 6, x 5 and cx 5 give 8 to 15, a width of 7; cx alone
        // would give 8 and overlap a control that starts at 10.
        const RECT ir = MapWithBase(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
        const std::string text = Utf8ToAnsi(item.caption ? item.caption : "");
        HWND control = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className, text.c_str(),
                                      item.style | WS_CHILD, ir.left, ir.top, ir.right - ir.left, ir.bottom - ir.top,
                                      hwnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), nullptr, nullptr);
        if (!control) {
            // DS_NOFAILCREATE leaves out the failed control; otherwise one failure gives up the
            // whole dialog.
            if (style & DS_NOFAILCREATE) continue;
            std::fprintf(stderr, "dialog %u: control %d of class %s cannot be created\n", dialog->id, item.id,
                         item.className);
            DestroyWindow(hwnd);
            return nullptr;
        }
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The first default push button in template order wins.
        if (!defaultFound && IsClass(control, WC_BUTTON) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            state->defId = item.id;
            defaultFound = true;
        }
        if (!IsWindow(hwnd)) return nullptr;
    }
    HWND first = FirstTabItem(hwnd);
    // A nonzero answer lets the focus go to the first tab stop; zero leaves it where the handler
    // put it.
    const LRESULT focusIt = SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(hwnd)) return nullptr;
    if (focusIt && first && IsWindow(first) && IsChild(hwnd, first)) DialogSetFocus(hwnd, first);
    // A dialog that ended itself during WM_INITDIALOG is not shown, which avoids a flash.
    if ((style & WS_VISIBLE) && !(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE) && !DialogEnded(hwnd))
        ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOWNORMAL);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

} // namespace

SIZE FontBaseUnits(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SIZE extent{};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Dividing by 26 gives twice the average width of the 52 letters, and adding 1 before halving
    // rounds up: 338 pixels give 13, then 7.
    GetTextExtentPoint32(dc, letters, 52, &extent);
    SelectObject(dc, old);
    DeleteDC(dc);
    // The average letter width, rounded.
    return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

SIZE DialogBaseUnits(HWND dialog)
{
    DialogState* state = StateOf(dialog);
    // The width is still 0 until the first font has been measured.
    if (state && state->baseUnits.cx > 0) return state->baseUnits;
    // Not a dialog: the units of the system font.
    static const SIZE system = FontBaseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    return system;
}

bool DialogEnded(HWND dialog, INT_PTR* result)
{
    DialogState* state = StateOf(dialog);
    // The result is left untouched when the dialog has not ended, so callers can preset it.
    if (!state || !state->ended) return false;
    if (result) *result = state->result;
    return true;
}

HWND DialogOf(HWND control)
{
    for (HWND w = control ? GetParent(control) : nullptr; w; w = GetParent(w)) {
        if (IsClass(w, WC_DIALOG)) return w;
        // For a window that is not a child, GetParent returns the owner; going on would find a
        // dialog that does not contain the control.
        if (!(GetWindowLongPtr(w, GWL_STYLE) & WS_CHILD)) break;
    }
    return nullptr;
}

void DialogFocusChanged(HWND control)
{
    HWND dialog = GetParent(control);
    if (!dialog || !IsClass(dialog, WC_DIALOG)) return;
    if (DialogState* state = StateOf(dialog)) state->lastFocus = control;
    UpdateDefaultLook(dialog, control);
}

void DialogSetFocus(HWND dialog, HWND control)
{
    if (!control) return;
    // Selects the whole text of an edit, so that typing replaces it.
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    if (DialogState* state = StateOf(dialog); state && IsChild(dialog, control)) state->lastFocus = control;
    // Asks for the real focus, since a focus handler may have moved it on.
    UpdateDefaultLook(dialog, GetFocus());
}

void PressDefaultButton(HWND dialog)
{
    HWND focus = GetFocus();
    int id = 0;
    HWND button = nullptr;
    // A focused push button goes before the default id, in line with UpdateDefaultLook.
    if (focus && IsChild(dialog, focus) && IsPushButton(focus)) {
        button = focus;
        id = GetDlgCtrlID(focus);
    } else {
        const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        id = HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(def)) : IDOK;
        button = GetDlgItem(dialog, id);
    }
    // A button that cannot be clicked blocks the command. If no button has the id, the command is
    // still sent, so Enter can reach a dialog without an OK button.
    if (button && (!IsWindowEnabled(button) || !IsWindowVisible(button))) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

} // namespace platform::gui

using namespace platform::gui;

HWND CreateDialogIndirectParam(HINSTANCE, const DialogResource* dialog, HWND parent, DLGPROC proc, LPARAM param)
{
    return CreateFromTemplate(dialog, parent, proc, param);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param)
{
    // An unknown name gives a null template, and with it a null window.
    return CreateDialogIndirectParam(instance, FindDialogTemplate(ResourceNumber(name)), parent, proc, param);
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
    // These two messages make and free the state, so a dialog procedure must not be able to
    // swallow them.
    if (proc && message != WM_NCCREATE && message != WM_NCDESTROY) {
        // Cleared so that a handler which sets no result does not return that of an earlier
        // message.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = proc(dialog, message, wParam, lParam);
        if (!IsWindow(dialog)) return handled;
        // Nonzero means handled. The real result is then in DWLP_MSGRESULT, except for the
        // messages whose return value is the answer itself.
        if (handled) return ReturnsDirectly(message) ? handled : GetWindowLongPtr(dialog, DWLP_MSGRESULT);
    }
    return DefaultDialogHandling(dialog, message, wParam, lParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* state = StateOf(dialog);
    if (!state) return FALSE;
    // Only marks the dialog; the loop that runs it sees the mark, then hides and destroys the
    // window.
    state->ended = true;
    state->result = result;
    PostMessage(dialog, WM_NULL, 0, 0);  // wakes the loop
    return TRUE;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogResource* dialog, HWND parent, DLGPROC proc, LPARAM param)
{
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    HWND hwnd = CreateDialogIndirectParam(instance, dialog, owner, proc, param);
    // Stays -1 when the window cannot be made, is destroyed without EndDialog, or the loop ends on
    // WM_QUIT.
    INT_PTR result = -1;
    if (hwnd) {
        // A template without WS_VISIBLE would otherwise leave the user with a disabled owner and
        // nothing to see.
        if (!DialogEnded(hwnd) && !IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOWNORMAL);
        const bool idleMessages = owner && !(dialog->style & DS_NOIDLEMSG);
        bool idle = true;
        MSG msg{};
        const ModalLoopScope counted;
        while (IsWindow(hwnd) && !DialogEnded(hwnd)) {
            if (ModalLoopsEnding()) {
                EndDialog(hwnd, IDCANCEL);
                break;
            }
            // The owner hears of idle time once each time the queue runs empty. Paint and timer
            // messages do not set idle again, or a running timer would repeat the notice
            // endlessly.
            if (idle && idleMessages && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                SendMessage(owner, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, reinterpret_cast<LPARAM>(hwnd));
                idle = false;
                continue;
            }
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
                break;
            }
            if (msg.message != WM_PAINT && msg.message != WM_TIMER) idle = true;
            // IsDialogMessage has already dispatched what it accepts, so only the rest is
            // dispatched here.
            if (!IsDialogMessage(hwnd, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        // Must be read before DestroyWindow, because the result is freed with the window's state.
        DialogEnded(hwnd, &result);
    }
    // Enabled before the dialog is hidden, so that the owner can become active again.
    if (disableOwner) EnableWindow(owner, TRUE);
    if (hwnd && IsWindow(hwnd)) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (owner && GetActiveWindow() == hwnd) SetActiveWindow(owner);
        DestroyWindow(hwnd);
    }
    return result;
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param)
{
    return DialogBoxIndirectParam(instance, FindDialogTemplate(ResourceNumber(name)), parent, proc, param);
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    // For a window that is not a dialog, the units of the system font apply.
    if (!rect || !IsWindow(dialog)) return FALSE;
    *rect = MapWithBase(*rect, DialogBaseUnits(dialog));
    return TRUE;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    // Both ends are included; a check outside the range clears the whole group.
    for (int id = first; id <= last; ++id)
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND button = GetDlgItem(dialog, id);
    if (!button) return FALSE;
    SendMessage(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Preset so that each early return reports failure; the returned 0 alone could also be a typed
    // 0.
    if (translated) *translated = FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (!item) return 0;
    std::string text = WindowTextOf(item);
    const size_t start = text.find_first_not_of(" \t");
    const size_t end = text.find_last_not_of(" \t");
    if (start == std::string::npos) return 0;
    text = text.substr(start, end - start + 1);
    char* stop = nullptr;
    // strtoll sets errno on overflow but does not clear it on success.
    errno = 0;
    if (isSigned) {
        const long long value = std::strtoll(text.c_str(), &stop, 10);
        // The whole text must be a number that fits 32 bits: "12a" stops at the letter and fails.
        if (*stop || errno || value < INT32_MIN || value > INT32_MAX) return 0;
        if (translated) *translated = TRUE;
        // A negative number comes back as its bit pattern, -5 as 4294967291; the caller casts it
        // to int.
        return static_cast<UINT>(static_cast<int>(value));
    }
    // strtoull would accept the minus sign and wrap the value round.
    if (text[0] == '-') return 0;
    const unsigned long long value = std::strtoull(text.c_str(), &stop, 10);
    if (*stop || errno || value > UINT32_MAX) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // Room enough for the longest text, "-2147483648", with 11 characters and the terminator.
    char buffer[16];
    if (isSigned) std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
    else std::snprintf(buffer, sizeof buffer, "%u", value);
    return SetDlgItemText(dialog, id, buffer);
}
