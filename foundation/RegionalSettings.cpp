/*
 * Holds the date form in one atomic; relaxed order suffices, as it guards no other data.
 */
#include "foundation/RegionalSettings.h"

#include <atomic>

namespace {
std::atomic<int> g_dateFormatIndex{0};
} // namespace

int DateFormatIndex() { return g_dateFormatIndex.load(std::memory_order_relaxed); }

void SetDateFormatIndex(int index) { g_dateFormatIndex.store(index, std::memory_order_relaxed); }
