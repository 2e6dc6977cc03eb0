/*
 * Runs the timers of the relay channels and turns their on/off states into masks for the
 * configured relay driver. StartChannel and the worker's passes step the channels; when something
 * must be sent, a pass copies settings and masks into a RelaisOutput and submits it to m_sender,
 * which calls back into Transmit. m_lock guards the settings, channels, send flag and last fault,
 * and is not held while a driver talks to the device. Shutting down stops the worker first and
 * then submits the all-off state.
 */
#include "devices/relay/Relais.h"

#include <cstdio>
#include <cstring>

#include "data/http/HttpSettings.h"
#include "devices/relay/RelaisDialogs.h"
#include "devices/Stammdaten.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"

namespace {

// The returned copy is made before the guard releases the lock. The mutex is not recursive, so
// code that already holds m_lock must use the field directly.
template <typename T>
T ReadLocked(std::mutex& lock, const T& field)
{
    std::lock_guard guard(lock);
    return field;
}

template <typename T>
void WriteLocked(std::mutex& lock, T& field, const T& value)
{
    std::lock_guard guard(lock);
    field = value;
}

} // namespace

Relais::Relais()
{
    GetHttpSettings(); // built before the controller, so that it outlives a send at exit
    SetBaudRate(SerialBoardBaud);
    // The callback captures this and uses the port and the fault fields, so the sender must not
    // outlive them.
    m_sender = std::make_unique<RelaisSender>([this](const RelaisOutput& output) { return Transmit(output); },
                                              RetryIntervalMs);
    ResetDefaults();
}

Relais::~Relais()
{
    m_worker.Stop(INFINITE); // a pass never blocks, so this is short
    // The worker submits to the sender and the sender's callback uses the port, hence the order:
    // worker, sender, port.
    m_sender.reset();
    Close();
}

Relais& GetRelais()
{
    static Relais relais;
    return relais;
}

// An index below 0 becomes the first channel and one past the end the last, so array access stays
// in bounds.
int Relais::ClampIndex(int index) { return index < 0 ? 0 : (index >= ChannelCount ? ChannelCount - 1 : index); }

void Relais::ResetDefaults()
{
    std::lock_guard guard(m_lock);
    m_sendNeeded = false;
    Settings defaults;
    // The web relay's address and password survive a reset; the other settings return to their
    // defaults.
    defaults.address = m_settings.address;
    defaults.password = m_settings.password;
    m_settings = defaults;
    for (RelaisItem& channel : m_channels)
        channel.Reset();
}

void Relais::LoadSettings()
{
    // Everything is read into locals before the lock is taken, so a worker pass neither waits for
    // the store nor sees half-loaded settings.
    Stammdaten store;
    std::array<RelaisItem, ChannelCount> channels;
    for (int i = 0; i < ChannelCount; ++i)
        store.GetRelaisItem(i, channels[size_t(i)]);
    Settings settings;
    settings.comPort = store.GetRelais();
    settings.freeUses = store.GetRelaisAnzahl();
    settings.freeUsePeriod = store.GetRelaisWdh();
    settings.driverType = store.GetRelaisTyp();
    settings.address = store.GetRelaisIp();
    settings.password = store.GetRelaisPasswort();

    std::lock_guard guard(m_lock);
    m_settings = settings;
    // Replaces each channel whole, its state and deadline included.
    m_channels = channels;
}

void Relais::SaveSettings()
{
    std::array<RelaisItem, ChannelCount> channels;
    Settings settings;
    {
        // Copies under the lock and writes to the store after releasing it, so slow storage does
        // not hold up the worker.
        std::lock_guard guard(m_lock);
        channels = m_channels;
        settings = m_settings;
    }
    Stammdaten store;
    store.SetRelais(settings.comPort);
    store.SetRelaisAnzahl(settings.freeUses);
    store.SetRelaisWdh(settings.freeUsePeriod);
    store.SetRelaisTyp(settings.driverType);
    store.SetRelaisIp(settings.address);
    store.SetRelaisPasswort(settings.password);
    for (int i = 0; i < ChannelCount; ++i)
        store.SetRelaisItem(i, channels[size_t(i)]);
}

