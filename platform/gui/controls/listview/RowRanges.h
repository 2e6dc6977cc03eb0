#pragma once
// Inside the window system: a set of row indexes kept as sorted, disjoint ranges, so that a
// selection of every row of a long owner-data list takes one entry. Not for use outside
// platform/gui.
#include <map>

namespace platform::gui {

class RowRanges {
public:
    bool Contains(int row) const;
    bool Empty() const { return m_ranges.empty(); }
    // first to last, both included; nothing when last < first.
    void Add(int first, int last);
    void Remove(int first, int last);
    void Clear() { m_ranges.clear(); }
    // The first member at or after row, -1 when none.
    int Next(int row) const;
    // The last member before row, -1 when none.
    int Previous(int row) const;
    long long Count() const;
    // Members from count on go.
    void Truncate(int count) { Remove(count, kLast); }
    // The row goes and the members after it move down by one.
    void Erase(int row);

    static constexpr int kLast = 0x7FFFFFFF;

private:
    std::map<int, int> m_ranges;  // first -> last
};

} // namespace platform::gui
