/*
 * Keeps half-open ranges in a list where duplicates and overlaps stay separate entries, and on
 * removal works out which parts of the removed range no remaining entry covers.
 */
#include "data/HeldRanges.h"

#include <algorithm>

void HeldRanges::Add(ULONGLONG offset, ULONGLONG length) { m_ranges.push_back({ offset, offset + length }); }

std::vector<HeldRanges::Range> HeldRanges::Remove(ULONGLONG offset, ULONGLONG length)
{
    const Range removed { offset, offset + length };
    const auto held = std::find_if(m_ranges.begin(), m_ranges.end(),
                                   [&](const Range& r) { return r.begin == removed.begin && r.end == removed.end; });
    // Drops one exact match at most, so an equal duplicate still covers the range.
    if (held != m_ranges.end())
        m_ranges.erase(held);

    std::vector<Range> covering;
    for (const Range& r : m_ranges)
        if (r.begin < removed.end && r.end > removed.begin)
            covering.push_back(r);
    std::sort(covering.begin(), covering.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });

    std::vector<Range> free;
    // Removing 0 to 10 while 2 to 4 and 3 to 6 remain frees 0 to 2 and 6 to 10.
    ULONGLONG at = removed.begin;
    for (const Range& r : covering) {
        if (r.begin > at)
            free.push_back({ at, r.begin });
        at = std::max(at, r.end);
        if (at >= removed.end)
            break;
    }
    if (at < removed.end)
        free.push_back({ at, removed.end });
    return free;
}
