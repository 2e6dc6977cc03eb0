#include "devices/members/VekItem.h"

#include <algorithm>

namespace {
constexpr int kFirstYear = 2015;
}

DWORD VekItem::ToWord() const
{
    const DWORD fee = std::min(m_fee, kMaxFee) << 16;
    if (m_date.IsEmpty())
        return fee;
    const int day = std::min(m_date.GetDay(), CDate::MonthLength(m_date.GetMonth(), m_date.GetYear()));
    const int monthIndex = (m_date.GetYear() - kFirstYear) * 12 + (m_date.GetMonth() - 1);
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
