#pragma once
// The byte ranges of the store file that this process holds locked. Range locks of one open
// file description merge: unlocking a range would also drop the overlapping part of a range
// that an enclosing operation still holds. Remove therefore hands back only the bytes that no
// other hold covers, and only those are unlocked.
// Not locked: the store's own mutex guards it.
#include <vector>

#include "platform/WinTypes.h"

class HeldRanges {
public:
    struct Range {
        ULONGLONG begin;
        ULONGLONG end;  // one past the last byte
    };

    void Add(ULONGLONG offset, ULONGLONG length);
    // Forgets one hold of exactly this range and returns the pieces of it that no remaining hold
    // covers, in ascending order. A range that is not held is returned whole.
    std::vector<Range> Remove(ULONGLONG offset, ULONGLONG length);
    // True when held ranges cover every byte of this one.
    bool Covers(ULONGLONG offset, ULONGLONG length) const;
    void Clear() { m_ranges.clear(); }
    bool IsEmpty() const { return m_ranges.empty(); }

private:
    // The pieces of [begin, end) that no held range covers.
    std::vector<Range> Uncovered(const Range& range) const;

    std::vector<Range> m_ranges;
};
