// Reading and writing a cloud-table cache of about 5 MB: both JSON models against nlohmann-json
// and RapidJSON in the same run. After the runs, each peer's time is printed as a ratio of ours
// (above 1: we are faster). RapidJSON reads in its default mode (the text copied into the tree)
// and in situ (the tree's texts left in the input, which it changes; the input is copied back
// outside the timing), with its SSE 4.2 scanner of white space, the fastest its headers offer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#if defined(__SSE4_2__)
#define RAPIDJSON_SSE42
#endif
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "foundation/json/JsonValue.h"
#include "foundation/json/XJsonValue.h"

namespace {

// {"time": ..., "items": {"<id>": row, ...}} with rows as the cloud tables keep them.
const std::string& CacheDocument()
{
    // The lambda runs once, on the first call, and later calls get the same string back. The
    // benchmarks call this function ahead of their loops, so building the document stays out of
    // the measured time.
    static const std::string text = [] {
        static const char* const kFirst[] = { "Anna", "J\xFCrgen", "Zo\xEB", "Bj\xF6rn", "Fran\xE7ois", "Marie" };
        static const char* const kLast[] = { "M\xFCller", "Schmidt", "Gro\xDF", "Weber", "K\xF6hler", "Dubois" };
        XJsonValue items;
        items.MakeContainer(JsonType::Object);
        std::string document;
        // The size is tested on each pass but changes only when a thousandth row has been added,
        // so the row count is a multiple of 1000. It measures the items alone, and the returned
        // text adds the outer object around them.
        for (int id = 1; document.size() < 5'000'000; ++id) {
            XJsonValue row;
            row.SetInt("id", id);
            // The remainders keep each part in range, with days ending at 28 so that they fit any
            // month. Row 100 gives 2024-05-17 04:40:40.
            row.SetString("stamp", FormatString("2024-%02d-%02d %02d:%02d:%02d", id % 12 + 1, id % 28 + 1, id % 24,
                                       id % 60, (id * 7) % 60));
            // The unsigned operands make the products wrap at 32 bits instead of overflowing an
            // int, so each part fits eight hex digits. Row 1 gives 9E3779B15BD1E99400009E37.
            row.SetString("_uuid", FormatString("%08X%08X%08X", id * 2654435761u, id ^ 0x5bd1e995u, id * 40503u));
            row.SetString("vorname", kFirst[id % 6]);
            // Dividing by 6 first moves the last name on only after the six first names have had
            // their turn. With a plain id % 6 each first name would meet a single last name.
            row.SetString("name", kLast[(id / 6) % 6]);
            row.SetString("email", FormatString("kunde%d@example.org", id));
            // Every fifth row carries quotes and a line break, so readers and writers have escapes
            // to handle. The literal is split because the c of "ckruf" is a hex digit and would
            // otherwise join the \xFC escape.
            row.SetString("notiz", id % 5 ? "" : "Bitte \"Solarium 3\" bevorzugen\nR\xFC" "ckruf");
            // The amount is parsed from text with two decimals, so row 205 gives 5.05.
            row.Set("saldo", [&] { XJsonValue v; v.Parse(FormatString("%d.%02d", id % 200, id % 100)); return v; }());
            row.SetInt("typ", id % 3);
            // Set hands back a reference, and the numbers are appended through it. A row gets one
            // to four of them: for row 3 they are 1, 4, 7 and 10.
            XJsonValue& groups = row.Set("grp", XJsonValue());
            for (int g = 0; g <= id % 4; ++g)
                groups.AppendInt(g * 3 + 1);
            row.Set("aktiv", XJsonValue(id % 7 != 0));
            row.Set("karte", id % 11 ? XJsonValue(FormatString("%010u", id * 7919u)) : XJsonValue(static_cast<const char*>(nullptr)));
            items.Set(FormatString("%d", id), row);
            // Writing out all items costs more as they grow, so it is done once per 1000 rows and
            // not after each one.
            if (id % 1000 == 0)
                document = items.ToText().str();
        }
        XJsonValue cache;
        cache.SetString("time", "2024-05-01 10:00:00");
        cache.Set("items", items);
        // The peers need valid UTF-8: nlohmann-json throws on a malformed byte, and the names
        // above are written as single bytes.
        return cache.ToUtf8Text().str();
    }();
    return text;
}

template <class Model>
void ParseModel(benchmark::State& state)
{
    const std::string& text = CacheDocument();
    for (auto _ : state) {
        // A fresh value per pass means that building the tree and destroying it both count. The
        // peers' loops do the same.
        Model value;
        if (!value.Parse(text.c_str()))
            state.SkipWithError("does not read");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

template <class Model>
void WriteModel(benchmark::State& state)
{
    const std::string& text = CacheDocument();
    Model value;
    value.Parse(text.c_str());
    for (auto _ : state) {
        // AppendText adds to what the string holds, so each pass starts with an empty one and pays
        // for its growth.
        std::string out;
        value.AppendText(out);
        benchmark::DoNotOptimize(out);
    }
    // The rate is taken from the input's size, not from the length written, so all writers are
    // measured against the same number of bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void ParseNlohmann(benchmark::State& state)
{
    const std::string& text = CacheDocument();
    for (auto _ : state) {
        // A parse error throws here, so no result is tested.
        auto value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void WriteNlohmann(benchmark::State& state)
{
    const std::string& text = CacheDocument();
    const auto value = nlohmann::json::parse(text);
    for (auto _ : state) {
        std::string out = value.dump();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void ParseRapidJson(benchmark::State& state)
{
    const std::string& text = CacheDocument();
    for (auto _ : state) {
        rapidjson::Document value;
        value.Parse(text.c_str(), text.size());
        if (value.HasParseError())
            state.SkipWithError("does not read");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void ParseRapidJsonInSitu(benchmark::State& state)
{
    const std::string& text = CacheDocument();
    // In-situ reading takes no length and stops at the terminator, hence the extra byte. The
    // buffer must outlive each pass's tree, whose strings point into it.
    std::vector<char> buffer(text.size() + 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
        state.ResumeTiming();
        rapidjson::Document value;
        value.ParseInsitu(buffer.data());
        if (value.HasParseError())
            state.SkipWithError("does not read");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void WriteRapidJson(benchmark::State& state)
{
    const std::string& text = CacheDocument();
    rapidjson::Document value;
    value.Parse(text.c_str(), text.size());
    for (auto _ : state) {
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        value.Accept(writer);
        benchmark::DoNotOptimize(out.GetString());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// These names are also the keys that Finalize puts together from step and model, so a name changed
// here alone drops out of the comparison.
BENCHMARK(ParseModel<XJsonValue>)->Name("Parse/XJsonValue")->Unit(benchmark::kMillisecond);
BENCHMARK(ParseModel<JsonValue>)->Name("Parse/JsonValue")->Unit(benchmark::kMillisecond);
BENCHMARK(ParseNlohmann)->Name("Parse/nlohmann")->Unit(benchmark::kMillisecond);
BENCHMARK(ParseRapidJson)->Name("Parse/RapidJSON")->Unit(benchmark::kMillisecond);
BENCHMARK(ParseRapidJsonInSitu)->Name("Parse/RapidJSON in situ")->Unit(benchmark::kMillisecond);
BENCHMARK(WriteModel<XJsonValue>)->Name("Write/XJsonValue")->Unit(benchmark::kMillisecond);
BENCHMARK(WriteModel<JsonValue>)->Name("Write/JsonValue")->Unit(benchmark::kMillisecond);
BENCHMARK(WriteNlohmann)->Name("Write/nlohmann")->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRapidJson)->Name("Write/RapidJSON")->Unit(benchmark::kMillisecond);

// Keeps every repetition's time per iteration of each benchmark, so that the comparisons can be
// printed at the end: median and spread of each side, and the ratio of each repetition's pair.
class JsonRatioReporter : public RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        RatioReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    }

    void Finalize() override
    {
        // This calls ConsoleReporter directly and passes over RatioReporter's own ending, since
        // the pairs are chosen by the loops below.
        ConsoleReporter::Finalize();
        std::printf("\n%.1f MB document", double(CacheDocument().size()) / 1e6);
        PrintLegend();
        for (const char* step : { "Parse", "Write" })
            for (const char* model : { "XJsonValue", "JsonValue" })
                for (const char* peer : { "nlohmann", "RapidJSON", "RapidJSON in situ" }) {
                    const auto ours = m_times.find(std::string(step) + "/" + model);
                    const auto theirs = m_times.find(std::string(step) + "/" + peer);
                    // A side is missing if a filter left it out. "Write/RapidJSON in situ" is not
                    // registered at all, so at most 10 of the 12 combinations are printed.
                    if (ours != m_times.end() && theirs != m_times.end())
                        PrintPair(std::string(step) + " " + model + " vs " + peer, ours->second, theirs->second, "ms");
                }
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    JsonRatioReporter reporter;
    return RunWithReporter(argc, argv, reporter);
}
