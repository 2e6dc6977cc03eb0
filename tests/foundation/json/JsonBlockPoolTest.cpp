// The block pool under the JSON trees: blocks never overlap, and blocks freed on a thread that
// then ends are used again by others instead of new memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "foundation/json/JsonBlockPool.h"

namespace {

// Every thread here ends before the next starts, so that its free blocks are back in the shared pool.
std::vector<void*> AllocateFilled(size_t size, int count)
{
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i) {
        blocks.push_back(JsonBlockPool::Allocate(size));
        std::memset(blocks.back(), i & 0xFF, size);
    }
    return blocks;
}

TEST(JsonBlockPool, BlocksOfEverySizeDoNotOverlap)
{
    std::vector<std::pair<char*, size_t>> ranges;
    for (size_t size : { 1, 16, 17, 80, 112, 128, 129, 4000 })
        for (void* block : AllocateFilled(size, 1500))
            ranges.emplace_back(static_cast<char*>(block), size);
    // Beyond a few MB the slabs come from huge-page regions instead of the heap.
    for (size_t size : { 64, 48 })
        for (void* block : AllocateFilled(size, 100000))
            ranges.emplace_back(static_cast<char*>(block), size);
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; i < ranges.size(); ++i)
        ASSERT_LE(ranges[i - 1].first + ranges[i - 1].second, ranges[i].first);
    for (const auto& [block, size] : ranges)
        JsonBlockPool::Free(block, size);
}

TEST(JsonBlockPool, BlocksFreedOnAnEndedThreadAreReused)
{
    constexpr int kCount = 5000;  // more than a thread keeps for itself
    std::set<void*> seen;
    auto allocateOnAThread = [&] {
        std::vector<void*> blocks;
        std::thread([&] { blocks = AllocateFilled(80, kCount); }).join();
        seen.insert(blocks.begin(), blocks.end());
        return blocks;
    };
    auto freeOnAThread = [](const std::vector<void*>& blocks) {
        std::thread([&] {
            for (void* block : blocks)
                JsonBlockPool::Free(block, 80);
        }).join();
    };
    // Allocated on one thread, freed on another, as trees handed to the main window are.
    for (int round = 0; round < 4; ++round)
        freeOnAThread(allocateOnAThread());
    // A thread that allocates and frees again and again.
    std::thread([&] {
        for (int round = 0; round < 4; ++round)
            for (void* block : AllocateFilled(80, kCount)) {
                seen.insert(block);
                JsonBlockPool::Free(block, 80);
            }
    }).join();
    // Without reuse every round would have taken new blocks: 8 * kCount addresses.
    EXPECT_LT(seen.size(), size_t(kCount) * 3 / 2);
}

} // namespace
