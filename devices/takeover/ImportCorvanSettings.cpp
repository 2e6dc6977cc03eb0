/*
 * Maps the sibling's stored devices onto this terminal's card reader, relay controller and
 * settings. The device list is loaded first and, if that fails, nothing is touched; then each
 * device goes by its type number to one of three relay routines or the card reader case, and other
 * types are passed over. The relay routines share one pattern: reset the controller, set port and
 * terminal type, then copy a channel, change it and hand it back. Groups travel by name, since a
 * position in the sibling's file is not an id here.
 */
#include "devices/takeover/ImportCorvanSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "devices/takeover/CCorvanGruppen.h"
#include "devices/takeover/CDataRegistry.h"
#include "devices/takeover/CGeraetListe.h"
#include "devices/takeover/CorvanDevices.h"
#include "devices/takeover/CorvanPaths.h"
#include "devices/webapi/GroupList.h"
#include "devices/serial/Leser.h"
#include "devices/relay/Relais.h"
#include "devices/Stammdaten.h"
#include "devices/desktop/TerminalType.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/Translation.h"

namespace {

using namespace Corvan;

constexpr UINT kSunbedNameId = 177;  // "Sonnenbank %d"

enum FreeUsePeriod { kPerDay = 0, kPerWeek = 1 };

// Widens before multiplying, so a damaged count such as 100000000 minutes gives 6000000000 instead
// of overflowing an int before BoundSeconds sees it.
UINT MinutesToSeconds(int minutes) { return RelaisItem::BoundSeconds(static_cast<long long>(minutes) * 60); }

// The price in cents, rounded half away from zero.
int PriceToCents(double price)
{
    // Adding half a cent away from zero and then cutting the fraction does the rounding: 0.125
    // gives 13, -0.125 gives -13.
    const double cents = price * 100 + (price < 0 ? -0.5 : 0.5);
    if (!std::isfinite(cents))
        return 0;
    // Clamped while still a double, because converting one outside int's range is undefined; NaN
    // and infinity have already become 0.
    return int(std::clamp(std::trunc(cents), double(INT_MIN), double(INT_MAX)));
}

// The terminal's group named like the sibling's group at that position.
std::optional<DWORD> FindGroupId(const CCorvanGruppen& siblingGroups, int index)
{
    // Goes from position to name to id. There is no value when the sibling has no name there or
    // the terminal has no group so called, and AllowGroup then adds nothing.
    const CString name = siblingGroups.GetName(index);
    if (name.IsEmpty())
        return std::nullopt;
    const GroupList& groups = GetGroupList();
    const int found = groups.IndexOfName(name);
    if (found < 0)
        return std::nullopt;
    return groups.GetIdAt(found);
}

void AllowGroup(RelaisItem& channel, std::optional<DWORD> group)
{
    if (group && channel.groups.Find(*group) < 0)
        channel.groups.Add(*group);
}

void SetTimes(RelaisItem& channel, int waitBeforeMinutes, int waitAfterMinutes, int durationMinutes)
{
    channel.waitBefore = MinutesToSeconds(waitBeforeMinutes);
    channel.waitAfter = MinutesToSeconds(waitAfterMinutes);
    // Minimum and maximum are equal because the sibling stores one fixed duration; its defaults of
    // 2, 1 and 8 minutes ask for 120, 60 and 480 seconds.
    channel.minimum = channel.maximum = MinutesToSeconds(durationMinutes);
}

void WriteSunbedTerminal(Stammdaten& settings)
{
    settings.WriteGlobalInt("GebuehrSolar", 0);
    settings.WriteGlobalInt("TerminalTyp", kSunbedTerminal);
}

void TakeOverSunbedBoard(const CRelaisGeraet& board, const CCorvanGruppen& siblingGroups, Stammdaten& settings)
{
    Relais& relais = GetRelais();
    relais.ResetDefaults();
    relais.SetComPort(board.m_port);
    relais.SetFreeUsePeriod(kPerDay);
    relais.SetFreeUses(1);
    WriteSunbedTerminal(settings);
    const std::optional<DWORD> group = FindGroupId(siblingGroups, board.m_groupIndex);
    // Sunbeds beyond the eighth all land on the last channel, which keeps the last one's name.
    for (int sunbed = 1; sunbed <= std::min(board.m_sunbedCount, Relais::ChannelCount); ++sunbed) {
        const int index = sunbed - 1;
        // With 10 sunbeds, channels 0 to 6 are numbered 1 to 7 and channel 7 gets 10; with 3, the
        // numbers are simply 1 to 3.
        const int number = sunbed == Relais::ChannelCount ? std::max(board.m_sunbedCount, sunbed) : sunbed;
        // A copy: the changes below reach the controller only through SetChannelSettings.
        RelaisItem channel = relais.GetChannel(index);
        FormatText(channel.name, kSunbedNameId, number);
        SetTimes(channel, board.m_waitBeforeMinutes, board.m_waitAfterMinutes, board.m_durationMinutes);
        AllowGroup(channel, group);
        relais.SetChannelSettings(index, channel);
    }
}

void TakeOverDrinksRelay(const CRelais2Geraet& device, const CCorvanGruppen& siblingGroups,
                         CDataRegistry& siblingOptions, Stammdaten& settings)
{
    Relais& relais = GetRelais();
    relais.ResetDefaults();
    settings.SetSperrenGetraenk(device.m_lockMinutes);
    const int fee = siblingOptions.GetGetraenkeBerechnen() != 0 ? PriceToCents(siblingOptions.GetGetraenkePreis()) : 0;
    settings.SetGebuehrGetraenk(fee);
    settings.WriteGlobalInt("TerminalTyp", kDrinksTerminal);
    relais.SetComPort(device.m_port);
    RelaisItem channel = relais.GetChannel(0);
    channel.waitBefore = channel.waitAfter = 0;
    channel.minimum = channel.maximum = RelaisItem::BoundSeconds(device.m_onSeconds);
    AllowGroup(channel, FindGroupId(siblingGroups, device.m_groupIndex));
    relais.SetChannelSettings(0, channel);
}

void TakeOverNamedBoard(const CRelaisGeraet3& board, const CCorvanGruppen& siblingGroups,
                        CDataRegistry& siblingOptions, Stammdaten& settings)
{
    Relais& relais = GetRelais();
    relais.ResetDefaults();
    relais.SetComPort(board.m_port);
    relais.SetFreeUsePeriod(siblingOptions.GetRelaisZutritt() != 0 ? kPerWeek : kPerDay);
    relais.SetFreeUses(1);
    WriteSunbedTerminal(settings);
    // The count comes from the file, but there are just 8 records: -1 becomes 0 and takes no
    // channel, 12 becomes 8.
    const int count = std::clamp(board.m_channelCount, 0, CRelaisGeraet3::kChannelCount);
    for (int index = 0; index < count; ++index) {
        const CRelaisGeraet3::Channel& record = board.m_channels[size_t(index)];
        RelaisItem channel = relais.GetChannel(index);
        channel.name = record.name;
        SetTimes(channel, record.waitBeforeMinutes, record.waitAfterMinutes, record.durationMinutes);
        AllowGroup(channel, FindGroupId(siblingGroups, record.groupIndex));
        relais.SetChannelSettings(index, channel);
    }
}

} // namespace

