#pragma once
// The terminal's main window on the framework frame: two pages (0 the options page, 1 the
// terminal page), the terminal page without a caption and the options page with one, every card
// or app id passed to the active window and the page, and the status bar that says the member
// service cannot be reached, shown by the cloud-offline notice and hidden when the web API
// answers again (command 32806). The terminal has no dialog bar. UI thread only; other threads
// post WM_CARD_ID, WM_LIVE_DATA and command 32806, and reach the notice through ShowCloudOffline.
#include <atomic>

#include "devices/webapi/CloudOffline.h"
#include "terminal/pages/StatusDlgBar.h"
#include "ui/app/CNewFrame.h"

class CMainFrame : public CNewFrame {
public:
    static constexpr int kOptionsPage = 0;
    static constexpr int kTerminalPage = 1;
    static constexpr int kNoPage = -1;  // an id no frame knows
    static constexpr UINT kFrameResource = 128;
    static constexpr UINT kStatusBarId = 32802;
    static constexpr UINT kTerminalCommand = 32774;
    static constexpr UINT kOptionsCommand = 32778;

    CMainFrame();
    ~CMainFrame() override;

    // Pages 0 and 1 only: the caption goes for the terminal page and comes back for the options
    // page, then the framework frame shows the page (history, child frame, title). False for any
    // other id (its history entry stays, as the base keeps it), and when the page cannot be made
    // or shown (the caption may have changed then).
    bool ShowPage(int pageId, bool fromBack) override;
    CMainChildDlg* CreatePage(int pageId) override;
    // True when the child frame shows that page now.
    bool ShowsPage(int pageId) const;

    StatusDlgBar& GetStatusDlgBar() { return m_statusDlgBar; }
    // Shows the bar when it is hidden and lays the frame out again.
    void ShowOfflineBar();

protected:
    // The page objects: the terminal page (VekDlg) and the options page (OptionDlg).
    virtual CMainChildDlg* MakeTerminalPage(int pageId);

    int OnCreate(LPCREATESTRUCT cs);
    void OnTerminal();
    void OnOptions();
    void OnApiReconnected();
    LRESULT OnCardId(WPARAM wParam, LPARAM lParam);
    LRESULT OnLiveData(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowOfflineBar(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetCaption(bool caption);

    StatusDlgBar m_statusDlgBar;
};

// The cloud-offline notice (ShowCloudOffline) of the main frame. It outlives the frame, because
// the threads that call it may still run when the frame is gone, and reaches the frame only by
// its window handle: on the frame's thread at once, from other threads by a posted message (a
// message to a frame that is gone is dropped). Attach on the UI thread before threads start.
class MainFrameOfflineNotice : public CloudOfflineNotice {
public:
    void Attach(HWND frame) { m_window = frame; }
    void Show() override;

private:
    std::atomic<HWND> m_window{nullptr};
};
