/*
 * Runs a bar of bands in one row, answering the RB_ messages itself. AddBar and DeleteBand send
 * those same messages, so their calls take the path of any outside sender. A change to the bands
 * keeps a fixed order: note BarHeight, alter m_bands, call LayoutBands, then let
 * HeightMayHaveChanged compare. LayoutBands stores the rectangles that OnPaint and OnGetRect read
 * later, so a change that skips it leaves both working from old positions.
 */
#include "platform/gui/frames/CReBar.h"

#include <algorithm>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/WinGdi.h"

namespace {

constexpr int kBandPadding = 2;   // above and below a band's child
constexpr int kGripperWidth = 8;  // left of the child of a band with a gripper
constexpr int kBottomBorder = 2;  // the bar's etched bottom edge (CBRS_BORDER_BOTTOM)

// A gripper is the default: the absence of RBBS_NOGRIPPER is enough, and RBBS_GRIPPERALWAYS is not
// consulted.
bool HasGripper(const REBARBANDINFO& band)
{
    return !(band.fStyle & RBBS_NOGRIPPER);
}

bool Shown(const REBARBANDINFO& band)
{
    return !(band.fStyle & RBBS_HIDDEN);
}

// A band takes room while it is shown and its child has not been hidden (a toolbar switched off
// by its frame's command).
bool TakesRoom(const REBARBANDINFO& band)
{
    // Tests the child's own WS_VISIBLE bit. IsWindowVisible would also fail while the bar or its
    // frame is hidden, and the height would then come out as 0 before the first show. A band
    // without a child counts as having one shown.
    const bool childShown = !band.hwndChild || (::GetWindowLongPtr(band.hwndChild, GWL_STYLE) & WS_VISIBLE);
    return Shown(band) && childShown;
}

} // namespace

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
    ON_MESSAGE(RB_INSERTBAND, &CReBar::OnInsertBand)
    ON_MESSAGE(RB_DELETEBAND, &CReBar::OnDeleteBand)
    ON_MESSAGE(RB_GETBANDINFO, &CReBar::OnGetBandInfo)
    ON_MESSAGE(RB_SETBANDINFO, &CReBar::OnSetBandInfo)
    ON_MESSAGE(RB_GETBANDCOUNT, &CReBar::OnGetBandCount)
    ON_MESSAGE(RB_GETROWCOUNT, &CReBar::OnGetRowCount)
    ON_MESSAGE(RB_GETROWHEIGHT, &CReBar::OnGetRowHeight)
    ON_MESSAGE(RB_GETBARHEIGHT, &CReBar::OnGetBarHeight)
    ON_MESSAGE(RB_GETRECT, &CReBar::OnGetRect)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CReBar::Create(CWnd* parent, DWORD controlStyle, DWORD style, UINT id)
{
    if (!parent) return FALSE;
    m_dwStyle = style & CBRS_ALL;
    // The CBRS_ bits are no window styles and stay in m_dwStyle, where BarHeight and OnPaint look
    // for the border. WS_VISIBLE is held back until the window exists, then SW_SHOWNA shows it
    // without activating it.
    const DWORD windowStyle = ((style & ~CBRS_ALL) | WS_CHILD | controlStyle) & ~WS_VISIBLE;
    if (!CreateEx(0, nullptr, "", windowStyle, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
    if (style & WS_VISIBLE) ShowWindow(SW_SHOWNA);
    return TRUE;
}

BOOL CReBar::AddBar(CWnd* bar, LPCSTR text, CBitmap*, DWORD style)
{
    if (!bar || !bar->m_hWnd) return FALSE;
    CSize size;
    if (auto* controlBar = dynamic_cast<CControlBar*>(bar)) {
        // Unstretched, since a stretched CToolBar would report a width of 32767 and that would
        // become the band's smallest width.
        size = controlBar->CalcFixedLayout(FALSE, TRUE);
    } else {
        RECT r{};
        bar->GetWindowRect(&r);
        size = CSize(r.right - r.left, r.bottom - r.top);
    }
    REBARBANDINFO band;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | (text ? RBBIM_TEXT : 0);
    band.fStyle = style;
    band.hwndChild = bar->m_hWnd;
    // Clamped before the cast: a negative size would turn into a huge unsigned width.
    band.cxMinChild = static_cast<UINT>(std::max<LONG>(0, size.cx));
    band.cyMinChild = static_cast<UINT>(std::max<LONG>(0, size.cy));
    band.cx = band.cxMinChild;
    band.wID = static_cast<UINT>(bar->GetDlgCtrlID());
    // The pointer need only live through this call, because Apply does not store it.
    band.lpText = const_cast<LPSTR>(text);
    // OnInsertBand casts wParam back to int, sees -1 and appends.
    return static_cast<BOOL>(SendMessage(RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)));
}

UINT CReBar::GetBandCount() const
{
    return static_cast<UINT>(SendMessage(RB_GETBANDCOUNT));
}

BOOL CReBar::DeleteBand(UINT index)
{
    return static_cast<BOOL>(SendMessage(RB_DELETEBAND, index));
}

// Merges a change into a stored band: fields whose bit is missing from change.fMask keep their
// value. With fMask RBBIM_SIZE and cx 200, the width changes while style and child stay.
void CReBar::Apply(REBARBANDINFO& band, const REBARBANDINFO& change)
{
    if (change.fMask & RBBIM_STYLE) band.fStyle = change.fStyle;
    if (change.fMask & RBBIM_COLORS) {
        band.clrFore = change.clrFore;
        band.clrBack = change.clrBack;
    }
    if (change.fMask & RBBIM_CHILD) band.hwndChild = change.hwndChild;
    if (change.fMask & RBBIM_CHILDSIZE) {
        band.cxMinChild = change.cxMinChild;
        band.cyMinChild = change.cyMinChild;
    }
    if (change.fMask & RBBIM_SIZE) band.cx = change.cx;
    if (change.fMask & RBBIM_ID) band.wID = change.wID;
    if (change.fMask & RBBIM_IMAGE) band.iImage = change.iImage;
    if (change.fMask & RBBIM_BACKGROUND) band.hbmBack = change.hbmBack;
    // The stored mask gathers the fields set so far. AddBar with a text sends 0x0175; 0x0171 is
    // kept.
    band.fMask |= change.fMask & ~RBBIM_TEXT;  // the text is not kept
}

LRESULT CReBar::OnInsertBand(WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const REBARBANDINFO*>(lParam);
    if (!info) return FALSE;
    // Must be read before the band goes in, or there is no old height to compare with.
    const int before = BarHeight();
    Band band;
    Apply(band.info, *info);
    const int index = static_cast<int>(wParam);
    // Negative appends, and an index past the end is cut to the end: with 3 bands, -1 and 7 both
    // give 3, while 1 gives 1.
    const size_t at = index < 0 ? m_bands.size() : std::min(static_cast<size_t>(index), m_bands.size());
    m_bands.insert(m_bands.begin() + static_cast<std::ptrdiff_t>(at), band);
    if (HWND child = band.info.hwndChild) {
        ::SetParent(child, m_hWnd);
        // Comes before LayoutBands, as TakesRoom tests the WS_VISIBLE bit that this sets; a child
        // still hidden would get no place in the row.
        if (Shown(band.info)) ::ShowWindow(child, SW_SHOWNA);
    }
    LayoutBands();
    HeightMayHaveChanged(before);
    return TRUE;
}

LRESULT CReBar::OnDeleteBand(WPARAM wParam, LPARAM)
{
    // WPARAM is unsigned, so a -1 from a caller fails this test too.
    if (wParam >= m_bands.size()) return FALSE;
    const int before = BarHeight();
    // Copied out first, since the erase destroys the record that holds it.
    const HWND child = m_bands[wParam].info.hwndChild;
    m_bands.erase(m_bands.begin() + static_cast<std::ptrdiff_t>(wParam));
    // The child may have been destroyed before its band. A living one is hidden before it changes
    // parent, so that it does not appear at a stray place in the frame.
    if (child && ::IsWindow(child)) {
        ::ShowWindow(child, SW_HIDE);
        if (HWND parent = ::GetParent(m_hWnd)) ::SetParent(child, parent);
    }
    LayoutBands();
    HeightMayHaveChanged(before);
    return TRUE;
}

LRESULT CReBar::OnGetBandInfo(WPARAM wParam, LPARAM lParam)
{
    auto* out = reinterpret_cast<REBARBANDINFO*>(lParam);
    if (!out || wParam >= m_bands.size()) return FALSE;
    const UINT mask = out->fMask;
    // Works on a copy, because the final assignment overwrites the caller's whole structure: its
    // size, mask and text buffer must be put back first or the caller would lose its buffer
    // pointer.
    REBARBANDINFO copy = m_bands[wParam].info;
    copy.cbSize = out->cbSize;
    copy.fMask = mask;
    copy.lpText = out->lpText;
    copy.cch = out->cch;
    // Since band texts are not kept, a request for one is answered with an empty string.
    if ((mask & RBBIM_TEXT) && out->lpText && out->cch > 0) out->lpText[0] = '\0';
    *out = copy;
    return TRUE;
}

LRESULT CReBar::OnSetBandInfo(WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const REBARBANDINFO*>(lParam);
    if (!info || wParam >= m_bands.size()) return FALSE;
    const int before = BarHeight();
    Apply(m_bands[wParam].info, *info);
    LayoutBands();
    HeightMayHaveChanged(before);
    return TRUE;
}

// Gives the rectangle of the last layout; a band that takes no room has an empty one.
LRESULT CReBar::OnGetRect(WPARAM wParam, LPARAM lParam)
{
    auto* out = reinterpret_cast<RECT*>(lParam);
    if (!out || wParam >= m_bands.size()) return FALSE;
    *out = m_bands[wParam].rect;
    return TRUE;
}

// The tallest band that takes room sets the row: children of 22 and 26 pixels give 26 + 2 * 2 =
// 30. With no such band the result is 0.
int CReBar::RowHeight() const
{
    int height = -1;
    for (const Band& band : m_bands) {
        if (TakesRoom(band.info)) height = std::max(height, static_cast<int>(band.info.cyMinChild) + 2 * kBandPadding);
    }
    return std::max(height, 0);
}

// Adds the border to the row, so 30 becomes 32 with CBRS_BORDER_BOTTOM. When all bands are hidden
// the border goes as well, and the bar shrinks to 0.
int CReBar::BarHeight() const
{
    const bool any = std::any_of(m_bands.begin(), m_bands.end(), [](const Band& b) { return TakesRoom(b.info); });
    if (!any) return 0;
    return RowHeight() + ((m_dwStyle & CBRS_BORDER_BOTTOM) ? kBottomBorder : 0);
}

// One row from the left; each band as wide as it asks (cx, at least its child's smallest width),
// the last one to the right edge.
void CReBar::LayoutBands()
{
    if (!m_hWnd) return;
    RECT client{};
    GetClientRect(&client);
    const int row = RowHeight();
    int x = 0;
    // Finds the last band that takes room, which need not be the last in the vector; a hidden band
    // at the end must not swallow the leftover width. The start value matches no index.
    size_t last = m_bands.size();
    for (size_t i = 0; i < m_bands.size(); ++i) {
        if (TakesRoom(m_bands[i].info)) last = i;
    }
    for (size_t i = 0; i < m_bands.size(); ++i) {
        Band& band = m_bands[i];
        if (!TakesRoom(band.info)) {
            band.rect = RECT{};
            // Only a band hidden by its style hides its child here; in the other case the child is
            // hidden already.
            if (band.info.hwndChild && !Shown(band.info)) ::ShowWindow(band.info.hwndChild, SW_HIDE);
            continue;
        }
        const int gripper = HasGripper(band.info) ? kGripperWidth : 0;
        const int wanted = gripper + static_cast<int>(std::max(band.info.cx, band.info.cxMinChild));
        // Example with a client 500 wide: a band with a gripper and width 120 wants 128 and covers
        // 0 to 128, its child starting at 8. A last band wanting 108 would end at 236 and is
        // widened to 500. In a client narrower than that, it keeps its 108 and is clipped.
        const int right = i == last ? std::max<int>(x + wanted, client.right) : x + wanted;
        band.rect = RECT{x, 0, right, row};
        if (HWND child = band.info.hwndChild) {
            ::SetWindowPos(child, nullptr, x + gripper, kBandPadding, right - x - gripper,
                           static_cast<int>(band.info.cyMinChild), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        x = right;
    }
    Invalidate();
}

void CReBar::HeightMayHaveChanged(int before)
{
    // Without RBS_AUTOSIZE the owner has to call the frame's RecalcLayout itself. The comparison
    // spares the frame a layout when, say, a second band of equal height arrives.
    if (!(GetStyle() & RBS_AUTOSIZE) || BarHeight() == before) return;
    if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)))) frame->RecalcLayout();
}

