#pragma once
// Runs the registered benchmarks and, after the usual table, prints for every case measured
// both as "NAME [ours]" and "NAME [peer]" the ratio peer time / our time: above 1 we are faster.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            for (const char* side : { " [ours]", " [peer]" }) {
                const size_t at = name.find(side);
                if (at != std::string::npos)
                    m_times[name.substr(0, at) + name.substr(at + 7)][side[2] == 'o'] = run.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nratio peer time / our time (above 1: ours is faster)\n");
        for (const auto& [name, times] : m_times)
            if (times.count(true) && times.count(false))
                std::printf("  %-40s %6.2f\n", name.c_str(), times.at(false) / times.at(true));
    }

private:
    std::map<std::string, std::map<bool, double>> m_times;
};

inline int RunWithRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