bool Relais::StartChannel(int index, UINT seconds)
{
    std::lock_guard guard(m_lock);
    RelaisItem& channel = m_channels[size_t(ClampIndex(index))];
    // Remembered before the state is reset, because the send decision below compares it with the
    // state after Step.
    const bool wasOn = channel.IsOn();
    // Starting a channel that is already running begins its sequence anew: Step is called from Off
    // with the old deadline gone.
    channel.state = RelaisItem::Off;
    channel.deadline = 0;
    channel.start = 0;
    channel.duration = seconds;
    if (!channel.Step())
        return false;
    // Only ever raised here: a start that leaves the mask as it was must not take back the
    // send another channel's start asked for.
    if (channel.IsOn() != wasOn)
        m_sendNeeded = true;
    return true;
}

void Relais::ClearAll()
{
    std::lock_guard guard(m_lock);
    // Taken before the loop, which clears the states the mask is computed from.
    const bool anyOn = MaskLocked() != 0;
    for (RelaisItem& channel : m_channels) {
        channel.state = RelaisItem::Off;
        channel.deadline = 0;
        channel.start = 0;
    }
    // A running worker must put the relays that were on off.
    m_sendNeeded = anyOn;
}

bool Relais::StartWorker()
{
    m_worker.Start([this](platform::StoppableThread& self) { WorkerLoop(self); });
    return m_worker.IsRunning();
}

// Returns the ticket for waiting on this particular send, or nothing when no relay is configured.
std::optional<uint64_t> Relais::SubmitAllOff()
{
    // ClearAll takes m_lock itself, so it has to run before the lock is taken here.
    ClearAll();
    std::optional<RelaisOutput> allOff;
    {
        std::lock_guard guard(m_lock);
        // The all-off state is submitted directly below; leaving the flag set would make a running
        // worker send again.
        m_sendNeeded = false;
        allOff = ConfiguredOutput();
    }
    if (!allOff)
        return std::nullopt;
    return m_sender->Submit(*allOff);
}

void Relais::SwitchAllOff() { SubmitAllOff(); }

void Relais::StopWorker()
{
    // The worker is stopped before the all-off state is submitted, so that a later pass does not
    // follow it with another output.
    m_worker.Stop(WorkerStopWaitMs);
    const std::optional<uint64_t> ticket = SubmitAllOff();
    // The order matters: without a ticket there is nothing to wait for, and the message below is
    // left to the user-interface thread.
    if (!ticket || m_sender->WaitForAttempt(*ticket, AllOffWaitMs) || !platform::IsUiThread())
        return;
    int port = 0, error = 0;
    {
        // Port and error are copied so that the message box opens with the lock released; Transmit
        // needs the lock to record its result.
        std::lock_guard guard(m_lock);
        if (m_fault != Fault::PortOpen)
            return;
        port = m_faultPort;
        error = m_faultError;
    }
    platform::UiMessageBox(OpenErrorText(port, error), MB_ICONEXCLAMATION, 0);
}

void Relais::WorkerLoop(platform::StoppableThread& self)
{
    // Belongs to this thread alone and is handed to each pass by reference; the lock here is for
    // reading the driver type.
    ULONGLONG repeatDeadline;
    {
        std::lock_guard guard(m_lock);
        repeatDeadline = GetTickCount64() + RepeatIntervalMs(m_settings.driverType);
    }
    // The first pass runs before any wait, so a channel started before the worker is sent at once.
    do {
        if (const std::optional<RelaisOutput> output = WorkerPass(repeatDeadline))
            m_sender->Submit(*output);
    } while (!self.WaitForStop(WorkerIntervalMs));
}

std::optional<RelaisOutput> Relais::WorkerPass(ULONGLONG& repeatDeadline)
{
    std::lock_guard guard(m_lock);
    const ULONGLONG now = GetTickCount64();
    bool changed = false;
    int on = 0;
    for (RelaisItem& channel : m_channels) {
        // An Off channel is left alone until StartChannel moves it. A channel takes at most one
        // step per pass, and only from its deadline on.
        if (channel.state > RelaisItem::Off && now >= channel.deadline && channel.Step())
            changed = true;
        if (channel.IsOn())
            ++on;
    }
    // Uses the count taken after the steps, so a channel that has just gone off no longer causes a
    // repeat.
    const bool repeatDue = RepeatsWhileOn(m_settings.driverType) && on > 0 && now >= repeatDeadline;
    if (!changed && !m_sendNeeded && !repeatDue)
        return std::nullopt;
    m_sendNeeded = false;
    // Every send moves the repeat deadline, so a repeat comes one full interval after the last
    // output, whatever caused that one.
    repeatDeadline = GetTickCount64() + RepeatIntervalMs(m_settings.driverType);
    return ConfiguredOutput();
}

