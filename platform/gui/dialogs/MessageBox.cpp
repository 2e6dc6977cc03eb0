// The window system's own message box: a modal dialog of a static text and push buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/dialogs/DialogTexts.h"

namespace platform::gui {

namespace {

// Shows a modal message box and returns the id of the button that closed it. MessageBox packs the
// text, the type flags and the button row into a Box on its own stack and starts a dialog from a
// template without controls. On WM_INITDIALOG, BoxProc stores the pointer to that Box in the
// dialog and has Layout measure the text, create the controls, then size and centre the window.
// Later commands look up the same Box to decide which ids may end the dialog.
struct BoxButton {
    int id;
    const char* caption;  // UTF-8
};

struct Box {
    std::string text;  // ANSI
    UINT type = 0;
    std::vector<BoxButton> buttons;
};

constexpr int kTextId = 0xFFFF;

// The order is both the left-to-right order on screen and the index that the MB_DEFBUTTON flags
// count by. An unknown type falls back to a lone OK, so the list is never empty and Layout can
// rely on count - 1 being at least 0.
std::vector<BoxButton> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Abbrechen"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abbrechen"}, {IDRETRY, "&Wiederholen"}, {IDIGNORE, "&Ignorieren"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Ja"}, {IDNO, "&Nein"}, {IDCANCEL, "Abbrechen"}};
    case MB_YESNO: return {{IDYES, "&Ja"}, {IDNO, "&Nein"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Wiederholen"}, {IDCANCEL, "Abbrechen"}};
    case MB_CANCELTRYCONTINUE: return {{IDCANCEL, "Abbrechen"}, {IDTRYAGAIN, "&Wiederholen"}, {IDCONTINUE, "&Weiter"}};
    default: return {{IDOK, "OK"}};
    }
}

void Layout(HWND dialog, const Box& box)
{
    auto font = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    const SIZE base = DialogBaseUnits(dialog);
    // Dialog units: a quarter of the base width across, an eighth of the base height down. With
    // base.cx 8 the margin is 7 * 8 / 4 = 14 pixels and a button 100 wide.
    const int margin = MulDiv(7, base.cx, 4);
    const int buttonWidth = MulDiv(50, base.cx, 4);
    const int buttonHeight = MulDiv(14, base.cy, 8);
    const int gap = MulDiv(4, base.cx, 4);
    const int maxTextWidth = std::max(200, GetSystemMetrics(SM_CXSCREEN) * 3 / 5);

    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    RECT text{0, 0, maxTextWidth, 0};
    // DT_CALCRECT only measures, with the dialog's font selected, and leaves the needed size in
    // text. DT_NOPREFIX matches the label's SS_NOPREFIX, so an "&" in the message counts as a
    // character in both places.
    DrawText(dc, box.text.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);

    const int count = static_cast<int>(box.buttons.size());
    const int buttonsWidth = count * buttonWidth + (count - 1) * gap;
    const int clientWidth = std::max<int>(text.right, buttonsWidth) + 2 * margin;
    const int clientHeight = margin + text.bottom + margin + buttonHeight + margin;

    HWND label = CreateWindowEx(0, WC_STATIC, box.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, margin,
                                margin, text.right, text.bottom, dialog, reinterpret_cast<HMENU>(kTextId), nullptr, nullptr);
    SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // MB_DEFBUTTON2 is 0x100, which shifts down to index 1. A number beyond the row takes the last
    // button: MB_DEFBUTTON3 with Yes/No gives min(2, 1) = 1, "Nein".
    const UINT defaultIndex = std::min<UINT>((box.type & MB_DEFMASK) >> 8, static_cast<UINT>(count - 1));
    int x = clientWidth - margin - buttonsWidth;
    const int y = clientHeight - margin - buttonHeight;
    HWND defaultButton = nullptr;
    for (int i = 0; i < count; ++i) {
        const std::string caption = DialogText(box.buttons[static_cast<size_t>(i)].caption);
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                            (static_cast<UINT>(i) == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND button = CreateWindowEx(0, WC_BUTTON, caption.c_str(), style, x, y, buttonWidth, buttonHeight, dialog,
                                     reinterpret_cast<HMENU>(static_cast<intptr_t>(box.buttons[static_cast<size_t>(i)].id)),
                                     nullptr, nullptr);
        SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (static_cast<UINT>(i) == defaultIndex) defaultButton = button;
        x += buttonWidth + gap;
    }
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_EXSTYLE));
    // The controls need clientWidth by clientHeight inside the borders, so the window's outer size
    // is derived from that. The adjusted left and top can be negative, hence the differences.
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND owner = GetWindow(dialog, GW_OWNER);
    // Without a visible owner the box is centred on the screen. For an owner from x 100 to 900 and
    // a box 344 wide, the left edge is 100 + (800 - 344) / 2 = 328.
    if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &area);
    RECT self{};
    GetWindowRect(dialog, &self);
    SetWindowPos(dialog, nullptr, area.left + ((area.right - area.left) - (self.right - self.left)) / 2,
                 area.top + ((area.bottom - area.top) - (self.bottom - self.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (defaultButton) {
        SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(defaultButton)), 0);
        DialogSetFocus(dialog, defaultButton);
    }
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        Layout(dialog, *reinterpret_cast<Box*>(lParam));
        return FALSE;  // the focus is set
    case WM_COMMAND: {
        // Messages can arrive before WM_INITDIALOG has stored the pointer.
        if (!box) return FALSE;
        const int id = LOWORD(wParam);
        // Only an id from the box's own row closes it. IDCANCEL sent to a Yes/No box is swallowed
        // and the box stays open, while a lone OK box takes it as OK.
        const bool ours = std::any_of(box->buttons.begin(), box->buttons.end(), [id](const BoxButton& b) { return b.id == id; });
        if (ours) EndDialog(dialog, id);
        else if (id == IDCANCEL && box->buttons.size() == 1 && box->buttons[0].id == IDOK) EndDialog(dialog, IDOK);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

} // namespace platform::gui

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    using namespace platform::gui;
    Box box;
    box.text = text ? text : "";
    box.type = type;
    box.buttons = ButtonsOf(type);
    // The template takes UTF-8, whereas the caller's strings are ANSI. Only a null caption gets
    // the translated default; an empty one stays empty.
    const std::string title = platform::AnsiToUtf8(caption ? std::string(caption) : DialogText("Fehler"));
    DialogResource dialog{};
    dialog.caption = title.c_str();
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    dialog.exStyle = WS_EX_DLGMODALFRAME | ((type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0);
    // A provisional size, replaced by Layout once the text has been measured.
    dialog.cx = 100;
    dialog.cy = 40;
    dialog.fontFace = "Segoe UI";
    dialog.pointSize = 9;
    const INT_PTR result = DialogBoxIndirectParam(nullptr, &dialog, owner, &BoxProc, reinterpret_cast<LPARAM>(&box));
    // A dialog that could not be started yields a negative result, which callers of MessageBox see
    // as 0.
    return result < 0 ? 0 : static_cast<int>(result);
}
