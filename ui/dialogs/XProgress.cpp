/*
 * Runs an operation on its own thread while a modal dialog stays responsive. Run stores the
 * operation and opens the dialog, OnInitDialog starts Work, and Work stores the result and posts
 * the command on which OnEnd closes the dialog. Flags, result and window handles cross between the
 * threads as atomics. Wherever the user-interface thread waits for the worker it keeps handling
 * sent messages, because the worker's reports block until the window answers.
 */
#include "ui/dialogs/XProgress.h"

#include <system_error>

#include "data/cloud/CloudProgressRunner.h"
#include "platform/Clock.h"
#include "platform/gui/WinControls.h"
#include "platform/gui/WindowSystem.h"
#include "platform/gui/window/CWinApp.h"

BEGIN_MESSAGE_MAP(XProgress, CNewDialog)
    ON_COMMAND(XProgress::kEndCommand, &XProgress::OnEnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

XProgress::XProgress(CWnd* parent) : CNewDialog(kTemplateId, parent) {}

XProgress::~XProgress()
{
    if (m_hWnd) DestroyWindow();  // a window still up waits here, with this class's OnDestroy
    m_cancel = true;
    WaitForWorker();
}

int XProgress::Run(CloudProgressOperation operation, void* argument, const CString& title)
{
    m_operation = operation;
    m_argument = argument;
    m_title = title;
    m_showCancel = true;
    const int result = static_cast<int>(DoModal());
    // A worker that outlived the window's bounded wait still writes this object's fields.
    WaitForWorker();
    return result;
}

BOOL XProgress::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (!m_title.IsEmpty()) SetDlgItemText(kTitleId, "<h1>" + m_title);
    if (!m_text.IsEmpty()) SetDlgItemText(kTextId, m_text);
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->ShowWindow(m_showCancel ? SW_SHOW : SW_HIDE);
    m_textWindow = ::GetDlgItem(m_hWnd, kTextId);
    m_barWindow = ::GetDlgItem(m_hWnd, kBarId);
    m_window = m_hWnd;
    // Set before the thread exists: set afterwards, it could overwrite the false of an operation
    // that returned at once, and WaitForWorker would never finish.
    m_running = true;
    try {
        m_worker = std::thread(&XProgress::Work, this);
        m_workerStarted = true;
    } catch (const std::system_error&) {
        // No worker will clear the flag; left true, it would make OnDestroy wait its full 5000 ms.
        m_running = false;
        EndDialog(0);
    }
    return TRUE;
}

void XProgress::Work()
{
    // The result is stored before m_running turns false and the end is posted last, so OnEnd reads
    // the final value.
    m_result = m_operation ? m_operation(m_argument, this) : 0;
    m_running = false;
    m_cancel = false;
    if (const HWND window = m_window.load()) ::PostMessage(window, WM_COMMAND, kEndCommand, 0);
}

void XProgress::OnEnd()
{
    EndDialog(m_result.load());
}

void XProgress::OnCancel()
{
    if (!m_workerStarted) {
        CNewDialog::OnCancel();
        return;
    }
    // Once the operation ran, its result ends the dialog: a Cancel between its return and the
    // posted end would otherwise report a finished operation as cancelled.
    if (!m_running) return;
    m_cancel = true;
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
}

void XProgress::OnDestroy()
{
    // The wait comes before the handles are cleared, so reports made meanwhile still reach the
    // controls. Afterwards SetText only fills m_text, and SetRange and SetPos do nothing.
    if (m_running) StopWorker(kDestroyWaitMs);
    m_window = nullptr;
    m_textWindow = nullptr;
    m_barWindow = nullptr;
    CNewDialog::OnDestroy();
}

void XProgress::StopWorker(DWORD ms)
{
    if (!m_running) return;
    m_cancel = true;
    if (ms == 0) return;
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        platform::gui::DispatchSentMessages();  // the worker may wait in a send to the window
        if (!m_running || GetTickCount64() - start >= ms) break;
        Sleep(kStopLookMs);
    }
    if (!m_running) m_cancel = false;
}

void XProgress::WaitForWorker()
{
    if (!m_worker.joinable()) return;
    // A plain join would deadlock with a worker blocked in a send to this thread. Once m_running
    // is false, only the last lines of Work remain for the join.
    while (m_running) {
        platform::gui::DispatchSentMessages();
        Sleep(kStopLookMs);
    }
    m_worker.join();
}

void XProgress::SetText(const CString& text)
{
    if (const HWND control = m_textWindow.load())
        ::SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
    else
        m_text = text;
}

void XProgress::SetRange(int maximum)
{
    const HWND bar = m_barWindow.load();
    if (!bar) return;
    ::SendMessage(bar, PBM_SETRANGE32, 0, maximum);
    ::SendMessage(bar, PBM_SETPOS, 0, 0);
}

void XProgress::SetPos(int position)
{
    if (const HWND bar = m_barWindow.load()) ::SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void InstallProgressDialog()
{
    SetCloudProgressRunner([](CloudProgressOperation operation, void* argument, const CString& title) {
        XProgress dialog(AfxGetMainWnd());
        return dialog.Run(operation, argument, title);
    });
}
