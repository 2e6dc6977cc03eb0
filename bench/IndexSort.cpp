// Sort orders of 100000 values, ours against std::stable_sort of an index array by value, on the
// tables the terminal meets: sorted member ids, reversed, random and many equal values. Both give
// a fixed order for equal values and both make a new index array every time.
#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "foundation/containers/IndexSort.h"

namespace {

constexpr int kCount = 100000;

std::vector<uint32_t> Table(const std::string& kind)
{
    std::mt19937 random(5);
    std::vector<uint32_t> values(kCount);
    for (int i = 0; i < kCount; ++i) {
        if (kind == "sorted")
            values[size_t(i)] = uint32_t(10000 + 7 * i);
        else if (kind == "reversed")
            values[size_t(i)] = uint32_t(10000 + 7 * (kCount - i));
        else if (kind == "random")
            values[size_t(i)] = uint32_t(random());
        else
            values[size_t(i)] = uint32_t(random() % 16);
    }
    return values;
}

void Ours(benchmark::State& state, const std::string& kind)
{
    const std::vector<uint32_t> values = Table(kind);
    for (auto _ : state) {
        auto order = SortIndexByValue(values.data(), kCount);
        benchmark::DoNotOptimize(order.get());
    }
}

void Peer(benchmark::State& state, const std::string& kind)
{
    const std::vector<uint32_t> values = Table(kind);
    for (auto _ : state) {
        auto order = std::make_unique_for_overwrite<int[]>(kCount);
        std::iota(order.get(), order.get() + kCount, 0);
        std::stable_sort(order.get(), order.get() + kCount,
            [&values](int a, int b) { return values[size_t(a)] < values[size_t(b)]; });
        benchmark::DoNotOptimize(order.get());
    }
}

const int registered = [] {
    for (const std::string kind : { "sorted", "reversed", "random", "many equal" }) {
        benchmark::RegisterBenchmark(("index sort " + kind + " [ours]").c_str(), Ours, kind)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("index sort " + kind + " [peer]").c_str(), Peer, kind)->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

} // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv); }
