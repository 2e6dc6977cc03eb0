/*
 * Turns the member's data and the rules into one fee per channel, from which the other functions
 * tell whether something can be started and which notice fits. The functions keep no state; fees
 * and channels belong together by index.
 */
#include "terminal/pages/CheckInFees.h"

namespace {

constexpr UINT kNoEntitlementText = 158;
constexpr UINT kAllBusyText = 159;

bool HasFreeUsesLeft(const CheckInMember& member, const CheckInRules& rules)
{
    // With 1 use allowed, a count of 0 leaves one and a count of 1 none. The unknown count -1
    // fails the first test.
    return member.freeUsesTaken >= 0 && member.freeUsesTaken < rules.freeUsesAllowed;
}

} // namespace

ChannelFees ComputeChannelFees(const Channels& channels, const CheckInMember& member, const CheckInRules& rules)
{
    ChannelFees fees{};
    for (size_t i = 0; i < channels.size(); ++i) {
        const RelaisItem& channel = channels[i];
        if (channel.name.IsEmpty())
            fees[i] = kNotOffered;
        else if (member.privileged)
            fees[i] = 0;
        else if (HasFreeUsesLeft(member, rules) && member.groups.ContainsAny(channel.groups))
            fees[i] = 0;
        else
            fees[i] = rules.sunbedFee > 0 ? rules.sunbedFee : kNotOffered;
    }
    return fees;
}

bool IsChannelOpen(const RelaisItem& channel, int fee)
{
    // A fee of 0 is free and therefore open; kNotOffered fails as a negative number.
    return fee >= 0 && !channel.name.IsEmpty() && channel.state == RelaisItem::Off;
}

bool AnyChannelOpen(const Channels& channels, const ChannelFees& fees)
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (IsChannelOpen(channels[i], fees[i])) return true;
    return false;
}

UINT NothingOpenNotice(const CheckInMember& member, const CheckInRules& rules)
{
    if (member.privileged) return kAllBusyText;
    return HasFreeUsesLeft(member, rules) ? kAllBusyText : kNoEntitlementText;
}
