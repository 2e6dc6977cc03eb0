#pragma once
// What a checked-in member may use: the fee of each relay channel and the notice when nothing
// is open. Pure rules over copies of the channels and the member's data, so that the page's
// check-in and its tests share them.
#include <array>

#include "devices/relay/Relais.h"
#include "foundation/containers/MyDWordArray.h"

inline constexpr int kNotOffered = -1;  // a channel's fee: not open to this member

struct CheckInMember {
    bool privileged = false;  // "typ" 2: every named channel free
    CMyDWordArray groups;     // "grp"
    // Free uses in the period so far; -1 when the usage record could not be read, so that no
    // free use is granted on a count that is not known.
    int freeUsesTaken = 0;
};

struct CheckInRules {
    int freeUsesAllowed = 1;  // "RelaisAnzahl"
    int sunbedFee = 0;        // "GebuehrSolar", cents; 0 or less: nothing to pay for
};

using ChannelFees = std::array<int, Relais::ChannelCount>;
using Channels = std::array<RelaisItem, Relais::ChannelCount>;

// Per channel, in this order: no name: not offered; privileged: free; free uses left and one
// of the member's groups allowed on the channel: free; else the sunbed fee when above 0, else
// not offered.
ChannelFees ComputeChannelFees(const Channels& channels, const CheckInMember& member, const CheckInRules& rules);

// A channel the member can start now: offered, named and off.
bool IsChannelOpen(const RelaisItem& channel, int fee);
bool AnyChannelOpen(const Channels& channels, const ChannelFees& fees);

// The string shown when no channel is open: 159 (all possible devices busy) for a privileged
// member, 158 (no entitlement or visits used up) when the free uses are used up or unknown,
// else 159.
UINT NothingOpenNotice(const CheckInMember& member, const CheckInRules& rules);
