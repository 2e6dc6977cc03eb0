#include "platform/gui/frames/CReBar.h"

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
    ON_MESSAGE(RB_GETBANDCOUNT, &CReBar::OnGetBandCount)
    ON_MESSAGE(RB_DELETEBAND, &CReBar::OnDeleteBand)
END_MESSAGE_MAP()

BOOL CReBar::Create(CWnd* parent, DWORD controlStyle, DWORD style, UINT id)
{
    if (!parent) return FALSE;
    m_dwStyle = style & CBRS_ALL;
    const DWORD windowStyle = ((style & ~CBRS_ALL) | WS_CHILD | controlStyle) & ~WS_VISIBLE;
    if (!CreateEx(0, nullptr, "", windowStyle, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
    if (style & WS_VISIBLE) ShowWindow(SW_SHOWNA);
    return TRUE;
}

UINT CReBar::GetBandCount() const
{
    return static_cast<UINT>(SendMessage(RB_GETBANDCOUNT));
}

BOOL CReBar::DeleteBand(UINT index)
{
    return static_cast<BOOL>(SendMessage(RB_DELETEBAND, index));
}

// Without bands the bar has no height.
CSize CReBar::CalcFixedLayout(BOOL, BOOL horizontal)
{
    return horizontal ? CSize(32767, 0) : CSize(0, 32767);
}
