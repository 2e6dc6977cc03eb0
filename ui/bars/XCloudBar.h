#pragma once
// XCloudBar: the thin bar at the bottom of the touch-style main frame that shows while the cloud
// store works offline, a dialog bar from template 24716 (id 24716, CBRS_ALIGN_BOTTOM) that the
// frame creates and hides at once. Shown (ShowOffline, through the frame when the cloud drive
// client goes offline) it says so on red and its reconnect worker asks the cloud drive, about half
// a second after its start and then every 30 s, whether it answers again; once it does, the bar
// turns green, asks "Jetzt verbinden?" and shows its "Verbinden" button (2), which runs the cloud
// table service's connect and hides the bar when that succeeds.
//
// Threads: the bar belongs to the user-interface thread. The worker (ReconnectWorker, a detached
// thread) works on a quiet copy of the process-wide drive client, never on that client itself,
// and talks to the bar only through the shared record (its reachable flag) and the WM_COMMAND 3
// it posts. The record is shared, so that a worker that outlives its stop's bound (5000 ms, at
// the bar's end) still reads a live record after the bar is gone; it then ends at its next look
// at the stop flag, at most 500 ms of sleep later, or when its request returns.
#include <atomic>
#include <memory>

#include "platform/gui/dialogs/CDialogBar.h"
#include "ui/text/CHtmlTextCtrl.h"

class XCloudBar : public CDialogBar {
public:
    static constexpr UINT kTemplateId = 24716;
    static constexpr UINT kBarId = 24716;
    static constexpr UINT kTextId = 49239;
    static constexpr UINT kConnectId = 2;
    static constexpr UINT kReachableCommand = 3;  // the worker's, on the hidden button's id
    static constexpr UINT kOfflineText = 29260;
    static constexpr UINT kReachableText = 29261;
    static constexpr COLORREF kOfflineColor = RGB(200, 70, 70);
    static constexpr COLORREF kReachableColor = RGB(120, 175, 60);
    static constexpr DWORD kLookMs = 500;             // the worker's sleep between two looks at its flags
    static constexpr DWORD kAttemptEveryMs = 30000;
    static constexpr DWORD kStopBoundMs = 5000;

    // The reconnect worker's flags: stop is set by its owner, running cleared by the worker when
    // it ends, reachable set by the worker when the drive answered.
    struct Worker {
        std::atomic<bool> stop{false};
        std::atomic<bool> running{false};
        std::atomic<bool> reachable{false};
    };

    XCloudBar();
    // Stops a running worker (at most 5000 ms).
    ~XCloudBar() override;

    // reachable = 0 (also while a worker runs); starts the worker when none runs. A thread that
    // cannot start leaves running 0.
    void StartWorker();
    // Green with 29261 and the button when reachable, else red with 29260 and no button; the
    // whole bar redrawn when the colour changed.
    void UpdateState();
    // Shown, the worker started, the look brought up to date, then the frame laid out again.
    // Nothing without a window.
    void ShowOffline();

    // The worker's routine: attempts until the drive answers or stop is set; posts
    // WM_COMMAND 3 to bar on success. The result is the reachable flag.
    static int ReconnectWorker(std::shared_ptr<Worker> worker, HWND bar);

    // The record; a worker keeps its own reference while it runs.
    const std::shared_ptr<Worker>& GetWorker() const { return m_worker; }
    bool IsWorkerRunning() const { return m_worker->running.load(); }
    bool IsReachable() const { return m_worker->reachable.load(); }
    CHtmlTextCtrl& GetTextCtrl() { return m_text; }

    COLORREF m_background = kOfflineColor;

protected:
    // The cloud table service's connect loop; true when the store went online (not when it
    // started offline).
    virtual bool ConnectTables();

    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    void OnReachable();
    void OnConnect();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void StopReconnectWorker();
    // The frame laid out again and its frame redrawn after the bar was shown or hidden.
    void RelayoutFrame();

    CHtmlTextCtrl m_text;
    std::shared_ptr<Worker> m_worker;
};
