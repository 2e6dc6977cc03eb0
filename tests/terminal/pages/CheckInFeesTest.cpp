// The fee rules of the check-in over member type, groups, free uses, the sunbed fee and busy
// channels.
#include <gtest/gtest.h>

#include "terminal/pages/CheckInFees.h"

namespace {

// A short name that keeps the eight fees of a case on one line of the table.
constexpr int X = kNotOffered;

// Channels 0-2 named and allowed for group 4, channel 3 named and allowed for group 9, channel
// 4 named without groups, the rest without a name; busy marks the channels that are on.
Channels MakeChannels(std::initializer_list<int> busy = {})
{
    Channels channels;
    for (int i = 0; i < 5; ++i) channels[size_t(i)].name.Format("Bank %d", i + 1);
    for (int i = 0; i < 3; ++i) channels[size_t(i)].groups.Add(4);
    channels[3].groups.Add(9);
    // Busy changes the state alone; names and groups stay, so a busy channel still gets its fee.
    for (int i : busy) channels[size_t(i)].state = RelaisItem::On;
    return channels;
}

// The groups come as a comma list such as "9,4", and an empty text means none. A negative
// freeUsesTaken stands for a record that could not be read.
CheckInMember Member(bool privileged, const char* groups, int freeUsesTaken)
{
    CheckInMember member;
    member.privileged = privileged;
    member.groups.ParseList(groups);
    member.freeUsesTaken = freeUsesTaken;
    return member;
}

TEST(CheckInFees, ByMemberGroupsFreeUsesAndFee)
{
    struct Case {
        const char* what;
        CheckInMember member;
        CheckInRules rules;
        std::initializer_list<int> busy;
        ChannelFees fees;
        bool open;
        UINT notice;
    };
    // The rules are the free uses allowed and the fee. In the first case one use is allowed and
    // none taken, so channels 0-2, which share group 4 with the member, cost 0; channels 3 and 4
    // cost the fee of 500; 5-7 have no name and are not offered. With the use taken, or the record
    // unread, all five named channels cost the fee, and a fee of 0 or less offers none of them. A
    // privileged member gets every named channel for 0.
    const Case cases[] = {
        {"free use left in group 4", Member(false, "4", 0), {1, 500}, {}, {0, 0, 0, 500, 500, X, X, X}, true, 159},
        {"groups 9,4 meet both", Member(false, "9,4", 0), {1, 0}, {}, {0, 0, 0, 0, X, X, X, X}, true, 159},
        {"free use taken", Member(false, "4", 1), {1, 500}, {}, {500, 500, 500, 500, 500, X, X, X}, true, 158},
        {"taken and no fee", Member(false, "4", 1), {1, 0}, {}, {X, X, X, X, X, X, X, X}, false, 158},
        {"two allowed, one taken", Member(false, "4", 1), {2, 0}, {}, {0, 0, 0, X, X, X, X, X}, true, 159},
        {"no groups never free", Member(false, "", 0), {1, 0}, {}, {X, X, X, X, X, X, X, X}, false, 159},
        {"negative fee not offered", Member(false, "", 0), {1, -100}, {}, {X, X, X, X, X, X, X, X}, false, 159},
        {"record not read", Member(false, "4", -1), {1, 0}, {}, {X, X, X, X, X, X, X, X}, false, 158},
        {"record not read, fee", Member(false, "4", -1), {1, 250}, {}, {250, 250, 250, 250, 250, X, X, X}, true, 158},
        {"privileged", Member(true, "", 7), {1, 0}, {}, {0, 0, 0, 0, 0, X, X, X}, true, 159},
        {"privileged, all busy", Member(true, "", 0), {1, 0}, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0, X, X, X}, false, 159},
        {"free ones busy", Member(false, "4", 0), {1, 0}, {0, 1, 2}, {0, 0, 0, X, X, X, X, X}, false, 159},
    };
    for (const Case& c : cases) {
        const Channels channels = MakeChannels(c.busy);
        const ChannelFees fees = ComputeChannelFees(channels, c.member, c.rules);
        // The fees do not depend on what is busy: with all five channels on, a privileged member
        // still gets 0 for each, and it is AnyChannelOpen that turns false.
        EXPECT_EQ(fees, c.fees) << c.what;
        EXPECT_EQ(AnyChannelOpen(channels, fees), c.open) << c.what;
        // The notice matters when nothing is open, so its value in the other rows is not checked.
        // Among the closed cases, 158 belongs to free uses taken or a record not read, and 159 to
        // the rest.
        if (!c.open) EXPECT_EQ(NothingOpenNotice(c.member, c.rules), c.notice) << c.what;
    }
}

} // namespace
