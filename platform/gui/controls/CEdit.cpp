/*
 * Holds the edit control calls that need more than one plain message: filling in a buffer header,
 * unpacking a point, or following one message with another.
 */
#include "platform/gui/controls/CEdit.h"

#include <algorithm>
#include <cstring>

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_EDIT, nullptr, style, rect, parent, id);
}

void CEdit::GetSel(int& start, int& end) const
{
    // The control writes full 32-bit positions through the pointers; its packed return value has
    // only 16 bits for each.
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
    // EM_SETSEL does not bring the caret into view by itself.
    if (!noScroll) SendMessage(EM_SCROLLCARET);
}

int CEdit::GetLine(int line, LPSTR buffer, int maxLength) const
{
    if (!buffer || maxLength <= 0) return 0;
    const WORD size = static_cast<WORD>(std::min(maxLength, 0xFFFF));
    // EM_GETLINE reads the buffer's capacity from its first word, so 80 goes in as 0x0050 before
    // the text overwrites it. The control adds no terminator; callers must use the returned
    // length.
    std::memcpy(buffer, &size, std::min<size_t>(sizeof size, static_cast<size_t>(maxLength)));
    return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer)));
}

CPoint CEdit::PosFromChar(UINT index) const
{
    const auto packed = static_cast<DWORD>(SendMessage(EM_POSFROMCHAR, index));
    // Going through short keeps the sign for characters scrolled out of view: a high word of
    // 0xFFF0 becomes y = -16.
    return CPoint(static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed)));
}
