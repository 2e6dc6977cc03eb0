#include "ui/app/CNewFrame.h"

#include <algorithm>
#include <atomic>

#include "data/cloud/CloudTableService.h"
#include "data/cloud/DriveOfflineBar.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/json/JsonMessages.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/RegionalSettings.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/ShellOpen.h"
#include "platform/gui/WinToolbar.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/window/CCmdUI.h"
#include "ui/app/CMainChildDlg.h"
#include "ui/app/CMainChildFrame.h"
#include "ui/app/CUniApp.h"
#include "ui/dialogs/CDarkWnd.h"
#include "ui/dialogs/CUniInfoDlg.h"
#include "ui/dialogs/CUniOptionDlg.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/print/CUniDruckenDlg.h"
#include "ui/text/WebLinkAddress.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr UINT WM_JSON_REQUEST = 0x0033;
constexpr UINT kCmdChooseLanguage = 53252;
constexpr UINT kCmdExit = 53256;
constexpr UINT kCmdManual = 53258;
constexpr UINT kCmdLanguageChanged = 53260;
constexpr UINT kCmdBack = 53262;
constexpr UINT kCmdHomePage = 53265;
constexpr UINT kCmdInfo = 53301;
constexpr UINT kCmdToolbar = 53302;
constexpr UINT kCmdStatusBar = 53304;
constexpr UINT kCmdRestart = 53333;
constexpr UINT kManualEntry = 14;         // resource-id table: the manual's command
constexpr unsigned kCustomDrawOption = 3; // 0: bars drawn as they are; 1, 3, other: the modes
constexpr unsigned kBarColorEntry = 35;
// Posted (or, on the frame's own thread, sent) by the offline-bar seam below.
constexpr UINT WM_SHOW_CLOUD_BAR = WM_APP + 28;

constexpr UINT kStatusPanes[] = {ID_SEPARATOR, CNewFrame::kOnlinePane, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                 ID_INDICATOR_SCRL};

bool TouchStyle()
{
    return GetUniOption(UNI_OPTION_STYLE) > 0;
}

// Each channel by percent, at most 255.
COLORREF Lighten(COLORREF color, int percent)
{
    auto channel = [percent](int value) { return static_cast<BYTE>(std::min(255, value * (100 + percent) / 100)); };
    return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

// The seam through which the cloud drive client shows the cloud bar when it goes offline, from any
// thread: it reaches the frame's thread with a message, so the bar is only touched there. The
// frame attaches itself while its bar exists; a message to a frame gone meanwhile is lost.
class FrameOfflineBar final : public DriveOfflineBar {
public:
    void Attach(HWND frame) { m_frame = frame; }
    HWND Frame() const { return m_frame.load(); }
    void Show() override
    {
        const HWND frame = m_frame.load();
        if (!frame) return;
        if (::GetWindowThreadId(frame) == ::GetCurrentThreadId())
            ::SendMessage(frame, WM_SHOW_CLOUD_BAR, 0, 0);
        else
            ::PostMessage(frame, WM_SHOW_CLOUD_BAR, 0, 0);
    }

private:
    std::atomic<HWND> m_frame {nullptr};
};

FrameOfflineBar& OfflineBarSeam()
{
    static FrameOfflineBar seam;
    return seam;
}

} // namespace

