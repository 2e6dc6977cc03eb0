/*
 * Packs a use's day and fee into one 32-bit word and back, moving dates before 2015 into the first
 * month the word can hold.
 */
#include "devices/members/VekItem.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {
constexpr int kFirstYear = 2015;
}

CDate VekItem::StorableDate(const CDate& date)
{
    if (date.IsEmpty() || date.GetYear() >= kFirstYear)
        return date;
    static std::atomic<bool> logged {false};
    // The exchange lets exactly one caller see false, even when several threads arrive together.
    if (!logged.exchange(true))
        std::fprintf(stderr,
                     "usage record: the date %04d-%02d-%02d lies before January %d (is the clock set?); "
                     "counted as January %d\n",
                     date.GetYear(), date.GetMonth(), date.GetDay(), kFirstYear, kFirstYear);
    CDate first;
    first.Set(date.GetDay(), 1, kFirstYear);
    return first;
}

DWORD VekItem::ToWord() const
{
    // Capped before the shift: 65536 would otherwise lose its only set bit and read back as 0, a
    // free use.
    const DWORD fee = std::min(m_fee, kMaxFee) << 16;
    if (m_date.IsEmpty())
        return fee;
    const CDate date = StorableDate(m_date);
    const int day = std::min(date.GetDay(), CDate::MonthLength(date.GetMonth(), date.GetYear()));
    // March 2024 gives 9 * 12 + 2 = 110; FromWord gets month 110 % 12 + 1 = 3 and year 110 / 12 +
    // 2015 = 2024.
    const int monthIndex = (date.GetYear() - kFirstYear) * 12 + (date.GetMonth() - 1);
    return fee | ((DWORD(monthIndex) << 5) & 0xFFFF) | (DWORD(day) & 31);
}

VekItem VekItem::FromWord(DWORD word)
{
    CDate date;
    const int day = int(word & 31);
    if (day != 0) {
        const int monthIndex = int((word >> 5) & 2047);
        date.Set(day, monthIndex % 12 + 1, monthIndex / 12 + kFirstYear);
    }
    return VekItem(date, word >> 16);
}