std::optional<RelaisOutput> Relais::ConfiguredOutput() const
{
    const Settings& settings = m_settings;
    // The web relay needs an address; every other driver type needs a COM port other than 0.
    const bool configured = settings.driverType == WebRelay ? !settings.address.IsEmpty() : settings.comPort != 0;
    if (!configured)
        return std::nullopt;
    // A complete copy, so the sender can work on it without the lock while settings and channels
    // go on changing.
    RelaisOutput output;
    output.driverType = settings.driverType;
    output.port = settings.comPort;
    output.address = settings.address;
    output.password = settings.password;
    output.mask = MaskLocked();
    output.named = NamedLocked();
    return output;
}

// The caller must hold m_lock. Channel index i sets bit i: with channels 0 and 2 on, the mask is 1
// + 4 = 5.
BYTE Relais::MaskLocked() const
{
    BYTE mask = 0;
    for (int i = 0; i < ChannelCount; ++i)
        if (m_channels[size_t(i)].IsOn())
            mask |= BYTE(1u << i);
    return mask;
}

// The caller must hold m_lock. The channel relay driver uses these bits to choose which relays to
// address while at least one is on.
BYTE Relais::NamedLocked() const
{
    BYTE named = 0;
    for (int i = 0; i < ChannelCount; ++i)
        if (!m_channels[size_t(i)].name.IsEmpty())
            named |= BYTE(1u << i);
    return named;
}

bool Relais::SendOutput(const RelaisOutput& output)
{
    switch (output.driverType) {
    case ChannelRelays:
        return SendChannelRelays(output.port, output.mask, output.named);
    case WebRelay:
        return SendWebRelay(output.address, output.password, output.mask);
    // A driver type other than the two above is treated as the serial board.
    default:
        return SendSerialBoard(output.port, output.mask);
    }
}

// Holds the reason for the current attempt only; Transmit copies it under m_lock into the fields
// other threads read.
void Relais::NoteFault(Fault fault, int error)
{
    m_attemptFault = fault;
    m_attemptError = error;
}

bool Relais::Transmit(const RelaisOutput& output)
{
    // Clears the reason left by the previous attempt.
    NoteFault(Fault::None);
    const bool sent = SendOutput(output);
    const Fault fault = sent ? Fault::None : m_attemptFault;
    bool changed;
    {
        std::lock_guard guard(m_lock);
        const int error = sent ? 0 : m_attemptError;
        // Reports changes, not attempts: if COM3 keeps failing with the same fault and error, one
        // line is logged; a different error or port logs another, and so does the first success
        // afterwards.
        changed = fault != m_fault || (!sent && (m_faultPort != output.port || m_faultError != error));
        m_fault = fault;
        m_faultPort = output.port;
        m_faultError = error;
    }
    if (changed)
        ReportFaultChange(output, fault, m_attemptError);
    return sent;
}

void Relais::ReportFaultChange(const RelaisOutput& output, Fault fault, int error) const
{
    const char* driver = output.driverType == WebRelay        ? "web relay"
                         : output.driverType == ChannelRelays ? "channel relays"
                                                               : "relay board";
    CString where;
    if (output.driverType == WebRelay)
        where = output.address;
    else
        where.Format("COM%d", output.port);
    // Called only on a change, so None here means that an earlier fault has ended. The error is a
    // system error number for PortOpen and the answer's status for ErrorStatus.
    switch (fault) {
    case Fault::None:
        std::fprintf(stderr, "relay: %s at %s switched again\n", driver, where.GetString());
        break;
    case Fault::PortOpen:
        std::fprintf(stderr, "relay: %s at %s: the port cannot be opened (%s)\n", driver, where.GetString(),
                     std::strerror(error));
        break;
    case Fault::PortWrite:
        std::fprintf(stderr, "relay: %s at %s: writing to the port failed\n", driver, where.GetString());
        break;
    case Fault::NoAnswer:
        std::fprintf(stderr, "relay: %s at %s does not answer\n", driver, where.GetString());
        break;
    case Fault::Refused:
        std::fprintf(stderr, "relay: %s at %s refused the credentials\n", driver, where.GetString());
        break;
    case Fault::ErrorStatus:
        std::fprintf(stderr, "relay: %s at %s answered with status %d\n", driver, where.GetString(), error);
        break;
    }
}

