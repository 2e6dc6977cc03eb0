#pragma once
// The terminal's services as the application object brings them up at start-up and takes them
// down at shut-down, each function one or more steps of CVekApp::InitInstance and
// CVekApp::ExitInstance in their order; the steps that need the main frame stay there. UI
// thread.
#include <functional>

#include "platform/CString.h"

// The record store's file name in the data folder.
inline constexpr const char* kRecordStoreFile = "vek.vdt";
// The setting that records the one-time takeover of the sibling product's devices.
inline constexpr const char* kTakeoverDoneKey = "CorvanUebertragen";
inline constexpr unsigned kTakeoverQuestionId = 178;

// Reads the relay settings and switches every relay off (Relais::SwitchAllOff), before the
// first window: nothing an earlier run left on stays on while the terminal starts.
void SwitchRelaysOffAtStart();

// Gives the process-wide record store its file in "daten".
void OpenRecordStore();

// The web API account from the settings; true when user and password are both set.
bool ReadStoredAccount(CString& user, CString& password);
// Logs in with them into the process-wide session; a failure is not reported here.
bool LogInToWebApi(const CString& user, const CString& password);

// With a valid session and no takeover yet: when the sibling product's device list for this
// computer is there, showOptionsPage runs and the staff are asked (string 178, Yes/No); on Yes
// the customer groups are loaded, the sibling's settings imported and, with a relay device
// among them, the relay settings saved. Then "CorvanUebertragen" becomes 1. Without a session
// nothing happens, so the offer comes again at the next start.
void OfferDeviceTakeover(const std::function<void()>& showOptionsPage);

// The studio's currency and decimal separator (the cloud options, read from the service on
// first use) into the money texts.
void ApplyCloudMoneyTexts();
// After the service came back: when the options could not be read at start-up and a session
// exists now, reads them again and hands the money texts on. True when it read them.
bool RetryCloudOptions();

// The member cache and the terminal type.
void LoadTerminalState();
// The terminal type alone ("TerminalTyp"), for a terminal page shown before the member cache.
void ReadTerminalType();

// The offline notice and the reconnect thread when there is no session, the terminal's NFC id,
// the live service, the card reader on "Leser" at "Baudrate" (none for 0), the relay settings
// and the relay worker.
void StartTerminalDevices();

// The shut-down of the services: the live service's subscribed flag, the reconnect thread, the
// card reader, the relay worker (every relay off), the live service's connection, the member
// cache when it changed, the customer group and location caches. Also after a start that
// ended early: objects never started are built and stopped as they are.
void StopTerminalServices();

// True when a service thread outlived its bounded stop and still runs.
bool ServiceThreadsStillRunning();

// After the last shut-down step: when a service thread outlived its bounded stop, ends the
// process here (_exit with exitCode) with the standard streams flushed, so that nothing is
// destroyed under the running thread. Otherwise returns, and the run time destroys the
// process-wide objects as usual.
void EndProcessIfThreadsOverran(int exitCode);
