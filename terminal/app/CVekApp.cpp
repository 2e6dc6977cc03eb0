#include "terminal/app/CVekApp.h"

#include "data/update/SilentUpdateSeam.h"
#include "foundation/translation/Translation.h"
#include "devices/webapi/CloudOffline.h"
#include "foundation/settings/ProductDescriptor.h"
#include "platform/UiServices.h"
#include "terminal/app/BaseFolders.h"
#include "terminal/app/StartupWiring.h"
#include "terminal/app/TerminalLook.h"
#include "terminal/app/TerminalServices.h"
#include "terminal/app/VersionCommand.h"
#include "terminal/dialogs/CloudAccountDialog.h"
#include "terminal/pages/CMainFrame.h"
#include "ui/dialogs/UniUiServices.h"

namespace {

constexpr UINT kAppNameString = 57344;  // "Vek": the profile's section

} // namespace

CVekApp::CVekApp() = default;

CVekApp::~CVekApp() = default;

BOOL CVekApp::InitInstance()
{
    // Before the first window: resources, folders, DPI, the HTTP client, lost messages.
    InstallTerminalResources();
    PrepareBaseFolders();
    ApplyTerminalSettings();
    InstallLostMessageHandler();

    m_strAppName = TextFromId(kAppNameString);
    m_pszAppName = m_strAppName;
    FillTerminalDescriptor();
    CUniApp::InitInstance();
    ApplyTerminalLook();

    if (IsVersionCommand(m_commandLine)) {
        WriteVersionFile(GetVersionFolder());
        return FALSE;
    }

    m_frame = new CMainFrame;
    m_pMainWnd = m_frame;
    if (!m_frame->LoadFrame(CMainFrame::kFrameResource, WS_OVERLAPPEDWINDOW)) {
        m_frame = nullptr;  // gone with its window
        m_pMainWnd = nullptr;
        return FALSE;
    }
    m_uiServices = std::make_unique<UniUiServices>();
    m_uiServices->SetMainWindow(m_frame->m_hWnd);
    platform::InstallUiServices(m_uiServices.get());
    InstallCloudOfflineNotice(&m_frame->GetOfflineNotice());
    m_frame->SetMenu(nullptr);
    m_frame->ShowWindow(SW_SHOWMAXIMIZED);
    m_frame->UpdateWindow();

    const CString installer = GetProductDescriptor().installerFileName;
    if (!installer.IsEmpty() && RunSilentInternetUpdate(installer, nullptr))
        return FALSE;

    OpenRecordStore();
    CString user, password;
    if (!ReadStoredAccount(user, password)) {
        m_frame->ShowPage(CMainFrame::kOptionsPage, false);
        if (EditCloudAccount(m_frame))
            ReadStoredAccount(user, password);
    }
    if (!user.IsEmpty() && !password.IsEmpty())
        LogInToWebApi(user, password);
    OfferDeviceTakeover([this] { m_frame->ShowPage(CMainFrame::kOptionsPage, false); });
    ApplyCloudMoneyTexts();
    LoadTerminalState();
    m_frame->ShowPage(CMainFrame::kTerminalPage, false);
    if (!StartupChecks())
        return FALSE;
    StartTerminalDevices();
    return TRUE;
}

int CVekApp::ExitInstance()
{
    StopTerminalServices();
    InstallCloudOfflineNotice(nullptr);
    platform::InstallUiServices(nullptr);
    return CUniApp::ExitInstance();
}