BEGIN_MESSAGE_MAP(CNewFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_COMMAND(kCmdChooseLanguage, &CNewFrame::OnChooseLanguage)
    ON_COMMAND(kCmdLanguageChanged, &CNewFrame::OnLanguageChanged)
    ON_COMMAND(kCmdExit, &CNewFrame::OnExit)
    ON_COMMAND(ID_APP_ABOUT, &CNewFrame::OnAbout)
    ON_COMMAND(kCmdHomePage, &CNewFrame::OnHomePage)
    ON_COMMAND(kCmdManual, &CNewFrame::OnManual)
    ON_COMMAND(kCmdBack, &CNewFrame::OnBack)
    ON_UPDATE_COMMAND_UI(kCmdBack, &CNewFrame::OnUpdateBack)
    ON_COMMAND(kCmdInfo, &CNewFrame::OnInfo)
    ON_COMMAND(kCmdToolbar, &CNewFrame::OnToggleToolbar)
    ON_UPDATE_COMMAND_UI(kCmdToolbar, &CNewFrame::OnUpdateToggleToolbar)
    ON_COMMAND(kCmdStatusBar, &CNewFrame::OnToggleStatusBar)
    ON_UPDATE_COMMAND_UI(kCmdStatusBar, &CNewFrame::OnUpdateToggleStatusBar)
    ON_UPDATE_COMMAND_UI(CNewFrame::kOnlinePane, &CNewFrame::OnUpdateOnline)
    ON_COMMAND(kCmdRestart, &CNewFrame::OnRestart)
    ON_WM_TIMECHANGE()
    ON_MESSAGE(WM_JSON_REQUEST, &CNewFrame::OnJsonRequest)
    ON_MESSAGE(WM_SHOW_CLOUD_BAR, &CNewFrame::OnShowCloudBar)
END_MESSAGE_MAP()

CNewFrame::CNewFrame() = default;

CNewFrame::~CNewFrame()
{
    // The cloud bar stops its reconnect worker at its window's end and again in its destructor; a
    // worker that overruns the stop keeps the record it shares with the bar, so the bar may go
    // while the worker still runs.
    FreeUndeliveredJsonRequests();
}

BOOL CNewFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CMDIFrameWnd::PreCreateWindow(cs);
}

int CNewFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    const bool touch = TouchStyle();
    if (!touch && !m_reBar.Create(this, RBS_AUTOSIZE, 0x56002800, AFX_IDW_REBAR)) return -1;
    if (!m_statusBar.Create(this, 0x50008200, AFX_IDW_STATUS_BAR) ||
        !m_statusBar.SetIndicators(kStatusPanes, static_cast<int>(std::size(kStatusPanes))))
        return -1;
    m_childFrame = new CMainChildFrame;
    if (!m_childFrame->CreateChildWindow(this)) {
        delete m_childFrame;
        m_childFrame = nullptr;
        return -1;
    }
    m_childFrame->SetReBar(&m_reBar);
    if (m_dialogBarEnabled) {
        m_childFrame->SetDialogBar(&m_dialogBar);
        if (!m_dialogBar.Create(this, CNewDialogBar::kTemplateId, CBRS_ALIGN_LEFT, CNewDialogBar::kBarId)) return -1;
        m_dialogBar.ShowWindow(SW_SHOWNA);
        RecalcLayout();
    }
    if (!touch) return 0;
    if (m_metroBarEnabled) {
        if (!m_metroBar.Create(this, CMetroBar::kTemplateId, m_metroBarStyle, CMetroBar::kBarId)) return -1;
        if (!m_cloudBar.Create(this, XCloudBar::kTemplateId, CBRS_ALIGN_BOTTOM, XCloudBar::kBarId)) return -1;
        m_cloudBar.ShowWindow(SW_HIDE);
        OfflineBarSeam().Attach(m_hWnd);
        InstallDriveOfflineBar(&OfflineBarSeam());
    }
    m_statusBar.ShowWindow(SW_HIDE);
    RecalcLayout();
    return 0;
}

void CNewFrame::OnDestroy()
{
    if (OfflineBarSeam().Frame() == m_hWnd) {
        InstallDriveOfflineBar(nullptr);
        OfflineBarSeam().Attach(nullptr);
    }
    DarkWndStack::Clear();
    if (TouchStyle() && m_metroBar.m_hWnd) m_metroBar.DestroyWindow();
    if (m_childFrame) m_childFrame->RemovePage();
    m_currentPageId = 0;
    CMDIFrameWnd::OnDestroy();
}

