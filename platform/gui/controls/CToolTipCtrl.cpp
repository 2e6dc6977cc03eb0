/*
 * Turns each member call into a TTM_ message; the tooltip control itself keeps the tools. A tool
 * is named by its window handle and id together, which InfoOf fills in, so DelTool, SetToolRect
 * and UpdateTipText need the same pair that AddTool was given.
 */
#include "platform/gui/controls/CToolTipCtrl.h"

#include "platform/gui/WinControls.h"

namespace {

TOOLINFO InfoOf(CWnd* window, UINT_PTR id)
{
    TOOLINFO info;
    info.hwnd = window ? window->m_hWnd : nullptr;
    info.uId = id;
    return info;
}

} // namespace

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    // Only the low 16 bits of style get through, where a control's own styles lie, so a caller
    // cannot change the general window styles. The size is zero at creation.
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | (style & 0xFFFF), 0, 0, 0, 0,
                    parent ? parent->m_hWnd : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCSTR text, LPCRECT rect, UINT_PTR id)
{
    TOOLINFO info = InfoOf(window, id);
    if (rect) info.rect = *rect;
    // The cast is needed because the structure's text field is not const.
    info.lpszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id)
{
    TOOLINFO info = InfoOf(window, id);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::SetToolRect(CWnd* window, UINT_PTR id, LPCRECT rect)
{
    TOOLINFO info = InfoOf(window, id);
    if (rect) info.rect = *rect;
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* window, UINT_PTR id)
{
    TOOLINFO info = InfoOf(window, id);
    info.lpszText = const_cast<LPSTR>(text);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT));
}

void CToolTipCtrl::Activate(BOOL activate)
{
    SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate));
}

void CToolTipCtrl::RelayEvent(LPMSG msg)
{
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

void CToolTipCtrl::SetDelayTime(DWORD which, int ms)
{
    // The time travels in the low word and is cut to 16 bits: 70000 would arrive as 4464.
    SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(static_cast<WORD>(ms), 0));
}

void CToolTipCtrl::Pop()
{
    SendMessage(TTM_POP);
}
