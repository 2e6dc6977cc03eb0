#include "ui/bars/XCloudBar.h"

#include <system_error>
#include <thread>

#include "data/cloud/CloudTableService.h"
#include "data/cloud/DriveClient.h"
#include "foundation/translation/Translation.h"
#include "platform/Clock.h"
#include "platform/gui/frames/CFrameWnd.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/app/WorkerStop.h"
#include "ui/controls/CNewButtonCtrl2.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// One attempt on a quiet copy of the process-wide client: the health check with its token, or a
// login first when it has none. The copy is the worker's own, so no box shows and nothing of the
// process-wide client changes.
bool DriveAnswers()
{
    DriveClient probe;
    probe.CopyFrom(GetDriveClient());
    probe.SetOffline(false);
    probe.SetQuiet(true);
    if (!probe.HasToken() && !probe.Login()) return false;
    return probe.CheckHealth();
}

} // namespace

BEGIN_MESSAGE_MAP(XCloudBar, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &XCloudBar::OnInitDialog)
    ON_COMMAND(XCloudBar::kConnectId, &XCloudBar::OnConnect)
    ON_COMMAND(XCloudBar::kReachableCommand, &XCloudBar::OnReachable)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

XCloudBar::XCloudBar() : m_worker(std::make_shared<Worker>()) {}

XCloudBar::~XCloudBar()
{
    StopReconnectWorker();
}

LRESULT XCloudBar::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = HandleInitDialog(wParam, lParam);
    // The markup control subclasses with the mouse hook (HookButton).
    if (m_text.SubclassDlgItem(kTextId, this)) {
        m_text.m_vCenter = TRUE;
        m_text.m_background = m_background;
        m_text.m_textColor = kWhite;
    }
    auto button = std::make_unique<CNewButtonCtrl2>();
    button->m_fillColor = kReachableColor;
    button->m_frameColor = kReachableColor;
    button->m_textColor = kWhite;
    button->m_hotTextColor = kWhite;
    button->m_selfDelete = TRUE;  // freed with its window
    if (button->SubclassDlgItem(kConnectId, this)) button.release();
    return result;
}

void XCloudBar::StartWorker()
{
    m_worker->reachable = false;
    if (m_worker->running) return;
    m_worker->stop = false;
    m_worker->running = true;
    try {
        std::thread(&XCloudBar::ReconnectWorker, m_worker, m_hWnd).detach();
    } catch (const std::system_error&) {
        m_worker->running = false;
    }
}

int XCloudBar::ReconnectWorker(std::shared_ptr<Worker> worker, HWND bar)
{
    // 64-bit ticks: the due time survives the wrap of the 32-bit count after 49.7 days.
    ULONGLONG due = GetTickCount64();
    while (!worker->stop && !worker->reachable) {
        if (GetTickCount64() <= due) {
            Sleep(kLookMs);
            continue;
        }
        if (DriveAnswers()) {
            worker->reachable = true;
            ::PostMessage(bar, WM_COMMAND, kReachableCommand, 0);
            break;
        }
        due = GetTickCount64() + kAttemptEveryMs;
    }
    const int reachable = worker->reachable ? 1 : 0;
    worker->running = false;  // the last touch of the record but the reference's release
    return reachable;
}

void XCloudBar::UpdateState()
{
    const bool reachable = IsReachable();
    const COLORREF colour = reachable ? kReachableColor : kOfflineColor;
    if (colour != m_background) {
        m_background = colour;
        m_text.m_background = colour;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    CString text;
    LoadText(text, reachable ? kReachableText : kOfflineText);
    SetDlgItemText(kTextId, "<h1>" + text);
    if (CWnd* button = GetDlgItem(kConnectId)) button->ShowWindow(reachable ? SW_SHOW : SW_HIDE);
}

void XCloudBar::ShowOffline()
{
    if (!m_hWnd) return;
    ShowWindow(SW_SHOW);
    StartWorker();
    UpdateState();
    RelayoutFrame();
}

void XCloudBar::OnReachable()
{
    UpdateState();
}

bool XCloudBar::ConnectTables()
{
    // Started offline once more, the tables are open but the bar (shown again by the loop) stays.
    return GetCloudTableService().ConnectTables() && !GetDriveClient().IsOffline();
}

void XCloudBar::OnConnect()
{
    if (!ConnectTables() || !m_hWnd) return;
    ShowWindow(SW_HIDE);
    RelayoutFrame();
}

void XCloudBar::RelayoutFrame()
{
    auto* frame = dynamic_cast<CFrameWnd*>(GetParent());
    if (!frame) return;
    frame->RecalcLayout(FALSE);
    frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

BOOL XCloudBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const int saved = dc->SaveDC();
    dc->FillSolidRect(&client, m_background);
    dc->RestoreDC(saved);
    return TRUE;
}

void XCloudBar::OnSize(UINT type, int cx, int cy)
{
    CDialogBar::OnSize(type, cx, cy);
    InvalidateRect(nullptr, TRUE);
    UpdateWindow();
}

void XCloudBar::OnDestroy()
{
    StopReconnectWorker();
    CDialogBar::OnDestroy();
}

void XCloudBar::StopReconnectWorker()
{
    // A worker that overran one stop (its flag still set) is not waited for again: the bar's
    // window and then the bar itself go, and each wait would hold the frame's end for 5000 ms.
    if (m_worker->running && !m_worker->stop) StopWorker(m_worker->stop, m_worker->running, kStopBoundMs);
}
