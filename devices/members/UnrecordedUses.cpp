/*
 * Formats one line for a use that is missing from a member's record and appends it to the staff's
 * list.
 */
#include "devices/members/UnrecordedUses.h"

#include "devices/members/StaffList.h"
#include "foundation/time/CDateTime.h"

bool LogUnrecordedUse(DWORD memberId, int channel, int fee)
{
    CDateTime now;
    now.SetNow();
    // Channel index 2 is listed as channel=3; kDrinkUse must be told apart first, or it would read
    // channel=0.
    const CString what = channel == kDrinkUse ? CString("drink") : FormatString("channel=%d", channel + 1);
    return AppendToStaffList(kUnrecordedUsesFileName, FormatString("%s\tmember=%lu\t%s\tfee=%d", now.FormatSql().GetString(),
                                                                   static_cast<unsigned long>(memberId),
                                                                   what.GetString(), fee));
}
