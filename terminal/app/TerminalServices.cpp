/*
 * Starts and stops the terminal's services through their process-wide objects, keeping no state of
 * its own. The web API session steers much of it: without one the takeover offer and the repeated
 * reading of the cloud options return at once, and the device start shows the offline notice.
 * Shut-down first asks the threads to stop, then writes the caches; the check for threads that
 * overran belongs after that.
 */
#include "terminal/app/TerminalServices.h"

#include <unistd.h>

#include <cstdio>

#include "data/store/CVarBase.h"
#include "data/store/CVarData.h"
#include "devices/Stammdaten.h"
#include "devices/desktop/TerminalType.h"
#include "devices/live/AppCheckIn.h"
#include "devices/live/LiveSocket.h"
#include "devices/members/MemberDirectory.h"
#include "devices/relay/Relais.h"
#include "devices/serial/Leser.h"
#include "devices/takeover/ImportCorvanSettings.h"
#include "devices/webapi/ApiLogin.h"
#include "devices/webapi/ApiPingThread.h"
#include "devices/webapi/ApiSession.h"
#include "devices/webapi/CloudOffline.h"
#include "devices/webapi/CloudOptions.h"
#include "devices/webapi/GroupList.h"
#include "foundation/system/Folders.h"
#include "foundation/text/MoneyText.h"
#include "foundation/translation/Translation.h"
#include "platform/UiServices.h"

void SwitchRelaysOffAtStart()
{
    Relais& relais = GetRelais();
    relais.LoadSettings();
    relais.SwitchAllOff();
}

void OpenRecordStore()
{
    CVarData record(0);
    record.GetStore().SetFileName(GetDataPath(kRecordStoreFile));
}

// Both parameters are filled even when the result is false: a stored user without a password gives
// the user's name, an empty password and false. Callers must therefore test both, or the result.
bool ReadStoredAccount(CString& user, CString& password)
{
    Stammdaten settings;
    user = settings.GetUser();
    password = settings.GetPw();
    return !user.IsEmpty() && !password.IsEmpty();
}

bool LogInToWebApi(const CString& user, const CString& password)
{
    return ApiLogin(user, password, GetApiSession());
}

void OfferDeviceTakeover(const std::function<void()>& showOptionsPage)
{
    Stammdaten settings;
    if (GetApiSession().IsEmpty() || settings.GetCorvanUebertragen() != 0)
        return;
    if (HasCorvanDeviceList()) {
        showOptionsPage();
        if (platform::UiMessageBox(TextFromId(kTakeoverQuestionId), MB_YESNO | MB_ICONQUESTION) == IDYES) {
            GetGroupList().Load();
            // The relay settings are written only when the import returns true; otherwise the
            // stored ones stay as they are.
            if (ImportCorvanSettings())
                GetRelais().SaveSettings();
        }
    }
    // Reached after No, after a failed import and when there was no device list as well, so the
    // question comes up at most once; only the early return above leaves the offer open.
    settings.WriteGlobalInt(kTakeoverDoneKey, 1);
}

void ApplyCloudMoneyTexts()
{
    Uni::MapT<CString, CString>& options = GetCloudOptions();
    GetCurrencyCode() = options.Get(kOptionCurrency);
    GetDecimalSeparator() = options.Get(kOptionDecimalSeparator);
}

// False has several causes: the options were loaded already, there is no session, or the reading
// failed.
bool RetryCloudOptions()
{
    if (AreCloudOptionsLoaded() || GetApiSession().IsEmpty())
        return false;
    GetCloudOptions();  // the defaults, when start-up never built the map
    // The first use of the map may have read the options itself, so the state is tested again
    // before the service is asked once more.
    if (!AreCloudOptionsLoaded() && !LoadCloudOptions())
        return false;
    ApplyCloudMoneyTexts();
    return true;
}

void LoadTerminalState()
{
    GetMemberDirectory().LoadCache();
    ReadTerminalType();
}

void ReadTerminalType()
{
    SetTerminalType(Stammdaten().GetTerminalTyp());
}

void StartTerminalDevices()
{
    if (GetApiSession().IsEmpty())
        ShowCloudOffline();
    Stammdaten settings;
    GetTerminalNfcId() = settings.GetNfcId();
    LiveSocket& live = GetLiveSocket();
    if (!live.IsConnected())
        live.Connect();
    const int port = settings.GetLeser();
    if (port > 0) {
        Leser& reader = GetCardReader();
        reader.SetBaudRate(settings.GetBaudrate());
        reader.Open(port, false);
    }
    Relais& relais = GetRelais();
    // Loaded again although start-up did so before switching the relays off, as the takeover may
    // have changed the settings in between.
    relais.LoadSettings();
    relais.StartWorker();
}

void StopTerminalServices()
{
    LiveSocket& live = GetLiveSocket();
    live.SetSubscribed(false);
    StopApiPingThread();
    GetCardReader().Close();
    GetRelais().StopWorker();
    // Stops the connection thread (at most 5000 ms) and resets the address to the closed state.
    live.Close();
    MemberDirectory& members = GetMemberDirectory();
    if (members.IsChanged())
        members.SaveCache();
    GetGroupList().SaveCache();
    GetLocationList().SaveCache();
}

bool ServiceThreadsStillRunning()
{
    Leser& reader = GetCardReader();
    return IsApiPingThreadRunning() || reader.IsReaderRunning() || reader.IsPollRunning() ||
           GetRelais().IsWorkerRunning() || GetLiveSocket().GetConnectionThread().IsRunning();
}

void EndProcessIfThreadsOverran(int exitCode)
{
    // Must follow StopTerminalServices: while a service is still working normally, this test would
    // end the process.
    if (!ServiceThreadsStillRunning())
        return;
    std::fprintf(stderr, "vek: a service thread did not stop in time; ending without cleanup\n");
    // _exit neither flushes the standard streams nor runs destructors, so buffered output has to
    // go out here.
    std::fflush(nullptr);
    ::_exit(exitCode);
}
