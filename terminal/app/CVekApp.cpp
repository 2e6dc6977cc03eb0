#include "terminal/app/CVekApp.h"

#include <malloc.h>

#include "data/update/SilentUpdateSeam.h"
#include "devices/Stammdaten.h"
#include "devices/desktop/TerminalType.h"
#include "devices/webapi/CloudOffline.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/translation/Translation.h"
#include "platform/UiServices.h"
#include "platform/gui/WindowSystem.h"
#include "terminal/app/BaseFolders.h"
#include "terminal/app/StartupWiring.h"
#include "terminal/app/TerminalLook.h"
#include "terminal/app/TerminalServices.h"
#include "terminal/app/VersionCommand.h"
#include "terminal/dialogs/CloudAccountDialog.h"
#include "terminal/dialogs/GetraenkRelaisDlg.h"
#include "terminal/dialogs/RelaisItemDlg.h"
#include "terminal/pages/CMainFrame.h"
#include "terminal/tiles/PicturePrefetch.h"
#include "ui/dialogs/UniUiServices.h"

namespace {

constexpr UINT kAppNameString = 57344;  // "Vek": the profile's section

// The picture the terminal page will show, decoding while the main frame is built.
void PrefetchTerminalPicture()
{
    Stammdaten settings;
    PrefetchPicture(GetBackgroundPicturePath(settings.GetJpgName(), settings.GetTerminalTyp()));
}

} // namespace

CVekApp::CVekApp() = default;

CVekApp::~CVekApp() = default;

BOOL CVekApp::InitInstance()
{
    InstallTerminalResources();
    InstallLostMessageHandler();
    InstallRelaisItemDialog();  // the channel dialog the relay controller's Edit runs
    InstallGetraenkRelaisDialog();  // the drinks dialog the relay controller's EditDrinksSettings runs

    m_strAppName = TextFromId(kAppNameString);
    m_pszAppName = m_strAppName;
    FillTerminalDescriptor();
    CUniApp::InitInstance();
    ApplyTerminalLook();

    if (IsVersionCommand(m_commandLine)) {
        WriteVersionFile(GetVersionFolder());
        return FALSE;
    }

    // Before the first window: the folders with the default pictures, the DPI, the HTTP client,
    // and the relays off, whatever a run that ended without its shut-down left on.
    PrepareBaseFolders();
    PrefetchTerminalPicture();
    ApplyTerminalSettings();
    SwitchRelaysOffAtStart();

    // The frame deletes itself with its window, which also clears m_pMainWnd.
    CMainFrame* frame = new CMainFrame;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(CMainFrame::kFrameResource, WS_OVERLAPPEDWINDOW)) {
        m_pMainWnd = nullptr;
        return FALSE;
    }
    m_uiServices = std::make_unique<UniUiServices>();
    m_uiServices->SetMainWindow(frame->m_hWnd);
    platform::InstallUiServices(m_uiServices.get());
    m_offlineNotice.Attach(frame->m_hWnd);
    InstallCloudOfflineNotice(&m_offlineNotice);
    frame->SetMenu(nullptr);
    // Painted with its first page: the terminal page below, or what a step that waits for the user
    // shows in its modal loop.
    frame->ShowWindow(SW_SHOWMAXIMIZED);

    // The steps below may run modal loops (the update question, the account dialog, the takeover
    // question). An exit asked for inside one ends it as cancelled; start-up then ends here, and
    // ExitInstance takes the frame down.
    const auto ended = [this] { return IsExitRequested() || !m_pMainWnd || !m_pMainWnd->m_hWnd; };
    const CString installer = GetProductDescriptor().installerFileName;
    if (!installer.IsEmpty() && RunSilentInternetUpdate(installer, nullptr))
        return FALSE;
    if (ended())
        return FALSE;

    OpenRecordStore();
    CString user, password;
    if (!ReadStoredAccount(user, password)) {
        frame->ShowPage(CMainFrame::kOptionsPage, false);
        const bool changed = EditCloudAccount(frame);
        if (ended())
            return FALSE;
        if (changed)
            ReadStoredAccount(user, password);
    }
    if (!user.IsEmpty() && !password.IsEmpty()) {
        // The login waits for the member service: the terminal page is on the screen meanwhile.
        ReadTerminalType();
        frame->ShowPage(CMainFrame::kTerminalPage, false);
        platform::gui::PresentNow();
        LogInToWebApi(user, password);
    }
    OfferDeviceTakeover([frame] { frame->ShowPage(CMainFrame::kOptionsPage, false); });
    if (ended())
        return FALSE;
    ApplyCloudMoneyTexts();
    LoadTerminalState();
    if (!frame->ShowsPage(CMainFrame::kTerminalPage))
        frame->ShowPage(CMainFrame::kTerminalPage, false);
    if (!StartupChecks() || ended())
        return FALSE;
    StartTerminalDevices();
    // Start-up's passing allocations (the font configuration, the login, the first frames) leave
    // free pages in the heaps: back to the system with them.
    malloc_trim(0);
    return TRUE;
}

CMainFrame* CVekApp::GetMainFrame() const { return static_cast<CMainFrame*>(m_pMainWnd); }

int CVekApp::ExitInstance()
{
    // After a start that ended early the frame may still be there; the message loop's end has
    // destroyed it otherwise.
    if (m_pMainWnd)
        m_pMainWnd->DestroyWindow();
    StopTerminalServices();
    EndPicturePrefetch();  // a start that ended early may not have taken it
    InstallCloudOfflineNotice(nullptr);
    platform::InstallUiServices(nullptr);
    m_uiServices.reset();  // on the UI thread, while the window system is still there
    return CUniApp::ExitInstance();
}