bool CNewFrame::ShowPage(int pageId, bool fromBack)
{
    if (pageId != m_currentPageId && !fromBack) m_history.Add(static_cast<DWORD>(m_currentPageId));
    CMainChildDlg* page = pageId == kOptionPage ? new CUniOptionDlg
                          : pageId == kPrintPage ? new CUniDruckenDlg
                                                 : CreatePage(pageId);
    if (!page) return false;
    if (!m_childFrame || !m_childFrame->ShowChildDlg(page, CString())) {
        // A page the child frame could not show would otherwise be lost with every failed switch.
        delete page;
        return false;
    }
    m_currentPageId = pageId;
    SetAppTitle();
    return true;
}

CMainChildDlg* CNewFrame::CreatePage(int)
{
    return nullptr;
}

bool CNewFrame::RouteJsonMessage(int code, XJsonValue* value)
{
    CMainChildDlg* page = m_childFrame ? m_childFrame->GetPage() : nullptr;
    return page && page->OnJsonMessage(static_cast<UINT>(code), value);
}

void CNewFrame::SetAppTitle()
{
    SetWindowText(TextFromId(kAppNameString));
}

LRESULT CNewFrame::OnJsonRequest(WPARAM wParam, LPARAM lParam)
{
    // 0x0033 is also Windows' WM_GETHOTKEY: anything but a request in flight answers 0.
    std::unique_ptr<XJsonValue> value = TakeJsonRequest(lParam);
    if (!value) return 0;
    if (wParam == JSON_MESSAGE_BOX) return RunMarshalledMessageBox(value.get());
    // A change of the drive's tables goes to their caches while the cloud store is switched on,
    // and to the page in either case.
    if (wParam == JSON_CLOUD_CHANGE && GetCloudTableService().IsActive()) GetCloudTables().ApplyLiveChange(*value);
    return RouteJsonMessage(static_cast<int>(wParam), value.get()) ? 1 : 0;
}

LRESULT CNewFrame::OnShowCloudBar(WPARAM, LPARAM)
{
    m_cloudBar.ShowOffline();
    return 0;
}

void CNewFrame::OnDrawItem(int, LPDRAWITEMSTRUCT item)
{
    if (!m_childFrame || !m_childFrame->HandleMenuItemDraw(item)) Default();
}

// The items of the page's menu on the menu bar.
void CNewFrame::OnMeasureItem(int, LPMEASUREITEMSTRUCT item)
{
    if (!m_childFrame || !m_childFrame->HandleMenuItemMeasure(item, &m_childFrame->GetMenu())) Default();
}

void CNewFrame::OnChooseLanguage()
{
    const CString& languageFile = GetProductDescriptor().languageFile;
    if (!languageFile.IsEmpty() && ChooseLanguage(languageFile, this)) PostMessage(WM_COMMAND, kCmdLanguageChanged);
}

void CNewFrame::OnLanguageChanged()
{
    ShowPage(m_currentPageId, false);
    if (m_childFrame && m_childFrame->GetDialogBar() && m_childFrame->GetDialogBar()->m_hWnd)
        m_childFrame->GetDialogBar()->OnLanguageChanged();
    SetAppTitle();
}

void CNewFrame::OnExit()
{
    PostMessage(WM_COMMAND, ID_APP_EXIT);
}

void CNewFrame::OnAbout() { ShowAboutBox(this); }

// The program starts again at the end of CUniApp::ExitInstance.
void CNewFrame::OnRestart()
{
    SetRestartFlag(true);
    PostMessage(WM_COMMAND, ID_APP_EXIT);
}

void CNewFrame::OnInfo()
{
    PostMessage(WM_COMMAND, ID_APP_ABOUT);
}

// The maker's host comes from the shared settings file: it is opened only as the web address
// of that host (a bare host is reached over https), never as a file or an option of the opener.
void CNewFrame::OnHomePage()
{
    const CString target = GetProductDescriptor().edition != 0 ? GetMakerHost() : GetPortalUrl();
    CString address;
    if (WebHostAddress(target, address)) platform::OpenWithShell(address);
}

void CNewFrame::OnManual()
{
    const int command = GetUniResourceId(kManualEntry);
    if (command != static_cast<int>(kCmdManual)) {
        PostMessage(WM_COMMAND, static_cast<WPARAM>(command));
        return;
    }
    CString folder = "handbuch";
    if (CurrentLanguage() != 0) folder += "_" + GetLanguageCode(-1);
    platform::OpenWithShell(GetProgramFolder() + folder + "/index.htm");
}

