#pragma once
// The framework's main window: an MDI frame with one child frame (CMainChildFrame) that shows one
// page at a time. The frame makes the bars (status bar, hidden in the touch style; the rebar in
// the classic style; the dialog bar at the left while its option is on; in the touch style the
// Metro bar and the hidden cloud bar), switches pages by number and keeps the history for "back"
// (53262), serves the framework's common commands (language, exit, manual, home page, about,
// bars, restart), draws the page menu's owner-drawn items through the child frame, and receives
// WM_JSON_REQUEST from other threads: a cloud change goes to the cloud store's caches (when it is
// active) and then to the page, a message box is shown and its result returned; the frame frees
// every value it receives, exactly once. In the touch style it is the cloud drive client's
// offline bar (data/cloud/DriveOfflineBar.h): going offline, from any thread, shows the cloud bar
// on the frame's thread with its reconnect worker. When it ends it takes every dimming overlay
// away (ui/dialogs/CDarkWnd.h) before its bars go.
//
// An application derives its main frame from it, overrides CreatePage with its pages (ids other
// than 100 and 101) and may override ShowPage. UI thread only; other threads only post or send
// WM_JSON_REQUEST (foundation/json/JsonMessages.h).
#include <memory>

#include "platform/gui/frames/CMDIFrameWnd.h"
#include "platform/gui/frames/CReBar.h"
#include "platform/gui/frames/CStatusBar.h"
#include "ui/bars/CMetroBar.h"
#include "ui/bars/CNewDialogBar.h"
#include "ui/bars/XCloudBar.h"

class CMainChildDlg;
class CMainChildFrame;
class XJsonValue;

class CNewFrame : public CMDIFrameWnd {
public:
    // Page ids the base knows: the framework option page and the print page.
    static constexpr int kOptionPage = 100;
    static constexpr int kPrintPage = 101;
    static constexpr UINT kOnlinePane = 53318;
    static constexpr UINT kAppNameString = 57344;

    CNewFrame();
    ~CNewFrame() override;

    // Shows the page with that id in the child frame; a new id (not from "back") first goes
    // into the history, also when the switch then fails. False, the old page staying, when the
    // page is unknown or its window cannot be made.
    virtual bool ShowPage(int pageId, bool fromBack);
    // The application's pages; the base knows none (null).
    virtual CMainChildDlg* CreatePage(int pageId);
    // Offers a JSON request to the current page and its framework dialogs; false without a page.
    virtual bool RouteJsonMessage(int code, XJsonValue* value);

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void GetMessageString(UINT id, CString& message) const override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CMainChildFrame* GetChildFrame() const { return m_childFrame; }
    int GetCurrentPageId() const { return m_currentPageId; }
    // Most recent last.
    const CDWordArray& GetHistory() const { return m_history; }
    CStatusBar& GetStatusBar() { return m_statusBar; }
    CReBar& GetReBar() { return m_reBar; }
    XCloudBar& GetCloudBar() { return m_cloudBar; }
    CMetroBar& GetMetroBar() { return m_metroBar; }
    // Its window exists only while the dialog-bar option was on when the frame was made.
    CNewDialogBar& GetDialogBar() { return m_dialogBar; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    void OnChooseLanguage();
    void OnLanguageChanged();
    void OnExit();
    void OnAbout();
    void OnHomePage();
    void OnManual();
    void OnBack();
    void OnUpdateBack(CCmdUI* cmdUI);
    void OnInfo();
    void OnToggleToolbar();
    void OnUpdateToggleToolbar(CCmdUI* cmdUI);
    void OnToggleStatusBar();
    void OnUpdateToggleStatusBar(CCmdUI* cmdUI);
    void OnUpdateOnline(CCmdUI* cmdUI);
    void OnRestart();
    void OnTimeChange();
    LRESULT OnJsonRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowCloudBar(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Set by a derived frame in its constructor, before the window is made.
    bool m_dialogBarEnabled = true;
    bool m_metroBarEnabled = true;
    DWORD m_metroBarStyle = CBRS_ALIGN_TOP;

private:
    void SetAppTitle();
    void PaintBarBackground(const NMCUSTOMDRAW& draw, int mode) const;

    CMainChildFrame* m_childFrame = nullptr;  // its window deletes it
    int m_currentPageId = 0;
    CDWordArray m_history;
    CMetroBar m_metroBar;
    XCloudBar m_cloudBar;
    CStatusBar m_statusBar;
    CReBar m_reBar;
    CNewDialogBar m_dialogBar;
};
