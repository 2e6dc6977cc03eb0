#pragma once
// The relay controller: eight timed channels (RelaisItem) switched through one of three kinds
// of relay hardware, the relay settings and the free-use rule the terminal applies.
//
// A worker thread wakes every WorkerIntervalMs, steps every channel whose deadline has passed
// and hands the complete relay state to the sender (RelaisSender.h) whenever a channel changed,
// a start asked for it or, while a channel is on, the driver's repeat interval ran out. The
// sender puts the state onto the hardware on its own thread and sends a state that did not go
// through again until it does, so neither a slow relay nor a missing one delays the channels'
// timing. Failed sends are never shown from there: GetSendFault tells the user interface, and
// each change between working and failing is written to the log (stderr).
//
// Threads: the channel table, the send-needed flag and the settings fields are one shared state
// under one lock; every public operation may be called from any thread. The user-interface
// thread starts, clears and edits channels and runs LoadSettings, SaveSettings, StartWorker,
// StopWorker and the Edit operations; settings are changed while the worker is stopped. The
// serial port of the base class is used only by the drivers, on the sender's thread.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "devices/serial/CNewCommport.h"
#include "devices/relay/RelaisItem.h"
#include "devices/relay/RelaisSender.h"
#include "devices/Stammdaten.h"
#include "platform/StoppableThread.h"

class Relais : public CNewCommport {
public:
    static constexpr int ChannelCount = 8;
    static constexpr DWORD WorkerIntervalMs = 1000;
    static constexpr DWORD WorkerStopWaitMs = 5000;
    static constexpr DWORD SerialBoardRepeatMs = 5000;
    static constexpr DWORD WebRelayRepeatMs = 10000;
    // How long StopWorker waits for the all-off state to be tried once.
    static constexpr DWORD AllOffWaitMs = 10000;
    static constexpr DWORD RetryIntervalMs = 1000;
    static constexpr int SerialBoardBaud = 19200;
    static constexpr int ChannelRelaysBaud = 9600;

    // "RelaisTyp"; any other value is driven like SerialBoard (without its repeat).
    enum DriverType { SerialBoard = 0, ChannelRelays = 1, WebRelay = 2 };

    // Why the last send did not go through.
    // ErrorStatus: the web relay answered with a status other than 2xx and 401.
    enum class Fault { None, PortOpen, PortWrite, NoAnswer, Refused, ErrorStatus };

    Relais();
    // Stops the worker and the sender (aborting a web relay request under way, waiting for a
    // serial send) and closes the port.
    ~Relais() override;

    // Settings and channels back to their defaults; the web relay address and password stay.
    void ResetDefaults();
    // From and to the settings store (devices/Stammdaten.h); with the worker stopped.
    void LoadSettings();
    void SaveSettings();

    // Starts channel index (clamped to 0..7) for `seconds` in the on state. False when the
    // channel's cycle has no time at all; the channel then stays off.
    bool StartChannel(int index, UINT seconds);
    // Every channel off at once (settings stay).
    void ClearAll();

    // False when the worker could not be started.
    bool StartWorker();
    // Ends the worker (waiting at most WorkerStopWaitMs), switches every channel off and sends
    // the all-off state, waiting at most AllOffWaitMs for its first try; when that failed it
    // is tried again in the background. On the user-interface thread a port that cannot be
    // opened is shown in the COM error box.
    void StopWorker();
    bool IsWorkerRunning() const { return m_worker.IsRunning(); }
    // Every channel off, and the all-off state handed to the sender without waiting (nothing
    // without a port or address); the worker need not run. The start-up's first step with the
    // relays: what a run that ended without its shut-down (a crash, a power cut) left on goes
    // off, and a board that is not there yet gets it when it answers.
    void SwitchAllOff();

    // Runs the drinks dispenser dialog; on OK takes over channel 0's on time and groups, the
    // driver, port and address and writes the drinks fee, lock time and VAT index. The caller
    // saves the relay settings. False (nothing changed) on cancel or without a dialog.
    bool EditDrinksSettings(CWnd* parent);

