#include "ui/dialogs/SingleLineEdit.h"

#include <memory>
#include <vector>

#include "platform/gui/gdi/CDC.h"

BEGIN_MESSAGE_MAP(SingleLineEdit, CEdit)
    ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

void SingleLineEdit::ConvertEdits(CWnd* dialog)
{
    if (!dialog || !dialog->m_hWnd) return;
    std::vector<HWND> edits;
    for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        ::GetClassName(child, name, sizeof name);
        const bool multiline = (::GetWindowLong(child, GWL_STYLE) & ES_MULTILINE) != 0;
        if (CString(name).CompareNoCase("Edit") == 0 && !multiline && !CWnd::FromHandlePermanent(child))
            edits.push_back(child);
    }
    for (HWND edit : edits) {
        auto converted = std::make_unique<SingleLineEdit>(TRUE);
        if (!converted->SubclassWindow(edit)) continue;
        converted.release();  // the window owns it from now on
        // The client area as this class calculates it, at once rather than at the next resize;
        // the window system tells a window of a new client size only when its window was
        // resized, so the edit is told here to lay out its line anew.
        ::SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        RECT client{};
        ::GetClientRect(edit, &client);
        ::SendMessage(edit, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
}

// The inset is taken from the client area the default calculation gives for the proposed window
// rectangle, not from the current client area, which this calculation has already shrunk: so a
// resize, or another calculation at the same size, centres the line again instead of growing
// the client back. A client area without height, or lower than a line, keeps the default.
void SingleLineEdit::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    Default();
    if (!params) return;
    RECT& client = params->rgrc[0];
    const int inset = (client.bottom - client.top - LineHeight()) / 2;
    if (inset <= 0) return;
    client.top += inset;
    client.bottom -= inset;
}

LRESULT SingleLineEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == EM_SETRECT || message == EM_SETRECTNP) && lParam) {
        RECT format = *reinterpret_cast<const RECT*>(lParam);
        RECT client{};
        GetClientRect(&client);
        format.top = client.top;
        format.bottom = client.bottom;
        return CEdit::WindowProc(message, wParam, reinterpret_cast<LPARAM>(&format));
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

int SingleLineEdit::LineHeight()
{
    CWindowDC dc(this);
    auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ previous = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    RECT line{0, 0, 0, 0};
    dc.DrawText("Ky", 2, &line, DT_CALCRECT);
    if (previous) ::SelectObject(dc.GetSafeHdc(), previous);
    return line.bottom - line.top;
}

void SingleLineEdit::PostNcDestroy()
{
    if (m_selfDelete) delete this;
}
