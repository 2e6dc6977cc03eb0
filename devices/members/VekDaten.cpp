/*
 * Keeps one member's uses in the order they were added and counts the free ones in a period. Uses
 * are VekItem objects in memory and packed words in the archive, and Serialize converts both ways.
 * Dates are compared in their storable form, so that one before 2015 counts the same before and
 * after a save.
 */
#include "devices/members/VekDaten.h"

#include <new>

#include "data/archive/RecordArchive.h"

VekDaten::VekDaten() : CVarData(kType) { ResetFields(); }

void VekDaten::ResetFields()
{
    for (DWORD& seconds : m_lastDurations)
        seconds = 0;
    m_lastDrink.Clear();
    m_uses.RemoveAll();
}

void VekDaten::Reset()
{
    CVarData::Reset();
    ResetFields();
}

void VekDaten::Serialize(RecordArchive& archive)
{
    // The same calls load and store, so their order is the archive layout.
    CVarData::Serialize(archive);
    archive.SerializeDateTime(m_lastDrink);
    CDWordArray words;
    if (archive.IsStoring())
        for (int i = 0; i < m_uses.GetCount(); ++i)
            words.Add(m_uses.GetAt(i)->ToWord());
    archive.SerializeDWordArray(words);
    if (archive.IsLoading()) {
        m_uses.RemoveAll();
        for (const DWORD word : words)
            m_uses.Emplace(VekItem::FromWord(word));
    }
    // Each value only while the archive has room; a value that does not fit keeps its value.
    for (DWORD& seconds : m_lastDurations)
        archive.SerializeDWord(seconds);
}

int VekDaten::AddUse(const CDate& date, DWORD fee)
{
    std::unique_ptr<VekItem> use(new (std::nothrow) VekItem(date, fee));
    if (!use)
        return -1;
    m_uses.Add(std::move(use));
    // The 51st use pushes out index 0, which shifts the others down; the index returned is then
    // 49, not 50.
    while (m_uses.GetCount() > kMaxUses)
        m_uses.RemoveAt(0);
    return m_uses.GetCount() - 1;
}

int VekDaten::CountFreeUses(int period) const
{
    CDate now;
    now.SetToday();
    // A clock before the first storable month counts in that month, as the uses it dated.
    const CDate today = VekItem::StorableDate(now);
    CDate first = today;
    CDate last = today;
    switch (period) {
    case 0: break;
    case 1:
        // Weekdays count from Monday as 0: a Wednesday (2) goes back two days to Monday, and six
        // days on is Sunday.
        first.SubtractDays(today.GetWeekday());
        last = first;
        last.AddDays(6);
        break;
    case 2:
        first.Set(1, today.GetMonth(), today.GetYear());
        last.Set(CDate::MonthLength(today.GetMonth(), today.GetYear()), today.GetMonth(), today.GetYear());
        break;
    // Thirty days back plus today makes 31 days.
    default: first.SubtractDays(30); break;
    }
    int count = 0;
    for (int i = 0; i < m_uses.GetCount(); ++i) {
        const VekItem& use = *m_uses.GetAt(i);
        const CDate date = VekItem::StorableDate(use.GetDate());
        if (use.IsFree() && !date.IsEmpty() && first <= date && date <= last)
            ++count;
    }
    return count;
}

DWORD VekDaten::GetLastDuration(int channel) const
{
    return channel >= 0 && channel < kChannels ? m_lastDurations[channel] : 0;
}

void VekDaten::SetLastDuration(int channel, DWORD seconds)
{
    if (channel >= 0 && channel < kChannels)
        m_lastDurations[channel] = seconds;
}
