// The row sets of the list view: sorted, disjoint ranges; neighbouring ranges are joined.
#include "platform/gui/controls/listview/RowRanges.h"

#include <algorithm>
#include <iterator>

namespace platform::gui {

bool RowRanges::Contains(int row) const
{
    // upper_bound gives the first range that starts after row, so the range before it is the one
    // candidate that can hold row.
    auto it = m_ranges.upper_bound(row);
    if (it == m_ranges.begin()) return false;
    --it;
    return row <= it->second;
}

void RowRanges::Add(int first, int last)
{
    if (last < first) return;
    // Every range that overlaps or touches [first, last] joins it.
    auto it = m_ranges.upper_bound(first);
    if (it != m_ranges.begin()) {
        auto before = std::prev(it);
        if (before->second >= first - 1) it = before;
    }
    // Adding 5-7 to {2-4, 8-9} starts at 2-4, as 4 touches 5, grows to 2-7 and then to 2-9. The
    // kLast test comes first because last + 1 would overflow there.
    while (it != m_ranges.end() && (last == kLast || it->first <= last + 1)) {
        first = std::min(first, it->first);
        last = std::max(last, it->second);
        it = m_ranges.erase(it);
    }
    m_ranges.emplace(first, last);
}

void RowRanges::Remove(int first, int last)
{
    if (last < first) return;
    auto it = m_ranges.upper_bound(first);
    if (it != m_ranges.begin()) --it;
    while (it != m_ranges.end() && it->first <= last) {
        const int from = it->first, to = it->second;
        if (to < first) {
            ++it;
            continue;
        }
        // A range cut in the middle leaves two pieces: taking 4-5 out of 2-9 gives 2-3 and 6-9.
        it = m_ranges.erase(it);
        if (from < first) m_ranges.emplace(from, first - 1);
        if (to > last) {
            m_ranges.emplace(last + 1, to);
            break;
        }
    }
}

int RowRanges::Next(int row) const
{
    auto it = m_ranges.upper_bound(row);
    if (it != m_ranges.begin()) {
        auto before = std::prev(it);
        if (row <= before->second) return row;
    }
    return it == m_ranges.end() ? -1 : it->first;
}

int RowRanges::Previous(int row) const
{
    auto it = m_ranges.lower_bound(row);
    if (it == m_ranges.begin()) return -1;
    --it;
    // The range found starts below row but may reach past it: with 2-9, row 5 gives 4 and row 20
    // gives 9.
    return std::min(it->second, row - 1);
}

long long RowRanges::Count() const
{
    long long count = 0;
    // Widened before the subtraction, since 0 to kLast counts one more than an int holds.
    for (const auto& [first, last] : m_ranges) count += static_cast<long long>(last) - first + 1;
    return count;
}

void RowRanges::Erase(int row)
{
    Remove(row, row);
    // The shifted ranges go back through Add so that new neighbours join: erasing 4 from {2-3,
    // 5-6} gives 2-5.
    std::map<int, int> moved;
    for (auto it = m_ranges.begin(); it != m_ranges.end();) {
        if (it->first > row) {
            moved.emplace(it->first - 1, it->second - 1);
            it = m_ranges.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [first, last] : moved) Add(first, last);
}

} // namespace platform::gui
