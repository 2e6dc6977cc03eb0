/*
 * Carries the application object from its start to its end and, when asked, into a fresh run of
 * the same program. The constructor resolves the program's path, InitInstance installs the
 * services, and StartupChecks may change the command images and start an installer. OnIdle keeps
 * the current page up to date. ExitInstance then shuts down in a fixed order and calls
 * RestartProgram when the file-wide restart flag is set.
 */
#include "ui/app/CUniApp.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "data/cloud/CloudAccount.h"
#include "data/cloud/CloudClientSettings.h"
#include "data/cloud/JobQueue.h"
#include "data/update/SilentUpdateSeam.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/time/CDate.h"
#include "foundation/translation/RegionalSettings.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/NativePath.h"
#include "platform/gui/WinResources.h"
#include "platform/gui/window/CWnd.h"
#include "resources/GuiResources.h"
#include "ui/app/CMainChildFrame.h"
#include "ui/app/CNewFrame.h"
#include "ui/app/FrameworkCommandImages.h"
#include "ui/dialogs/CUniCloudDlg.h"
#include "ui/dialogs/CUniDownloadDlg.h"
#include "ui/dialogs/XProgress.h"
#include "ui/dialogs/CaptionTranslation.h"
#include "ui/dialogs/CUniSpracheWaehlenDlg.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/theme/CommandImageMap.h"
#include "ui/theme/UniLookTables.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kOptionDialogBackground = 0;
constexpr int kUpdateCheckDays = 3;
constexpr const char* kErrorLog = "error-log.txt";
constexpr const char* kInstallerStarted = "SilentInternetUpdate started an installer";

bool g_restart = false;

// Since readlink adds no terminating null, the string is built from the returned length. An empty
// result makes RestartProgram look for the program in the program folder.
CString ResolveExecutable()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return CString();
    return platform::FromNativePath(std::string(path, static_cast<size_t>(length)));
}

// A folder path of more than 260 bytes makes getcwd fail and gives an empty string; InitInstance
// then writes no "Path", and RestartProgram skips its chdir unless it takes the program folder.
CString CurrentDirectory()
{
    char folder[261];
    return ::getcwd(folder, sizeof folder) ? platform::FromNativePath(folder) : CString();
}

// Every descriptor above the standard three is closed by the exec, whoever opened it.
void CloseDescriptorsOnExec()
{
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) {
        // Without the listing the open descriptors are unknown, so the numbers 3 to 1023 are tried
        // blindly; fcntl merely fails on those that are not open.
        for (int fd = 3; fd < 1024; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        return;
    }
    while (dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // The entries "." and ".." hold no digits and drop out here, as do the standard streams 0
        // to 2, which the new run inherits.
        if (end == entry->d_name || *end || fd <= 2) continue;
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        if (flags >= 0) ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(fds);  // its own descriptor was opened close-on-exec
}

} // namespace

void SetRestartFlag(bool restart)
{
    g_restart = restart;
}

bool GetRestartFlag()
{
    return g_restart;
}

// The static string lets callers keep the reference. While it is empty, the restarted program gets
// its own path as the only argument.
const CString& GetRestartParameters()
{
    static const CString none;
    return none;
}

int WriteErrorLog(const CString& text)
{
    const CString line = text + "\n";
    platform::WriteFileAtomically(platform::ToNativePath(GetCurrentFolderPath(kErrorLog)),
                                  std::string_view(line.GetString(), static_cast<size_t>(line.GetLength())));
    return 0;
}

BEGIN_MESSAGE_MAP(CUniApp, CWinApp)
END_MESSAGE_MAP()

CUniApp::CUniApp() : CWinApp(nullptr), m_executablePath(ResolveExecutable()) {}

CUniApp::~CUniApp()
{
    m_gdiplusToken = 0;
}

