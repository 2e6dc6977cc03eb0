// The classes of the standard controls, the dialog and the pop-up menu, and the helpers the
// controls share.
#include <algorithm>
#include <mutex>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/WinToolbar.h"

namespace platform::gui {

namespace {

// Sets up the window classes of the controls and supplies the helpers their window procedures
// share. EnsureStandardClasses calls Register for each class, tying a class name to its procedure
// and to the extra window bytes it needs. The helpers act on the window passed in and keep nothing
// between calls; only a ControlState holds data of its own. Several of them send messages to the
// parent or to another window and wait for the answer, so foreign handlers run before they return.
void Register(const char* name, WNDPROC proc, UINT style, LPCSTR cursor, int extra)
{
    WNDCLASS wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

} // namespace

// call_once makes it cheap and harmless to call this before each window creation; a second thread
// waits until the first has registered the classes.
void EnsureStandardClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // One pointer of extra bytes, read at offset 0 by StatefulProc as the address of the
        // control's state object. With fewer bytes there would be no room for it.
        const int slot = static_cast<int>(sizeof(LONG_PTR));
        Register(WC_BUTTON, &ButtonProc, CS_DBLCLKS, IDC_ARROW, slot);
        Register(WC_STATIC, &StaticProc, CS_DBLCLKS, IDC_ARROW, slot);
        Register(WC_EDIT, &EditProc, CS_DBLCLKS, IDC_IBEAM, slot);
        Register(WC_LISTBOX, &ListBoxProc, CS_DBLCLKS, IDC_ARROW, slot);
        Register(WC_COMBOBOX, &ComboBoxProc, CS_DBLCLKS, IDC_ARROW, slot);
        Register(WC_COMBOLBOX, &ComboListProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW, slot);
        Register(WC_SCROLLBAR, &ScrollBarProc, CS_DBLCLKS, IDC_ARROW, slot);
        Register(PROGRESS_CLASS, &ProgressBarProc, 0, IDC_ARROW, slot);
        Register(WC_DIALOG, &DefDlgProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW, DLGWINDOWEXTRA);
        Register(WC_POPUPMENU, &PopupMenuProc, CS_SAVEBITS, IDC_ARROW, slot);
        Register(TOOLTIPS_CLASS, &ToolTipProc, CS_SAVEBITS, IDC_ARROW, slot);
        Register(TOOLBARCLASSNAME, &ToolbarProc, CS_DBLCLKS, IDC_ARROW, slot);
        Register(WC_LISTVIEW, &ListViewProc, CS_DBLCLKS, IDC_ARROW, slot);
        Register(WC_HEADER, &HeaderProc, CS_DBLCLKS, IDC_ARROW, slot);
    });
}

// The message is sent, not posted: the parent's handler may change the control's text or destroy
// the control before this returns, so callers should leave their state consistent first.
void ControlState::Notify(UINT code) const
{
    HWND parent = GetParent(hwnd);
    if (parent) SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), static_cast<WORD>(code)),
                            reinterpret_cast<LPARAM>(hwnd));
}

// result is written only when the message is handled, so a caller can go on with its own value
// after false.
bool ControlState::HandleFont(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_SETFONT) {
        font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        result = 0;
        return true;
    }
    if (message == WM_GETFONT) {
        result = reinterpret_cast<LRESULT>(font);
        return true;
    }
    return false;
}

HBRUSH ControlBrush(HWND control, HDC dc, UINT ctlColorMessage)
{
    HWND parent = GetParent(control);
    const auto wParam = reinterpret_cast<WPARAM>(dc);
    const auto lParam = reinterpret_cast<LPARAM>(control);
    // The parent's handler sets text and background colours in dc while it picks the brush. A
    // caller that wants those colours must read them from dc after this call.
    HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, ctlColorMessage, wParam, lParam)) : nullptr;
    if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProc(control, ctlColorMessage, wParam, lParam));
    return brush;
}

void SendPrePaint(HWND control, HWND target, HDC dc)
{
    if (!target) return;
    NMCUSTOMDRAW draw;
    draw.hdr.hwndFrom = control;
    draw.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    draw.hdr.code = NM_CUSTOMDRAW;
    draw.dwDrawStage = CDDS_PREPAINT;
    draw.hdc = dc;
    GetClientRect(control, &draw.rc);
    const int saved = SaveDC(dc);
    SendMessage(target, WM_NOTIFY, draw.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
    RestoreDC(dc, saved);
}

int FontHeight(HFONT font)
{
    // A memory DC is enough for measuring and needs no window. The old font goes back in before
    // the DC is deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm.tmHeight;
}

// "&Save && exit" gives "Save & exit" with the mnemonic 'S'. The first marked letter wins, and a
// lone '&' at the very end stays in the text.
std::string StripPrefix(const std::string& text, char* mnemonic)
{
    std::string out;
    if (mnemonic) *mnemonic = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && mnemonic && !*mnemonic) *mnemonic = text[i];
        }
        out += text[i];
    }
    return out;
}

std::string WindowTextOf(HWND hwnd)
{
    const int length = GetWindowTextLength(hwnd);
    // One character more than the length, for the terminator the call writes; the resize below
    // then cuts the string to what was really copied.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int n = GetWindowText(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}

std::string ItemTextOf(HWND list, UINT lengthMessage, UINT textMessage, int index)
{
    const LRESULT length = SendMessage(list, lengthMessage, static_cast<WPARAM>(index), 0);
    // A negative length is the list's error value for a missing index; used as a size it would
    // become huge.
    if (length < 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT n = SendMessage(list, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(n, 0, length)));
    return text;
}

bool IsClass(HWND hwnd, const char* className)
{
    char name[64];
    if (!GetClassName(hwnd, name, sizeof name)) return false;
    for (size_t i = 0;; ++i) {
        // Folds the letters A to Z by hand, so the comparison does not depend on the locale.
        const char a = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        const char b = className[i] >= 'A' && className[i] <= 'Z' ? static_cast<char>(className[i] - 'A' + 'a')
                                                                   : className[i];
        if (a != b) return false;
        if (!a) return true;
    }
}

} // namespace platform::gui
