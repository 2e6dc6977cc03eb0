/*
 * Compares the index sorts with a slow reference that has to give the same order, ties included. A
 * sort returns an array of positions, smallest value first. ReferenceOrder splits large tables
 * into four bands around three pivots and sorts each by insertion. It calls the library's own
 * PartitionIndexByValue, so ExpectSameAsReference also checks directly that the values ascend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/containers/IndexSort.h"

namespace {

// The band algorithm with its insertion pass done the slow, literal way: each entry goes
// before the first listed entry whose value is not smaller. The library must give exactly
// this order, ties included.
template <typename T>
std::vector<int> ReferenceOrder(const std::vector<T>& values)
{
    const int n = int(values.size());
    std::vector<int> index(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        index[size_t(i)] = i;
    // Sorts index[first..last], both ends included. For the values 5, 3, 5, 1 the list grows as 0;
    // then 1, 0; then 1, 2, 0; then 3, 1, 2, 0. The second 5 stops at the first one, which is not
    // smaller, and so goes before it.
    const auto insertion = [&](int first, int last) {
        std::vector<int> list { index[size_t(first)] };
        for (int k = first + 1; k <= last; ++k) {
            auto it = list.begin();
            while (it != list.end() && values[size_t(*it)] < values[size_t(index[size_t(k)])])
                ++it;
            list.insert(it, index[size_t(k)]);
        }
        std::copy(list.begin(), list.end(), index.begin() + first);
    };
    if (n < 100) {
        insertion(0, n - 1);
        return index;
    }
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // Taken in 64 bits, since from INT32_MIN to INT32_MAX the range is 4294967295. The pivots are
    // then -1073741825, -1 and 1073741822.
    const int64_t range = int64_t(*hi) - int64_t(*lo);
    const T middle = T(int64_t(*lo) + range / 2);
    int* idx = index.data();
    // The middle split comes first because s2 bounds the two partitions after it.
    const int s2 = PartitionIndexByValue(values.data(), idx, n, 0, n - 1, middle);
    const int s1 = PartitionIndexByValue(values.data(), idx, n, 0, s2, T(int64_t(*lo) + range / 4));
    const int s3 = PartitionIndexByValue(values.data(), idx, n, s2, n - 1, T(int64_t(middle) + range / 4));
    // Neighbouring bands share the entry at their split, so each pass starts from what the one
    // before left there, and the order of the passes matters. A band of one entry needs no pass.
    if (s1 > 0)
        insertion(0, s1);
    if (s1 < s2)
        insertion(s1, s2);
    if (s2 < s3)
        insertion(s2, s3);
    if (s3 < n - 1)
        insertion(s3, n - 1);
    return index;
}

template <typename T>
std::vector<int> Order(const std::vector<T>& values)
{
    std::unique_ptr<int[]> order;
    if constexpr (std::is_signed_v<T>)
        order = SortIndexBySignedValue(values.data(), int(values.size()));
    else
        order = SortIndexByValue(values.data(), int(values.size()));
    // The sorts return null for fewer than two values, which becomes an empty order here.
    if (!order)
        return {};
    return std::vector<int>(order.get(), order.get() + values.size());
}

template <typename T>
void ExpectSameAsReference(const std::vector<T>& values, const char* what)
{
    SCOPED_TRACE(what);
    const std::vector<int> order = Order(values);
    ASSERT_EQ(order, ReferenceOrder(values));
    for (size_t i = 1; i < order.size(); ++i)
        ASSERT_LE(values[size_t(order[i - 1])], values[size_t(order[i])]) << "at " << i;
}

} // namespace

TEST(IndexSort, SmallTablesAndTies)
{
    EXPECT_FALSE(SortIndexByValue(nullptr, 0));
    const uint32_t one[] = { 7 };
    EXPECT_FALSE(SortIndexByValue(one, 1));

    // The later of two equal values comes first.
    EXPECT_EQ(Order(std::vector<uint32_t> { 5, 3, 5, 1 }), (std::vector<int> { 3, 1, 2, 0 }));

    // A hundred values is the smallest table ReferenceOrder splits into bands; equal values must
    // come out reversed there too, index 99 first.
    std::vector<int> reversed(100);
    for (int i = 0; i < 100; ++i)
        reversed[size_t(i)] = 99 - i;
    EXPECT_EQ(Order(std::vector<uint32_t>(100, 42)), reversed);
}

TEST(IndexSort, SignedAndUnsignedCompareDifferently)
{
    // The same 32 bits sort last as 4294967295 and first as -1.
    EXPECT_EQ(Order(std::vector<uint32_t> { 0xFFFFFFFFu, 1 }), (std::vector<int> { 1, 0 }));
    EXPECT_EQ(Order(std::vector<int32_t> { 1, -1 }), (std::vector<int> { 1, 0 }));
}

TEST(IndexSort, PartitionSplitsAtPivot)
{
    const uint32_t values[] = { 9, 1, 8, 2, 7, 3 };
    int index[] = { 0, 1, 2, 3, 4, 5 };
    // Three values are below 5, so split can only be 2 or 3. The entry at split itself may belong
    // to either side, which is why both loops leave it out.
    const int split = PartitionIndexByValue(values, index, 6, 0, 5, 5u);
    for (int i = 0; i < split; ++i)
        EXPECT_LT(values[index[i]], 5u);
    for (int i = split + 1; i < 6; ++i)
        EXPECT_GE(values[index[i]], 5u);
}

TEST(IndexSort, MatchesBandAlgorithmOnLargeTables)
{
    std::mt19937 random(1234);
    // 100 and 101 lie right at the size from which ReferenceOrder uses bands.
    for (const int n : { 100, 101, 257, 3000 }) {
        const size_t size = static_cast<size_t>(n);
        std::vector<uint32_t> spread(size), few(size), sorted(size), clustered(size);
        for (int i = 0; i < n; ++i) {
            spread[size_t(i)] = random();
            few[size_t(i)] = random() % 7;
            sorted[size_t(i)] = uint32_t(i / 3);
            // Mostly small values with a few far outliers: bands of very uneven size.
            clustered[size_t(i)] = random() % 50 == 0 ? 0xF0000000u + random() % 1000 : random() % 1000;
        }
        std::vector<uint32_t> reversed(sorted.rbegin(), sorted.rend());
        ExpectSameAsReference(spread, "spread");
        ExpectSameAsReference(few, "few distinct");
        ExpectSameAsReference(sorted, "sorted with runs");
        ExpectSameAsReference(reversed, "reversed");
        ExpectSameAsReference(clustered, "clustered");
    }
}

TEST(IndexSort, LargeSortedAndReversedTables)
{
    // Member ids arrive sorted; a table this size must not take quadratic time.
    std::vector<uint32_t> ids(200000);
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = uint32_t(1000 + 3 * i);
    // The second pass sorts the reversed table. The ids are all distinct, so the values must rise
    // strictly. ReferenceOrder is not used here because its own insertion is quadratic.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<int> order = Order(ids);
        ASSERT_EQ(order.size(), ids.size());
        for (size_t i = 1; i < order.size(); ++i)
            ASSERT_LT(ids[size_t(order[i - 1])], ids[size_t(order[i])]);
        std::reverse(ids.begin(), ids.end());
    }
}

TEST(IndexSort, SignedTablesAcrossTheWholeRange)
{
    std::mt19937 random(99);
    std::vector<int32_t> values(3000);
    for (auto& v : values)
        v = int32_t(random());
    // Forces both extremes into the table, so that the range does not fit in a signed 32-bit
    // number.
    values[0] = INT32_MIN;
    values[1] = INT32_MAX;
    ExpectSameAsReference(values, "full signed range");
    // Only 21 values, from -10 to 10, are possible for 60 entries, so ties are certain.
    std::vector<int32_t> small(60);
    for (auto& v : small)
        v = int32_t(random() % 21) - 10;
    ExpectSameAsReference(small, "below the band threshold");
    small.resize(20);
    ExpectSameAsReference(small, "a short insertion pass");
}
