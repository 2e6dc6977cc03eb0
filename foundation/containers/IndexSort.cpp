#include "foundation/containers/IndexSort.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Maps both flavours onto one unsigned order.
uint32_t OrderKey(uint32_t value) { return value; }
uint32_t OrderKey(int32_t value) { return uint32_t(value) ^ 0x80000000u; }

// Below this length a direct insertion is quicker than a radix order.
constexpr int kDirectInsertionLimit = 24;

template <typename T>
int Partition(const T* values, int* index, int count, int first, int last, T pivot)
{
    int i = first;
    int j = last;
    while (i < j) {
        while (i < j && values[index[i]] < pivot)
            ++i;
        while (values[index[j]] >= pivot) {
            if (i >= j)
                return std::min(i, count - 1);
            --j;
        }
        if (i >= j)
            break;
        std::swap(index[i], index[j]);
    }
    return std::min(i, count - 1);
}

// Each entry goes before the first already placed entry whose value is not smaller: the
// insertion point is found by binary search, since the placed entries are always in order.
template <typename T>
void DirectInsertion(const T* values, int* index, int first, int last)
{
    for (int k = first + 1; k <= last; ++k) {
        const int moving = index[k];
        const T value = values[moving];
        int* slot = std::lower_bound(index + first, index + k, value,
                                     [values](int placed, T v) { return values[placed] < v; });
        std::move_backward(slot, index + k, index + k + 1);
        *slot = moving;
    }
}

// The order that DirectInsertion gives, ascending value and among equal values the later
// entry first, in linear time for the tables met most: already ascending (member ids) or
// descending, possibly with runs of equal values.
template <typename T>
bool OrderMonotone(const T* values, int* index, int first, int last)
{
    bool ascending = true;
    bool descending = true;
    for (int k = first; k < last && (ascending || descending); ++k) {
        const T a = values[index[k]];
        const T b = values[index[k + 1]];
        ascending = ascending && !(b < a);
        descending = descending && !(a < b);
    }
    if (descending) {
        // Equal neighbours come out in reverse too.
        std::reverse(index + first, index + last + 1);
        return true;
    }
    if (!ascending)
        return false;
    for (int k = first; k <= last;) {
        int end = k + 1;
        while (end <= last && values[index[end]] == values[index[k]])
            ++end;
        std::reverse(index + k, index + end);
        k = end;
    }
    return true;
}

// The same order for any table: the range taken backwards and sorted stably by value (an LSD
// radix sort of 11-bit digits), so that among equal values the later entry comes first.
// Each item holds the value's order key in its high half and the entry in its low half.
template <typename T>
void RadixOrder(const T* values, int* index, int first, int last)
{
    const size_t n = size_t(last - first + 1);
    std::vector<uint64_t> items(n);
    std::vector<uint64_t> spare(n);
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    std::vector<uint32_t> counts(3 * kBuckets, 0);
    for (size_t k = 0; k < n; ++k) {
        const uint32_t entry = uint32_t(index[last - int(k)]);
        const uint32_t key = OrderKey(values[entry]);
        items[k] = (uint64_t(key) << 32) | entry;
        for (int pass = 0; pass < 3; ++pass)
            ++counts[size_t(pass) * kBuckets + ((key >> (kBits * pass)) & (kBuckets - 1))];
    }
    for (int pass = 0; pass < 3; ++pass) {
        uint32_t* count = counts.data() + size_t(pass) * kBuckets;
        const int shift = 32 + kBits * pass;
        // A digit that is the same in every item orders nothing.
        if (count[(items[0] >> shift) & (kBuckets - 1)] == n)
            continue;
        uint32_t position = 0;
        for (size_t bucket = 0; bucket < kBuckets; ++bucket) {
            const uint32_t c = count[bucket];
            count[bucket] = position;
            position += c;
        }
        for (const uint64_t item : items)
            spare[count[(item >> shift) & (kBuckets - 1)]++] = item;
        items.swap(spare);
    }
    for (size_t k = 0; k < n; ++k)
        index[first + int(k)] = int(uint32_t(items[k]));
}

template <typename T>
void InsertionSort(const T* values, int* index, int first, int last)
{
    if (last <= first)
        return;
    if (last - first < kDirectInsertionLimit)
        DirectInsertion(values, index, first, last);
    else if (!OrderMonotone(values, index, first, last))
        RadixOrder(values, index, first, last);
}

// The band pivots: min + range/4, min + range/2 and that + range/4. The range is taken in 64
// bits so that a signed table spanning more than half the 32-bit range cannot overflow.
template <typename T>
struct Pivots {
    T low, middle, high;
};

template <typename T>
Pivots<T> BandPivots(T minimum, T maximum)
{
    const int64_t range = int64_t(maximum) - int64_t(minimum);
    const int64_t middle = int64_t(minimum) + range / 2;
    return {T(int64_t(minimum) + range / 4), T(middle), T(middle + range / 4)};
}

template <typename T>
std::unique_ptr<int[]> SortIndex(const T* values, int count)
{
    if (count < 2 || !values)
        return nullptr;
    try {
        auto index = std::make_unique<int[]>(size_t(count));
        for (int i = 0; i < count; ++i)
            index[size_t(i)] = i;
        int* idx = index.get();
        if (count < 100) {
            InsertionSort(values, idx, 0, count - 1);
            return index;
        }
        const auto [minimum, maximum] = std::minmax_element(values, values + count);
        const Pivots<T> pivots = BandPivots(*minimum, *maximum);
        const int s2 = Partition(values, idx, count, 0, count - 1, pivots.middle);
        const int s1 = Partition(values, idx, count, 0, s2, pivots.low);
        const int s3 = Partition(values, idx, count, s2, count - 1, pivots.high);
        // Neighbouring bands share their boundary entry, which may belong to either.
        if (s1 > 0)
            InsertionSort(values, idx, 0, s1);
        if (s1 < s2)
            InsertionSort(values, idx, s1, s2);
        if (s2 < s3)
            InsertionSort(values, idx, s2, s3);
        if (s3 < count - 1)
            InsertionSort(values, idx, s3, count - 1);
        return index;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

std::unique_ptr<int[]> SortIndexByValue(const uint32_t* values, int count) { return SortIndex(values, count); }

std::unique_ptr<int[]> SortIndexBySignedValue(const int32_t* values, int count) { return SortIndex(values, count); }

int PartitionIndexByValue(const uint32_t* values, int* index, int count, int first, int last, uint32_t pivot)
{
    return Partition(values, index, count, first, last, pivot);
}

int PartitionIndexByValue(const int32_t* values, int* index, int count, int first, int last, int32_t pivot)
{
    return Partition(values, index, count, first, last, pivot);
}

void InsertionSortIndex(const uint32_t* values, int* index, int first, int last)
{
    InsertionSort(values, index, first, last);
}

void InsertionSortIndex(const int32_t* values, int* index, int first, int last)
{
    InsertionSort(values, index, first, last);
}
