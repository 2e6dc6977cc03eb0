/*
 * Runs one download on a worker thread and turns its result into the command that closes the
 * dialog. OnInitDialog posts the start command, OnStart launches Download on the worker, and
 * Download posts IDOK or IDCANCEL back to the window. Both threads share the atomics m_running and
 * m_cancel, and m_reportLock guards m_reportTo, the window handle the worker posts to. OnDestroy
 * cuts that link before the window goes, and the destructor joins the thread.
 */
#include "ui/dialogs/CUniDownloadDlg.h"

#include <system_error>

#include "data/update/InstallerDownloadDialog.h"
#include "data/update/OnlineUpdate.h"
#include "data/update/SilentUpdateSeam.h"
#include "data/update/UpdateHttp.h"
#include "foundation/settings/Branding.h"
#include "platform/Clock.h"
#include "platform/gui/WindowSystem.h"

BEGIN_MESSAGE_MAP(CUniDownloadDlg, CNewDialog)
    ON_COMMAND(CUniDownloadDlg::kStartId, &CUniDownloadDlg::OnStart)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CUniDownloadDlg::CUniDownloadDlg(CWnd* parent) : CNewDialog(kTemplateId, parent), m_server(GetMakerHost()) {}

CUniDownloadDlg::~CUniDownloadDlg()
{
    if (m_hWnd) DestroyWindow();  // a window still up waits here, with this class's OnDestroy
    m_cancel = 1;
    JoinWorker();
}

BOOL CUniDownloadDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    CString title;
    GetDlgItemText(kTitleId, title);
    title.Replace("<big>", "<h1>");
    title.Replace("</big>", "</h1>");
    SetDlgItemText(kTitleId, ApplyBranding(title));
    // Posted, not called, so the download starts from the message loop after this initialisation
    // has returned.
    PostMessage(WM_COMMAND, kStartId, 0);
    return TRUE;
}

void CUniDownloadDlg::OnStart()
{
    if (m_running) return;
    JoinWorker();  // a worker of an earlier start has reported already
    m_cancel = 0;
    // Set before the thread exists: a worker that ends at once would otherwise have its 0
    // overwritten and the dialog would look busy for good.
    m_running = 1;
    {
        std::lock_guard lock(m_reportLock);
        m_reportTo = m_hWnd;
    }
    HWND bar = ::GetDlgItem(m_hWnd, kProgressId);
    try {
        // The thread gets its own copies of the strings and the range, so it does not read those
        // members while it runs.
        m_worker = std::thread(&CUniDownloadDlg::Download, this, m_server, m_path, m_target, bar, m_range);
    } catch (const std::system_error&) {
        m_running = 0;
        EndDialog(IDCANCEL);
    }
}

void CUniDownloadDlg::Download(CString server, CString path, CString target, HWND bar, int range)
{
    // The bar belongs to the UI thread: sends wait there, and return 0 once it is gone.
    const DownloadProgress progress{
        [bar](int maximum) { ::SendMessage(bar, PBM_SETRANGE32, 0, maximum); },
        [bar](int position) { ::SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0); },
    };
    const bool complete = DownloadToFile(server, path, target, &progress, range, m_cancel);
    std::lock_guard lock(m_reportLock);
    // Cleared before the post: OnCancel closes the dialog on IDCANCEL when m_running is 0, but
    // would take it as a new request to stop while it is 1.
    m_running = 0;
    if (m_reportTo) ::PostMessage(m_reportTo, WM_COMMAND, complete ? IDOK : IDCANCEL, 0);
}

void CUniDownloadDlg::OnCancel()
{
    if (!m_running) {
        CNewDialog::OnCancel();
        return;
    }
    m_cancel = 1;
    if (CWnd* button = GetDlgItem(IDCANCEL)) button->EnableWindow(FALSE);
}

void CUniDownloadDlg::OnDestroy()
{
    if (m_running) {
        m_cancel = 1;
        const ULONGLONG start = GetTickCount64();
        for (;;) {
            platform::gui::DispatchSentMessages();  // the worker may wait in a send to the bar
            // The wait is bounded: with exact sleeps of 300 ms, the look at 4200 ms is the first
            // past the 4000 ms limit and gives up.
            if (!m_running || GetTickCount64() - start >= kDestroyWaitMs) break;
            Sleep(kDestroyLookMs);
        }
    }
    {
        // Once this block is left, a worker that is still running finds no window and posts
        // nothing.
        std::lock_guard lock(m_reportLock);
        m_reportTo = nullptr;
    }
    CNewDialog::OnDestroy();
}

void CUniDownloadDlg::JoinWorker()
{
    if (m_worker.joinable()) m_worker.join();
}

void InstallOnlineUpdate()
{
    SetSilentUpdateFunction(&SilentInternetUpdate);
    SetInstallerDownloadDialog([](const InstallerDownload& download, CWnd* parent) {
        CUniDownloadDlg dialog(parent);
        dialog.m_path = download.path;
        dialog.m_target = download.target;
        dialog.m_range = download.range;
        return dialog.DoModal() == IDOK;
    });
}
