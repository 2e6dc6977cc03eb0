#pragma once
// Runs the registered benchmarks and, after the usual table, prints for every case measured
// both as "NAME [ours]" and "NAME [peer]" the median time of each side with its spread (lowest and
// highest repetition) and the ratio of the medians, peer time / our time: above 1 we are faster.
// Unless told otherwise every benchmark runs five times, the repetitions of all benchmarks in one
// random order, so that a load that comes and goes on the shared machine falls on both sides
// alike. That order is shuffled once, not in rounds: repetition i of one side did not run beside
// repetition i of the other, so the ratio's range is the conservative one: from the peer's fastest
// repetition against our slowest to its slowest against our fastest (PrintPair).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string name = run.run_name.str();
            for (const char* side : { " [ours]", " [peer]" }) {
                const size_t at = name.find(side);
                if (at == std::string::npos)
                    continue;
                const std::string key = name.substr(0, at) + name.substr(at + 7);
                m_times[key][side[2] == 'o'].push_back(run.GetAdjustedRealTime());
                m_units[key] = benchmark::GetTimeUnitString(run.time_unit);
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        PrintLegend();
        for (auto& [name, sides] : m_times)
            if (sides.count(true) && sides.count(false))
                PrintPair(name, sides[true], sides[false], m_units[name]);
    }

    static void PrintLegend()
    {
        std::printf("\nmedian [lowest-highest] of the repetitions; ratio = peer median / our median (above 1: ours is "
                    "faster)\n[lowest peer / highest ours - highest peer / lowest ours]\n");
    }

    // The repetitions of the two sides ran at unrelated moments, so no repetition of one side has
    // a partner on the other: the range holds every ratio any pairing could give.
    static void PrintPair(const std::string& name, const std::vector<double>& ours, const std::vector<double>& peer,
        const std::string& unit)
    {
        const Summary o = Summarise(ours), p = Summarise(peer);
        std::printf("  %-46s ours %.4g %s [%.4g-%.4g]  peer %.4g %s [%.4g-%.4g]  ratio %.2f [%.2f-%.2f]  (n=%zu/%zu)\n",
            name.c_str(), o.median, unit.c_str(), o.low, o.high, p.median, unit.c_str(), p.low, p.high,
            p.median / o.median, p.low / o.high, p.high / o.low, ours.size(), peer.size());
    }

private:
    struct Summary {
        double median, low, high;
    };
    static Summary Summarise(std::vector<double> times)
    {
        if (times.empty())
            return Summary { 0, 0, 0 };
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        return Summary { median, times.front(), times.back() };
    }

    std::map<std::string, std::map<bool, std::vector<double>>> m_times;
    std::map<std::string, std::string> m_units;
};

// Runs the benchmarks with reporter, five interleaved repetitions unless the command line says.
inline int RunWithReporter(int argc, char** argv, benchmark::BenchmarkReporter& reporter)
{
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    const auto given = [&](const char* flag) {
        return std::any_of(args.begin(), args.end(),
            [&](const char* a) { return std::strncmp(a, flag, std::strlen(flag)) == 0; });
    };
    if (!given("--benchmark_repetitions"))
        args.insert(args.begin() + 1, repetitions);
    if (!given("--benchmark_enable_random_interleaving"))
        args.insert(args.begin() + 1, interleaving);
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

inline int RunWithRatios(int argc, char** argv)
{
    RatioReporter reporter;
    return RunWithReporter(argc, argv, reporter);
}
