#pragma once
// One use of a device by a member: the day and the fee. Plain value.
//
// Stored as one 32-bit word:
//   bits 0-4    day of month 1-31; 0 = no date
//   bits 5-15   months since January 2015: (year - 2015) * 12 + (month - 1)
//   bits 16-31  fee in cents, 0-65535
// which covers January 2015 to August 2185. A date before January 2015 (a computer whose clock
// was reset and never set again) is kept as the same day of January 2015, so that it is stored
// and counted as a use of the first month the word can hold.
#include "foundation/time/CDate.h"
#include "platform/WinTypes.h"

class VekItem {
public:
    static constexpr DWORD kMaxFee = 0xFFFF;

    VekItem() = default;
    VekItem(const CDate& date, DWORD fee) : m_date(date), m_fee(fee) {}

    const CDate& GetDate() const { return m_date; }
    // Cents; 0 is a free use.
    DWORD GetFee() const { return m_fee; }
    bool IsFree() const { return m_fee == 0; }

    // A day past the end of its month is stored as the month's last day. A fee above 65535 cents
    // is stored as 65535, so that a paid use never reads back as free.
    DWORD ToWord() const;
    static VekItem FromWord(DWORD word);

    // The date as a use word keeps it: before January 2015, the same day of January 2015 (the
    // first such date of the run is logged); any other date as it is.
    static CDate StorableDate(const CDate& date);

private:
    CDate m_date;
    DWORD m_fee { 0 };
};
