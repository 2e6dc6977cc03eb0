#pragma once
// CReBar, shaped as MFC's, as far as the frames use it yet: a bar docked at the top that holds no
// bands, so it takes no height. RB_GETBANDCOUNT answers 0 and RB_DELETEBAND fails; the toolbar
// that lives in a band comes with bands. UI thread only.
#include "platform/gui/frames/CFrameWnd.h"

constexpr DWORD RBS_TOOLTIPS = 0x0100;
constexpr DWORD RBS_VARHEIGHT = 0x0200;
constexpr DWORD RBS_BANDBORDERS = 0x0400;
constexpr DWORD RBS_FIXEDORDER = 0x0800;
constexpr DWORD RBS_AUTOSIZE = 0x2000;

constexpr UINT RBBS_FIXEDSIZE = 0x0002;
constexpr UINT RBBS_NOGRIPPER = 0x0100;

constexpr UINT RB_DELETEBAND = WM_USER + 2;
constexpr UINT RB_GETBANDCOUNT = WM_USER + 12;

class CReBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD controlStyle = RBS_BANDBORDERS,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                UINT id = AFX_IDW_REBAR);
    UINT GetBandCount() const;
    BOOL DeleteBand(UINT index);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CCmdTarget*, BOOL) override {}

protected:
    LRESULT OnGetBandCount(WPARAM, LPARAM) { return 0; }
    LRESULT OnDeleteBand(WPARAM, LPARAM) { return FALSE; }
    DECLARE_MESSAGE_MAP()
};
