/*
 * Switches the main window between the terminal page and the options page, and turns messages into
 * calls on the page, the card routing and the status bar. Commands reach ShowPage, which sets the
 * caption and leaves history and display to the base; the base comes back through CreatePage for
 * the page object. The status bar is made hidden in OnCreate, shown through MainFrameOfflineNotice
 * and hidden again by OnApiReconnected.
 */
#include "terminal/pages/CMainFrame.h"

#include "devices/live/AppCheckIn.h"
#include "devices/webapi/ApiPingThread.h"
#include "platform/Messages.h"
#include "terminal/pages/CardIdRouting.h"
#include "terminal/pages/OptionDlg.h"
#include "terminal/pages/ReconnectCommand.h"
#include "terminal/pages/VekDlg.h"
#include "ui/app/CMainChildDlg.h"
#include "ui/app/CMainChildFrame.h"

namespace {

// Posted to the frame by the offline notice from another thread.
constexpr UINT WM_SHOW_OFFLINE_BAR = WM_APP + 29;

} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CNewFrame)
    ON_WM_CREATE()
    ON_COMMAND(CMainFrame::kTerminalCommand, &CMainFrame::OnTerminal)
    ON_COMMAND(CMainFrame::kOptionsCommand, &CMainFrame::OnOptions)
    ON_COMMAND(kApiReconnectedCommand, &CMainFrame::OnApiReconnected)
    ON_MESSAGE(WM_CARD_ID, &CMainFrame::OnCardId)
    ON_MESSAGE(WM_LIVE_DATA, &CMainFrame::OnLiveData)
    ON_MESSAGE(WM_SHOW_OFFLINE_BAR, &CMainFrame::OnShowOfflineBar)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() { m_dialogBarEnabled = false; }

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CNewFrame::OnCreate(cs) == -1)
        return -1;
    // A bar that cannot be created does not stop the frame. Its handle then stays null, which is
    // why the later users of the bar test m_hWnd first.
    if (m_statusDlgBar.Create(this, StatusDlgBar::kTemplateId, CBRS_ALIGN_BOTTOM, kStatusBarId))
        m_statusDlgBar.ShowWindow(SW_HIDE);
    return 0;
}

bool CMainFrame::ShowPage(int pageId, bool fromBack)
{
    // The framework's own pages (100 and 101) are not this program's: the base is
    // asked for a page nobody knows, so it keeps the history entry and refuses.
    if (pageId != kTerminalPage && pageId != kOptionsPage)
        return CNewFrame::ShowPage(kNoPage, fromBack);
    // Done before the base makes the page, so that the frame already has its new style by then.
    SetCaption(pageId == kOptionsPage);
    // The base keeps the history, makes the page through CreatePage and shows it.
    return CNewFrame::ShowPage(pageId, fromBack);
}

bool CMainFrame::ShowsPage(int pageId) const
{
    // The page id alone is not enough: the child frame must exist and hold a page too.
    const CMainChildFrame* child = GetChildFrame();
    return GetCurrentPageId() == pageId && child && child->GetPage();
}

CMainChildDlg* CMainFrame::CreatePage(int pageId)
{
    // MakeTerminalPage is virtual; the test here keeps an override from being asked for an id
    // other than the two known ones.
    return pageId == kTerminalPage || pageId == kOptionsPage ? MakeTerminalPage(pageId) : nullptr;
}

CMainChildDlg* CMainFrame::MakeTerminalPage(int pageId)
{
    if (pageId == kTerminalPage) return new VekDlg;
    if (pageId == kOptionsPage) return new OptionDlg;
    return nullptr;
}

void CMainFrame::SetCaption(bool caption)
{
    const DWORD style = GetStyle();
    // Changes the caption bit alone and keeps the other style bits. If the bit is already as
    // wanted, the frame is not recalculated.
    const DWORD wanted = caption ? style | WS_CAPTION : style & ~DWORD(WS_CAPTION);
    if (wanted == style)
        return;
    ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(wanted));
    // A new style takes effect on the window border only after SWP_FRAMECHANGED; position, size
    // and z-order stay as they are.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CMainFrame::OnTerminal() { ShowPage(kTerminalPage, false); }

void CMainFrame::OnOptions() { ShowPage(kOptionsPage, false); }

LRESULT CMainFrame::OnCardId(WPARAM wParam, LPARAM lParam)
{
    CMainChildFrame* child = GetChildFrame();
    // Without a child frame or page a null handle goes on, and PassCardId then skips the page.
    CMainChildDlg* page = child ? child->GetPage() : nullptr;
    return PassCardId(m_hWnd, page ? page->m_hWnd : nullptr, wParam, lParam);
}

LRESULT CMainFrame::OnLiveData(WPARAM wParam, LPARAM lParam) { return HandleLiveData(wParam, lParam); }

void CMainFrame::OnApiReconnected()
{
    if (!HandleApiReconnected())
        return;  // the login failed: the bar stays
    if (m_statusDlgBar.m_hWnd && m_statusDlgBar.IsWindowVisible()) {
        m_statusDlgBar.ShowWindow(SW_HIDE);
        RecalcLayout();
    }
}

void CMainFrame::ShowOfflineBar()
{
    // Repeated notices end here, so that the layout runs once per appearance of the bar.
    if (!m_statusDlgBar.m_hWnd || m_statusDlgBar.IsWindowVisible())
        return;
    // SW_SHOWNA shows the bar without activating it, so an open dialog stays the active window.
    m_statusDlgBar.ShowWindow(SW_SHOWNA);
    RecalcLayout();
}

LRESULT CMainFrame::OnShowOfflineBar(WPARAM, LPARAM)
{
    ShowOfflineBar();
    return 0;
}

void MainFrameOfflineNotice::Show()
{
    // Read once, so that the test and the send use the same handle even if Attach runs in between.
    // Before Attach it is null and the notice does nothing.
    const HWND frame = m_window.load();
    if (!frame)
        return;
    // On the frame's own thread the bar is up when Show returns. Another thread must not wait for
    // the UI thread, hence the post.
    if (::GetWindowThreadId(frame) == ::GetCurrentThreadId())
        ::SendMessage(frame, WM_SHOW_OFFLINE_BAR, 0, 0);
    else
        ::PostMessage(frame, WM_SHOW_OFFLINE_BAR, 0, 0);
}