// The whole row along the frame's side, as high as the bands.
CSize CReBar::CalcFixedLayout(BOOL, BOOL horizontal)
{
    // 32767 stands for the full length of the side; the stretch argument makes no difference.
    return horizontal ? CSize(32767, BarHeight()) : CSize(BarHeight(), 32767);
}

// The last band reaches to the client's right edge, so a new width moves it.
void CReBar::OnSize(UINT, int, int)
{
    LayoutBands();
}

// Claims the erase as done, as OnPaint fills the whole client area; erasing first would flicker.
BOOL CReBar::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CReBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    // Sent between fill and grippers, so the parent can paint over the plain background without
    // covering the grippers and the border.
    platform::gui::SendPrePaint(m_hWnd, ::GetParent(m_hWnd), dc);
    for (const Band& band : m_bands) {
        if (!TakesRoom(band.info) || !HasGripper(band.info)) continue;
        // A strip 3 pixels wide inside the 8 kept for it: for a band at 128 it spans 130 to 133,
        // and the child begins at 136.
        RECT grip{band.rect.left + 2, band.rect.top + kBandPadding, band.rect.left + 5, band.rect.bottom - kBandPadding};
        ::DrawEdge(dc, &grip, BDR_RAISEDINNER, BF_RECT);
    }
    if ((m_dwStyle & CBRS_BORDER_BOTTOM) && !m_bands.empty()) {
        RECT edge{client.left, client.bottom - kBottomBorder, client.right, client.bottom};
        ::DrawEdge(dc, &edge, EDGE_ETCHED, BF_TOP);
    }
    ::EndPaint(m_hWnd, &ps);
}