void CNewFrame::OnBack()
{
    const int count = static_cast<int>(m_history.GetSize());
    if (count == 0) return;
    const int pageId = static_cast<int>(m_history[count - 1]);
    m_history.RemoveAt(count - 1);
    ShowPage(pageId, true);
}

void CNewFrame::OnUpdateBack(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_history.GetSize() > 0);
}

void CNewFrame::OnToggleToolbar()
{
    PostMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
}

void CNewFrame::OnToggleStatusBar()
{
    PostMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
}

void CNewFrame::OnUpdateToggleToolbar(CCmdUI* cmdUI)
{
    CControlBar* bar = GetControlBar(ID_VIEW_TOOLBAR);
    if (!bar) {
        cmdUI->ContinueRouting();
        return;
    }
    cmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) ? 1 : 0);
}

void CNewFrame::OnUpdateToggleStatusBar(CCmdUI* cmdUI)
{
    if (!m_statusBar.m_hWnd) {
        cmdUI->ContinueRouting();
        return;
    }
    cmdUI->SetCheck((m_statusBar.GetStyle() & WS_VISIBLE) ? 1 : 0);
}

void CNewFrame::OnUpdateOnline(CCmdUI* cmdUI)
{
    cmdUI->Enable(GetCloudTableService().IsActive());
}

void CNewFrame::OnTimeChange()
{
    // The framework uses no server time offset, so there is nothing to fetch again.
}

void CNewFrame::GetMessageString(UINT id, CString& message) const
{
    if (GetTranslationTable().IsLoaded() && CurrentLanguage() != 0) {
        CString text;
        if (LoadText(text, id) && !text.IsEmpty()) {
            const int line = text.Find('\n');
            message = line >= 0 ? text.Left(line) : text;
            return;
        }
    }
    CMDIFrameWnd::GetMessageString(id, message);
}

void CNewFrame::PaintBarBackground(const NMCUSTOMDRAW& draw, int mode) const
{
    CDC* dc = CDC::FromHandle(draw.hdc);
    const COLORREF color = GetUniColor(kBarColorEntry);
    const RECT& r = draw.rc;
    if (mode == 1) {
        dc->FillSolidRect(&r, color);
    } else if (mode == 3) {
        // As the bars always drew it: right and bottom taken as the width and height.
        FillVerticalGradient(dc, 0xFFFFFF, Lighten(color, 5), RECT{r.left, r.top, r.right, r.top + 10});
        dc->FillSolidRect(r.left, r.top + 10, r.right, r.bottom - 15, color);
        FillVerticalGradient(dc, color, Lighten(color, 10), RECT{r.left, r.bottom - 15, r.right, r.bottom});
    } else {
        FillVerticalGradient(dc, color, Lighten(color, 20), r);
    }
}

BOOL CNewFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return FALSE;
    if (header->code == TBN_DROPDOWN) {
        const UINT command = static_cast<UINT>(reinterpret_cast<const NMTOOLBAR*>(header)->iItem);
        bool handled = false;
        if (TouchStyle()) {
            if (m_metroBar.m_hWnd) m_metroBar.GetCommandStrip().ShowItemMenu(command, this);
            handled = true;
        } else {
            handled = m_childFrame && m_childFrame->ShowToolbarMenu(command);
        }
        if (handled) {
            if (result) *result = 0;
            return TRUE;
        }
    } else if (header->code == NM_CUSTOMDRAW && (header->idFrom == AFX_IDW_TOOLBAR || header->idFrom == AFX_IDW_REBAR)) {
        const int mode = GetUniOption(kCustomDrawOption);
        if (mode != 0 && m_reBar.m_hWnd) PaintBarBackground(*reinterpret_cast<const NMCUSTOMDRAW*>(header), mode);
    }
    return CMDIFrameWnd::OnNotify(wParam, lParam, result);
}
