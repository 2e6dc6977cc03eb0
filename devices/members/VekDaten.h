#pragma once
// A member's usage record: one record of type 11 in the process's record store per member, whose
// id is the member's id. It holds the member's last 50 uses (day and fee), the time of the last
// drink and the duration last chosen on each of the eight relay channels, and counts the free
// uses in the current day, week or month. Terminals sharing a data folder share the records.
//
// The terminal page changes a member's record with UpdateRecord (CVarData.h), which loads it
// under its lock, creates it when missing and saves it:
//   VekDaten record;
//   record.UpdateRecord(memberId, [&] { record.AddUse(today, fee); return true; });
// and reads it with LoadRecord, whose result says whether the record could not be read (then the
// free uses are not known; they must not be counted as 0).
//
// Archive layout (32-bit values): last drink (two packed words), the uses (count, then one word
// per use as VekItem.h packs it, oldest first), the eight last durations (channel 1 first).
//
// A value on the stack of one thread.
#include "data/store/CVarData.h"
#include "devices/members/VekItem.h"
#include "foundation/time/CDateTime.h"
#include "foundation/containers/ClassArray.h"

class VekDaten : public CVarData {
public:
    static constexpr DWORD kType = 11;
    static constexpr int kMaxUses = 50;
    static constexpr int kChannels = 8;

    VekDaten();

    // The base record's fields, the last drink, the durations and all uses.
    void Reset() override;
    void Serialize(RecordArchive& archive) override;

    // Appends a use; beyond 50 the oldest go. The index of the new use, or -1 when there is no
    // memory for it (nothing changes then).
    int AddUse(const CDate& date, DWORD fee);
    // Uses with fee 0 dated inside the period: 0 today, 1 this week (Monday to Sunday), 2 this
    // month, any other value the last 31 days up to today.
    int CountFreeUses(int period) const;

    int GetUseCount() const { return m_uses.GetCount(); }
    // Null outside 0 .. count - 1.
    const VekItem* GetUse(int index) const { return m_uses.GetAt(index); }

    // Seconds last chosen on channel 0-7 (relay channel 1-8); 0 = none, and for other channels.
    DWORD GetLastDuration(int channel) const;
    void SetLastDuration(int channel, DWORD seconds);
    const CDateTime& GetLastDrink() const { return m_lastDrink; }
    void SetLastDrink(const CDateTime& when) { m_lastDrink = when; }

private:
    void ResetFields();

    DWORD m_lastDurations[kChannels] {};
    CDateTime m_lastDrink;
    Uni::BasicClassArrayT<VekItem> m_uses;
};