    // Copies of the channels, for the tiles and the settings dialogs.
    RelaisItem GetChannel(int index) const;
    std::array<RelaisItem, ChannelCount> GetChannels() const;
    // Takes over the settings of a channel (name, waits, limits, groups); its cycle goes on.
    void SetChannelSettings(int index, const RelaisItem& settings);
    // Bit i set while channel i is on.
    BYTE GetRelayMask() const;

    int GetComPort() const;
    void SetComPort(int port);
    int GetDriverType() const;
    void SetDriverType(int type);
    CString GetWebRelayAddress() const;
    void SetWebRelayAddress(const CString& address);
    CString GetWebRelayPassword() const;
    void SetWebRelayPassword(const CString& password);
    int GetFreeUses() const;
    void SetFreeUses(int uses);
    int GetFreeUsePeriod() const;
    void SetFreeUsePeriod(int period);

    // None once the last state went through.
    Fault GetSendFault() const;

    // The drivers: one complete state each; true when it went through. The serial drivers
    // open the port, write and close it again; nothing is shown on a failure. They share the
    // controller's port, so one thread at a time: the sender's while the controller is in use.
    // Serial relay board: one frame 01 00 mask (mask ^ 01) at 19200 Bd.
    bool SendSerialBoard(int port, BYTE mask);
    // Per-channel serial relays: FF (channel + 1) (0 or 1) for each named channel, at 9600 Bd;
    // all off: FF n 00 for every channel 1 to 8, named or not.
    bool SendChannelRelays(int port, BYTE mask, BYTE named);
    // Web relay: GET http://address/FFE0<mask as two upper-case hex digits>; sent only when the
    // relay answers a 2xx status (401 or a refusal page: Refused; another status: ErrorStatus).
    bool SendWebRelay(const CString& address, const CString& password, BYTE mask);

    static bool RepeatsWhileOn(int driverType) { return driverType == SerialBoard || driverType == WebRelay; }
    static DWORD RepeatIntervalMs(int driverType)
    {
        return driverType == WebRelay ? WebRelayRepeatMs : SerialBoardRepeatMs;
    }

protected:
    // One pass of the worker: steps the channels whose deadline has passed and gives the state
    // to send, if one is due and the driver has a port or address. repeatDeadline is the
    // worker's own: when the next repeat is due.
    std::optional<RelaisOutput> WorkerPass(ULONGLONG& repeatDeadline);

private:
    void WorkerLoop(platform::StoppableThread& self);
    // ClearAll, then the all-off state to the sender: its ticket, none when not configured.
    std::optional<uint64_t> SubmitAllOff();
    // Sends through the driver of the output's type and records the outcome (sender thread).
    bool Transmit(const RelaisOutput& output);
    bool SendOutput(const RelaisOutput& output);
    void NoteFault(Fault fault, int error = 0);
    void ReportFaultChange(const RelaisOutput& output, Fault fault, int error) const;
    // The state as it stands, when the driver is configured (lock held).
    std::optional<RelaisOutput> ConfiguredOutput() const;
    BYTE MaskLocked() const;
    BYTE NamedLocked() const;
    static int ClampIndex(int index);

    // What the settings store keeps of the controller besides the channels.
    struct Settings {
        int comPort = 0;
        int driverType = SerialBoard;
        CString address;
        CString password = Stammdaten::DefaultRelaisPasswort;
        int freeUses = 1;
        int freeUsePeriod = 0;
    };

    mutable std::mutex m_lock;  // guards everything below up to the threads
    std::array<RelaisItem, ChannelCount> m_channels;
    bool m_sendNeeded = false;
    Settings m_settings;
    Fault m_fault = Fault::None;
    int m_faultPort = 0;
    int m_faultError = 0;

    // Outcome of the send under way; only the thread that runs a driver touches these.
    Fault m_attemptFault = Fault::None;
    int m_attemptError = 0;

    std::unique_ptr<RelaisSender> m_sender;
    platform::StoppableThread m_worker;
};

// The process-wide controller, built on first use.
Relais& GetRelais();
