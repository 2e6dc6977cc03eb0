// CScrollBar, and the scroll bars and radio buttons of any CWnd.
#include "platform/gui/controls/CScrollBar.h"

#include <algorithm>

namespace {

// Highest position the thumb can reach: the last page must end at nMax, so the limit is nMax less
// page - 1. Range 0 to 100 with a page of 10 gives 100 - 9 = 91; pages of 0 and 1 both give 100.
// Yields 0 when the bar has no scroll information.
int LimitOf(HWND hwnd, int bar)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (!::GetScrollInfo(hwnd, bar, &info)) return 0;
    // The outer max covers a page larger than the range: 0 to 5 with a page of 10 would give -4
    // and is held at nMin, 0.
    return std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0));
}

} // namespace

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_SCROLLBAR, nullptr, style, rect, parent, id);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const
{
    if (!info) return FALSE;
    // The mask argument replaces whatever the caller had put in fMask.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}

int CScrollBar::GetScrollLimit() const
{
    return LimitOf(m_hWnd, SB_CTL);
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw)
{
    if (!info) return FALSE;
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    // The Win32 function returns the thumb position, where 0 is an ordinary value, so it is not
    // passed on as success. TRUE only says that info was given.
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    if (!info) return FALSE;
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) { ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw); }
void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const { ::GetScrollRange(m_hWnd, bar, minPos, maxPos); }
int CWnd::GetScrollLimit(int bar) const { return LimitOf(m_hWnd, bar); }
void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }
BOOL CWnd::EnableScrollBar(int bar, UINT arrows) { return ::EnableScrollBar(m_hWnd, static_cast<UINT>(bar), arrows); }

void CWnd::CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }

int CWnd::GetCheckedRadioButton(int first, int last) const
{
    // Both ends are included and the lowest checked id wins; 0 means none is checked.
    for (int id = first; id <= last; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
    return 0;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}
