#pragma once
// The installer download dialog (template 24600). As soon as it is shown it downloads one file
// from a web host on a worker thread, moves its progress bar (49175, KiB of the range) while the
// bytes arrive, and ends by itself: IDOK when the file arrived whole, IDCANCEL when it did not.
// Cancel (the button or Esc) while the worker runs asks it to stop and disables the button; the
// dialog then stays until the worker has stopped and reported.
//
// UI thread, modal (DoModal). The worker reaches the dialog only through messages sent to the
// bar and the WM_COMMAND it posts at its end; the object waits for it when it goes, so it is
// never freed under a running worker.
#include <atomic>
#include <mutex>
#include <thread>

#include "ui/dialogs/CNewDialog.h"

class CUniDownloadDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 24600;
    static constexpr UINT kStartId = 49173;     // the hidden "Start" button, posted at the start
    static constexpr UINT kTitleId = 49170;     // markup title
    static constexpr UINT kStatusId = 49158;
    static constexpr UINT kProgressId = 49175;
    // How long the window's end waits for a running worker, and how often it looks.
    static constexpr DWORD kDestroyWaitMs = 4000;
    static constexpr DWORD kDestroyLookMs = 300;

    // The server is the maker's web host; the caller sets path, target and range.
    explicit CUniDownloadDlg(CWnd* parent = nullptr);
    ~CUniDownloadDlg() override;

    CString m_server;
    CString m_path;       // on the server
    CString m_target;     // full path of the file to write
    std::atomic<int> m_running{0};  // 1 while the worker runs
    std::atomic<int> m_cancel{0};   // set to 1 to make the worker stop
    int m_range = 0;      // end of the bar's range, in KiB

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void OnStart();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Download(CString server, CString path, CString target, HWND bar, int range);
    void JoinWorker();

    std::thread m_worker;
    std::mutex m_reportLock;
    HWND m_reportTo = nullptr;  // where the worker posts its end; cleared when the window goes
};

// Installs the online update for the framework's start-up: SilentInternetUpdate as the silent
// update the start-up runs (data/update/SilentUpdateSeam.h) and CUniDownloadDlg as its download
// dialog (data/update/InstallerDownloadDialog.h). UI thread, at the framework's start.
void InstallOnlineUpdate();