BOOL CUniApp::InitInstance()
{
    CWinApp::InitInstance();
    platform::gui::InstallResources(&resources::GuiResources());
    InstallUniLookTables();
    InstallControlFactory();
    InstallDialogTextTranslator();
    InstallLanguageDialog();
    InstallCloudLoginDialog();
    InstallOnlineUpdate();
    InstallProgressDialog();

    const ProductDescriptor& product = GetProductDescriptor();
    SetRegistryKey(product.registryKey);
    // Editions from 2 upwards log in at the maker's host, the others at the portal.
    if (product.edition > 1)
        SetCloudLoginAddress(GetMakerHost() + "/sqlphp_m1/sqlphplogin.php");
    else
        SetCloudLoginAddress(GetPortalUrl() + "/sqlphp/sqlphplogin.php");
    SetCloudTlsSwitch(1);
    SetUniOption(kOptionDialogBackground, static_cast<int>(product.interfaceStyle));
    if (!product.languageFile.IsEmpty()) ApplyLanguageSettings(product.languageFile);

    // Written only while no value is stored, so a later start from another folder leaves the first
    // one in place.
    if (GetProfileString(m_pszAppName, "Path", "").IsEmpty()) {
        const CString folder = CurrentDirectory();
        if (!folder.IsEmpty()) WriteProfileString(m_pszAppName, "Path", folder);
    }
    // StartupChecks compares the print command's image with the one set here, so this must come
    // before the application sets images of its own.
    SetCommandImages(kDefaultCommandImages);
    m_gdiplusToken = 1;
    return TRUE;
}

BOOL CUniApp::StartupChecks()
{
    // A print image other than 32 means the application chose its own, and the touch table is then
    // left out. The table covers eight commands; the other defaults stay.
    if (GetUniOption(UNI_OPTION_STYLE) > 0 && GetCommandImage(kPrintCommand) == kPrintDefaultImage)
        SetCommandImages(kTouchCommandImages);

    ProductDescriptor& product = GetProductDescriptor();
    CUniStammdaten settings;
    // The stored setting can only switch updates off, as a product without them skips this block.
    // No value counts as 1, while "0" or text that is no number gives 0.
    if (product.automaticUpdate) {
        const CString value = settings.ReadGlobal("AutoUpdateService", "");
        product.automaticUpdate = value.IsEmpty() ? 1 : std::atoi(value.GetString());
    }
    if (!product.automaticUpdate || product.installerFileName.IsEmpty()) return TRUE;

    CDate today;
    today.SetToday();
    if (product.edition <= 1) {
        // With the 10th stored, a start on the 8th ends here; a start on the 10th goes on and
        // stores the 13th. The new date is written before the update runs, so a failed check also
        // waits three days.
        const CDate due = settings.ReadGlobalDate("updatecheck", CDate());
        if (!due.IsEmpty() && due > today) return TRUE;
        CDate next = today;
        settings.WriteGlobalDate("updatecheck", next.AddDays(kUpdateCheckDays));
    }
    if (RunSilentInternetUpdate(product.installerFileName, m_pMainWnd)) return WriteErrorLog(kInstallerStarted);
    return TRUE;
}

BOOL CUniApp::OnIdle(LONG count)
{
    // The cast gives null for a main window of another type or none at all, and the handle test
    // skips a child frame whose window does not exist.
    if (auto* frame = dynamic_cast<CNewFrame*>(m_pMainWnd))
        if (CMainChildFrame* child = frame->GetChildFrame(); child && child->m_hWnd) child->IdleUpdate();
    return CWinApp::OnIdle(count);
}

int CUniApp::ExitInstance()
{
    m_gdiplusToken = 0;
    // The jobs end before the caches are written. The restart comes after both, because a
    // successful execv does not return: the base's exit runs only without a restart or after a
    // failed one.
    GetJobQueue().StopAndWait();
    GetCloudAccount().SaveTableCaches();
    if (g_restart) RestartProgram();
    return CWinApp::ExitInstance();
}

void CUniApp::RestartProgram()
{
    CString folder = CurrentDirectory();
    if (GetCurrentFolder() != GetProgramFolder()) folder = GetProgramFolder();
    CString program = m_executablePath;
    // When the file is gone from its resolved path, the same file name is tried in the program
    // folder, or "vek" when no path with a slash is known.
    if (program.IsEmpty() || !FileExists(program)) {
        const int slash = program.ReverseFind('/');
        program = GetProgramPath(slash >= 0 ? program.Mid(slash + 1) : CString("vek"));
    }

    const std::string path = platform::ToNativePath(program);
    const std::string workingFolder = platform::ToNativePath(folder);
    // execv discards unwritten stdio buffers, so they are flushed first.
    std::fflush(nullptr);
    CloseDescriptorsOnExec();
    if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) return;
    std::string parameters = platform::ToNativePath(GetRestartParameters());
    // The parameters travel as one argument, not split at spaces; when they are empty, the first
    // null ends the list after the path.
    char* argv[] = {const_cast<char*>(path.c_str()), parameters.empty() ? nullptr : parameters.data(), nullptr};
    ::execv(path.c_str(), argv);
}