bool Relais::EditDrinksSettings(CWnd* parent)
{
    Stammdaten settings;
    GetraenkRelaisDlgFields fields;
    fields.lockMinutes = settings.GetSperrenGetraenk();
    fields.feeCents = settings.GetGebuehrGetraenk();
    fields.vatIndex = settings.GetUstGetraenk();
    {
        // The lock covers just the copying; the dialog runs without it, so worker passes continue
        // while it is open.
        std::lock_guard guard(m_lock);
        // The drinks dispenser is the first channel.
        const RelaisItem& dispenser = m_channels[0];
        fields.port = m_settings.comPort;
        fields.onSeconds = int(dispenser.minimum);
        fields.freeGroups.Copy(dispenser.groups);
        fields.address = m_settings.address;
        fields.driverType = m_settings.driverType;
    }
    // Leaving here changes neither the channel nor the stored values.
    if (!RunGetraenkRelaisDialog(fields, parent))
        return false;
    {
        std::lock_guard guard(m_lock);
        RelaisItem& dispenser = m_channels[0];
        // All three get the same value, so an entry of 5 leaves 5 seconds as the only possible
        // duration; the waits before and after are dropped.
        dispenser.duration = dispenser.minimum = dispenser.maximum = UINT(fields.onSeconds);
        dispenser.waitBefore = dispenser.waitAfter = 0;
        dispenser.groups.Copy(fields.freeGroups);
        m_settings.driverType = fields.driverType;
        m_settings.comPort = fields.port;
        m_settings.address = fields.address;
    }
    // Fee, lock time and VAT index go to the store now, whereas the channel and relay settings
    // above stay in memory until SaveSettings.
    settings.SetGebuehrGetraenk(fields.feeCents);
    settings.SetSperrenGetraenk(fields.lockMinutes);
    settings.SetUstGetraenk(fields.vatIndex);
    return true;
}

RelaisItem Relais::GetChannel(int index) const
{
    std::lock_guard guard(m_lock);
    // Returns a copy, which does not follow later steps of the channel.
    return m_channels[size_t(ClampIndex(index))];
}

std::array<RelaisItem, Relais::ChannelCount> Relais::GetChannels() const
{
    std::lock_guard guard(m_lock);
    return m_channels;
}

void Relais::SetChannelSettings(int index, const RelaisItem& settings)
{
    std::lock_guard guard(m_lock);
    m_channels[size_t(ClampIndex(index))].CopySettingsFrom(settings);
}

BYTE Relais::GetRelayMask() const
{
    std::lock_guard guard(m_lock);
    return MaskLocked();
}

Relais::Fault Relais::GetSendFault() const
{
    std::lock_guard guard(m_lock);
    return m_fault;
}

// Each accessor locks for itself, so a worker pass can run between two setters and see the first
// change without the second.
int Relais::GetComPort() const { return ReadLocked(m_lock, m_settings.comPort); }
void Relais::SetComPort(int port) { WriteLocked(m_lock, m_settings.comPort, port); }
int Relais::GetDriverType() const { return ReadLocked(m_lock, m_settings.driverType); }
void Relais::SetDriverType(int type) { WriteLocked(m_lock, m_settings.driverType, type); }
CString Relais::GetWebRelayAddress() const { return ReadLocked(m_lock, m_settings.address); }
void Relais::SetWebRelayAddress(const CString& address) { WriteLocked(m_lock, m_settings.address, address); }
CString Relais::GetWebRelayPassword() const { return ReadLocked(m_lock, m_settings.password); }
void Relais::SetWebRelayPassword(const CString& password) { WriteLocked(m_lock, m_settings.password, password); }
int Relais::GetFreeUses() const { return ReadLocked(m_lock, m_settings.freeUses); }
void Relais::SetFreeUses(int uses) { WriteLocked(m_lock, m_settings.freeUses, uses); }
int Relais::GetFreeUsePeriod() const { return ReadLocked(m_lock, m_settings.freeUsePeriod); }
void Relais::SetFreeUsePeriod(int period) { WriteLocked(m_lock, m_settings.freeUsePeriod, period); }