int ImportCorvanSettings()
{
    CGeraetListe devices;
    if (!devices.Load(GetCorvanComputerName()))
        return 0;

    CDataRegistry siblingOptions;
    Stammdaten settings;
    CCorvanKundengruppen siblingGroups;
    if (!siblingGroups.Load())
        siblingGroups.Clear();  // a part of a damaged file names no group

    int result = 0;
    for (const auto& device : devices.GetDevices()) {
        // The casts below need the object's class to match its type number. A CMBRLeser derives
        // from CMagnetLeser but carries its own type, so its port is not taken over. The relay
        // devices all write to one controller, so with several in the list the last one's port and
        // terminal type stand.
        switch (device->GetType()) {
        case kMagnetLeser: {
            const int port = static_cast<const CMagnetLeser&>(*device).m_port;
            GetCardReader().SetPort(port);
            settings.WriteLocalInt("Leser", port);
            break;
        }
        case kRelaisGeraet:
            TakeOverSunbedBoard(static_cast<const CRelaisGeraet&>(*device), siblingGroups, settings);
            result = 1;
            break;
        case kRelais2Geraet:
            TakeOverDrinksRelay(static_cast<const CRelais2Geraet&>(*device), siblingGroups, siblingOptions, settings);
            result = 1;
            break;
        case kRelaisGeraet3:
            TakeOverNamedBoard(static_cast<const CRelaisGeraet3&>(*device), siblingGroups, siblingOptions, settings);
            result = 1;
            break;
        default:
            break;
        }
    }
    return result;
}

// Tests only that the file exists; ImportCorvanSettings may still fail to read it and return 0.
bool HasCorvanDeviceList() { return FileExists(GetCorvanDeviceListPath(GetCorvanComputerName())); }
