#pragma once
// XProgress: runs one long operation of the caller on a worker thread under a small modal dialog
// (template 24715) with a title, a line of text, a progress bar and Cancel. The operation gets
// the dialog as its progress (data/cloud/CloudProgress.h), reports through it and polls its cancel
// flag; when it returns, the worker posts command 53353 and the dialog ends with its result.
//
//   XProgress progress(AfxGetMainWnd());
//   const int result = progress.Run(&Transfer, &job, "Übertragung");
//
// Threads: the object, Run, OnCancel and the window belong to the user-interface thread; the
// operation and the CloudProgress calls run on the worker, which reaches the window only through
// sent messages (text, range, position) and the posted end. Cancel only asks: the dialog stays,
// its button disabled, until the operation returns. The window's end waits for a running worker
// at most 5000 ms (StopWorker) while handling its sent messages; Run returns only once the worker
// has ended, however long that takes, so the object is never freed under it.
#include <atomic>
#include <thread>

#include "data/cloud/CloudProgress.h"
#include "ui/dialogs/CNewDialog.h"

class XProgress : public CNewDialog, public CloudProgress {
public:
    static constexpr UINT kTemplateId = 24715;
    static constexpr UINT kTextId = 49239;
    static constexpr UINT kBarId = 49175;
    static constexpr UINT kTitleId = 49170;
    static constexpr UINT kEndCommand = 53353;
    static constexpr DWORD kDestroyWaitMs = 5000;
    static constexpr DWORD kStopLookMs = 50;

    explicit XProgress(CWnd* parent = nullptr);
    ~XProgress() override;

    // Runs the operation under the dialog: the operation's result; 0 when the worker could not be
    // started (the operation never ran); IDCANCEL when the dialog was cancelled before the
    // operation ran. A text set before stays for the opening.
    int Run(CloudProgressOperation operation, void* argument, const CString& title);

    // CloudProgress, for the operation's thread.
    void SetText(const CString& text) override;
    void SetRange(int maximum) override;
    void SetPos(int position) override;
    bool IsCancelled() const override { return m_cancel.load(); }

    // Asks a running operation to stop and waits at most ms for it, looking every 50 ms and
    // handling the worker's sent messages meanwhile (0: only asks). When it ended, the cancel flag
    // is cleared again; when not, it stays set. UI thread.
    void StopWorker(DWORD ms);

    bool IsRunning() const { return m_running.load(); }
    const CString& GetText() const { return m_text; }

    BOOL OnInitDialog() override;
    void OnCancel() override;

    bool m_showCancel = true;

protected:
    void OnEnd();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Work();
    // Waits, handling sent messages, until the worker has ended, then joins it.
    void WaitForWorker();

    std::atomic<bool> m_running {false};
    std::atomic<bool> m_cancel {false};
    CloudProgressOperation m_operation = nullptr;
    void* m_argument = nullptr;
    std::atomic<int> m_result {0};
    CString m_title;
    CString m_text;  // the caller's before the opening; the worker's once the window is gone
    bool m_workerStarted = false;  // UI thread
    std::thread m_worker;
    // The window's controls for the worker: set before it starts, cleared when the window goes.
    std::atomic<HWND> m_window {nullptr};
    std::atomic<HWND> m_textWindow {nullptr};
    std::atomic<HWND> m_barWindow {nullptr};
};

// Makes XProgress the runner of data/cloud/CloudProgressRunner.h, over the main window. UI thread,
// at the framework's start.
void InstallProgressDialog();
