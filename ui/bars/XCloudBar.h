#pragma once
// XCloudBar: the thin bar at the bottom of the touch-style main frame that is to show while the
// cloud store works offline, a dialog bar from template 24716 (id 24716, CBRS_ALIGN_BOTTOM) that
// the frame creates and hides at once. Its reconnect worker is described by a record of two
// flags; the record is shared, so that a worker that outlives its stop's bound still reads a live
// record after the bar is gone. Nothing starts the worker yet (the cloud store is never in use),
// so the bar stays hidden. UI thread.
#include <atomic>
#include <memory>

#include "platform/gui/dialogs/CDialogBar.h"

class XCloudBar : public CDialogBar {
public:
    static constexpr UINT kTemplateId = 24716;
    static constexpr UINT kBarId = 24716;

    // The reconnect worker's flags: stop is set by its owner, running cleared by the worker when it ends.
    struct Worker {
        std::atomic<bool> stop{false};
        std::atomic<bool> running{false};
    };

    XCloudBar();

    // The record; a worker keeps its own reference while it runs.
    const std::shared_ptr<Worker>& GetWorker() const { return m_worker; }
    bool IsWorkerRunning() const { return m_worker->running.load(); }

    COLORREF m_background = RGB(200, 70, 70);  // red while the store cannot be reached
    BOOL m_reachable = FALSE;

private:
    std::shared_ptr<Worker> m_worker;
};
