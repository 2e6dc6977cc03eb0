/*
 * Keeps every hold as its own half-open entry, duplicates included; Remove and Covers both rest on
 * Uncovered, which subtracts the list from a range in one ascending sweep.
 */
#include "data/store/HeldRanges.h"

#include <algorithm>

void HeldRanges::Add(ULONGLONG offset, ULONGLONG length) { m_ranges.push_back({ offset, offset + length }); }

std::vector<HeldRanges::Range> HeldRanges::Remove(ULONGLONG offset, ULONGLONG length)
{
    const Range removed { offset, offset + length };
    const auto held = std::find_if(m_ranges.begin(), m_ranges.end(),
                                   [&](const Range& r) { return r.begin == removed.begin && r.end == removed.end; });
    if (held != m_ranges.end())
        m_ranges.erase(held);
    // Must follow the erase: the dropped hold would otherwise cover itself and nothing would come
    // back. An equal second hold still covers everything.
    return Uncovered(removed);
}

bool HeldRanges::Covers(ULONGLONG offset, ULONGLONG length) const
{
    return Uncovered({ offset, offset + length }).empty();
}

std::vector<HeldRanges::Range> HeldRanges::Uncovered(const Range& range) const
{
    std::vector<Range> covering;
    for (const Range& r : m_ranges)
        if (r.begin < range.end && r.end > range.begin)
            covering.push_back(r);
    std::sort(covering.begin(), covering.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });

    std::vector<Range> free;
    ULONGLONG at = range.begin;
    for (const Range& r : covering) {
        if (r.begin > at)
            free.push_back({ at, r.begin });
        // A nested range may end before at, so at must not move back: with [0,100) and [10,20)
        // held, [0,150) leaves only [100,150).
        at = std::max(at, r.end);
        if (at >= range.end)
            break;
    }
    if (at < range.end)
        free.push_back({ at, range.end });
    return free;
}
