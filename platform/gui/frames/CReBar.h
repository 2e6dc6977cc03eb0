#pragma once
// CReBar, shaped as MFC's, with the rebar control's bands: a bar docked at the top of its frame
// whose bands stand side by side in one row, each holding one child window (a toolbar, usually)
// that the band takes in as its own child. A band is as high as its child's smallest height
// (cyMinChild) plus 2 pixels above and below; a band with a gripper keeps 8 pixels at its left
// for it, a band without (RBBS_NOGRIPPER) none; the last band takes what the row leaves. A band
// that is hidden (RBBS_HIDDEN), or whose child was hidden, takes no room. The
// bar's height (CalcFixedLayout, which the frame's RecalcLayout reads) is the row's, and its
// bottom border's 2 pixels, or 0 without a band; RBS_AUTOSIZE lets the frame lay itself out again
// when a band comes or goes and the height changes.
//
// Painting: the bar fills its background, then sends its parent NM_CUSTOMDRAW (CDDS_PREPAINT,
// the whole client area) and draws its border and grippers. RB_DELETEBAND hides the band's
// child and gives it back to the bar's parent; the child is not destroyed. UI thread only.
#include <vector>

#include "platform/gui/frames/CFrameWnd.h"

class CBitmap;

constexpr DWORD RBS_TOOLTIPS = 0x0100;
constexpr DWORD RBS_VARHEIGHT = 0x0200;
constexpr DWORD RBS_BANDBORDERS = 0x0400;
constexpr DWORD RBS_FIXEDORDER = 0x0800;
constexpr DWORD RBS_AUTOSIZE = 0x2000;

constexpr UINT RBBS_BREAK = 0x0001;
constexpr UINT RBBS_FIXEDSIZE = 0x0002;
constexpr UINT RBBS_CHILDEDGE = 0x0004;
constexpr UINT RBBS_HIDDEN = 0x0008;
constexpr UINT RBBS_FIXEDBMP = 0x0020;
constexpr UINT RBBS_GRIPPERALWAYS = 0x0080;
constexpr UINT RBBS_NOGRIPPER = 0x0100;

constexpr UINT RBBIM_STYLE = 0x0001;
constexpr UINT RBBIM_COLORS = 0x0002;
constexpr UINT RBBIM_TEXT = 0x0004;
constexpr UINT RBBIM_IMAGE = 0x0008;
constexpr UINT RBBIM_CHILD = 0x0010;
constexpr UINT RBBIM_CHILDSIZE = 0x0020;
constexpr UINT RBBIM_SIZE = 0x0040;
constexpr UINT RBBIM_BACKGROUND = 0x0080;
constexpr UINT RBBIM_ID = 0x0100;

constexpr UINT RB_INSERTBAND = WM_USER + 1;    // wParam index (-1: at the end), lParam REBARBANDINFO*
constexpr UINT RB_DELETEBAND = WM_USER + 2;    // wParam index
constexpr UINT RB_GETBANDINFO = WM_USER + 29;  // wParam index, lParam REBARBANDINFO* (fMask says what)
constexpr UINT RB_SETBANDINFO = WM_USER + 6;
constexpr UINT RB_GETBANDCOUNT = WM_USER + 12;
constexpr UINT RB_GETROWCOUNT = WM_USER + 13;
constexpr UINT RB_GETROWHEIGHT = WM_USER + 14;  // wParam band index
constexpr UINT RB_GETBARHEIGHT = WM_USER + 27;  // the row with its border, 0 without bands
constexpr UINT RB_GETRECT = WM_USER + 9;        // wParam index, lParam RECT* (client)

struct REBARBANDINFO {
    UINT cbSize = sizeof(REBARBANDINFO);
    UINT fMask = 0;
    UINT fStyle = 0;
    COLORREF clrFore = 0;
    COLORREF clrBack = 0;
    LPSTR lpText = nullptr;
    UINT cch = 0;
    int iImage = 0;
    HWND hwndChild = nullptr;
    UINT cxMinChild = 0;
    UINT cyMinChild = 0;
    UINT cx = 0;
    HBITMAP hbmBack = nullptr;
    UINT wID = 0;
    UINT cyChild = 0;
    UINT cyMaxChild = 0;
    UINT cyIntegral = 0;
    UINT cxIdeal = 0;
    LPARAM lParam = 0;
    UINT cxHeader = 0;
};
using LPREBARBANDINFO = REBARBANDINFO*;

class CReBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD controlStyle = RBS_BANDBORDERS,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                UINT id = AFX_IDW_REBAR);
    // A band at the end holding bar, as high as the bar's own fixed height (a control bar's
    // CalcFixedLayout, else its window's height) and at least as wide as its buttons.
    BOOL AddBar(CWnd* bar, LPCSTR text = nullptr, CBitmap* background = nullptr,
                DWORD style = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    UINT GetBandCount() const;
    BOOL DeleteBand(UINT index);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CCmdTarget*, BOOL) override {}

protected:
    LRESULT OnInsertBand(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteBand(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetBandInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBandInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetBandCount(WPARAM, LPARAM) { return static_cast<LRESULT>(m_bands.size()); }
    LRESULT OnGetRowCount(WPARAM, LPARAM) { return m_bands.empty() ? 0 : 1; }
    LRESULT OnGetRowHeight(WPARAM, LPARAM) { return RowHeight(); }
    LRESULT OnGetBarHeight(WPARAM, LPARAM) { return BarHeight(); }
    LRESULT OnGetRect(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    struct Band {
        REBARBANDINFO info;
        RECT rect{};  // client coordinates
    };
    int RowHeight() const;
    int BarHeight() const;
    void LayoutBands();
    // With RBS_AUTOSIZE: the frame lays itself out again when the height changed.
    void HeightMayHaveChanged(int before);
    static void Apply(REBARBANDINFO& band, const REBARBANDINFO& change);

    std::vector<Band> m_bands;
};
