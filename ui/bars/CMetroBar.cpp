/*
 * Sizes, places and paints the bar around its two strips. OnInitDialog takes the bar's height from
 * the command strip, attaches both strips and fills the window buttons; OnSize keeps the strips in
 * place, and OnEraseBkgnd paints what the command strip leaves free. Layout and painting read the
 * same top-line option, so the room kept for the line and the line itself must change together.
 */
#include "ui/bars/CMetroBar.h"

#include "foundation/gui/BitmapLayout.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kOptionBottomLine = 8;
constexpr unsigned kOptionGradient = 9;
constexpr unsigned kOptionTopLine = 12;
constexpr unsigned kLineColorEntry = 2;
constexpr int kWindowStripRightGap = 10;
constexpr UINT kMinimise = 53327, kRestore = 53325, kExit = 53329;

} // namespace

BEGIN_MESSAGE_MAP(CMetroBar, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &CMetroBar::OnInitDialog)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

int CMetroBar::TopLine()
{
    return GetUniOption(kOptionTopLine) ? 1 : 0;
}

LRESULT CMetroBar::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = HandleInitDialog(wParam, lParam);
    const int t = TopLine();
    // With a preferred height of 40 and a top line, h is 41 and the bar 43 high; without the line
    // they are 40 and 41. OnSize takes the lines off again and gives the strip its 40 in both
    // cases.
    const int h = m_commands.GetPreferredSize().cy + t;
    CRect parentClient;
    if (CWnd* parent = GetParent()) parent->GetClientRect(&parentClient);
    SetWindowPos(nullptr, 0, 0, parentClient.Width(), h + t + 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // These sizes must be set before the strip is attached, since attaching fixes the size of its
    // images from them.
    m_windowButtons.m_imageWidth = m_windowButtons.m_imageHeight = 16;
    m_windowButtons.m_hPadding = 2;
    m_windowButtons.m_outerMargin = 1;
    m_windowButtons.m_innerVPadding = 1;
    // The 18 is the image's 16 plus the inner padding of 1 above and below. With h at 40 the
    // padding is 11, and 16 + 2 * (11 + 1) gives 40 again, as long as the text is no higher than
    // the image.
    m_windowButtons.m_vPadding = (h - 18) / 2;
    if (m_windowButtons.AttachDlgItem(kWindowStripId, this)) {
        CUIntArray commands, flags, noLabels;
        for (UINT command : {kMinimise, kRestore, kExit}) {
            commands.Add(command);
            flags.Add(0);
            noLabels.Add(1);
        }
        m_windowButtons.SetItems(commands, flags, noLabels);
        // The width comes from the layout that SetItems has just run, so it cannot be asked for
        // earlier.
        const CSize size = m_windowButtons.GetPreferredSize();
        CRect client;
        GetClientRect(&client);
        m_windowButtons.SetWindowPos(nullptr, client.right - size.cx - kWindowStripRightGap, 0, size.cx, size.cy,
                                     SWP_NOZORDER | SWP_NOACTIVATE);
        m_windowButtons.ShowWindow(SW_HIDE);
    }

    if (m_commands.AttachDlgItem(CMetroBarCtrl::kCommandStripId, this)) {
        CRect client;
        GetClientRect(&client);
        m_commands.SetWindowPos(nullptr, 0, t, client.Width(), h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return result;
}

void CMetroBar::OnSize(UINT type, int cx, int cy)
{
    CDialogBar::OnSize(type, cx, cy);
    const int t = TopLine();
    // OnInitDialog resizes the bar before it attaches the strips, so this handler can run while
    // neither has a window.
    if (m_commands.m_hWnd) m_commands.SetWindowPos(nullptr, 0, t, cx, cy - t - 1 - t, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_windowButtons.m_hWnd) {
        CRect strip;
        m_windowButtons.GetWindowRect(&strip);
        m_windowButtons.SetWindowPos(nullptr, cx - strip.Width() - kWindowStripRightGap, 0, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

BOOL CMetroBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // The command strip paints its own background; leaving its area out avoids painting it twice.
    // Restoring the DC also removes that clipping for whoever uses the DC next.
    const int saved = dc->SaveDC();
    if (m_commands.m_hWnd) {
        CRect strip;
        m_commands.GetWindowRect(&strip);
        ScreenToClient(&strip);
        dc->ExcludeClipRect(&strip);
    }
    const COLORREF background = m_commands.GetColors().background;
    if (GetUniOption(kOptionGradient))
        GradientFillRect(dc, LightenByTenth(background), background, client.left, client.top, client.right,
                         client.bottom);
    else
        dc->FillSolidRect(&client, background);
    const COLORREF line = GetUniColor(kLineColorEntry);
    if (GetUniOption(kOptionBottomLine)) dc->FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, line);
    if (GetUniOption(kOptionTopLine)) dc->FillSolidRect(client.left, client.top, client.Width(), 1, line);
    dc->RestoreDC(saved);
    return TRUE;
}

void CMetroBar::OnDestroy()
{
    if (m_commands.m_hWnd) m_commands.DestroyWindow();
    if (m_windowButtons.m_hWnd) m_windowButtons.DestroyWindow();
    CDialogBar::OnDestroy();
}

// The flag goes unused: the strips ask with FALSE, so a command without a handler is not disabled
// for that reason.
void CMetroBar::OnUpdateCmdUI(CCmdTarget* target, BOOL)
{
    m_commands.UpdateCmdUI(target);
    m_windowButtons.UpdateCmdUI(target);
}
