// The member directory at the sizes of one studio (1,000 members) and of a chain (100,000):
// loading the cache file, a full refresh from the simulated member service, and card lookups.
// Lookups through the directory's index are measured against the rules applied row by row
// (the scan); every case also prints its growth from the small to the large directory.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/RatioReporter.h"
#include "devices/webapi/ApiLogin.h"
#include "devices/webapi/ApiPost.h"
#include "devices/webapi/ApiResult.h"
#include "devices/webapi/ApiSession.h"
#include "devices/serial/CardFrames.h"
#include "devices/members/MemberCardIndex.h"
#include "devices/members/MemberDirectory.h"
#include "devices/members/MemberScan.h"
#include "foundation/system/Folders.h"
#include "foundation/containers/MyStringArray.h"
#include "tests/support/SimulatorProcess.h"

namespace {

// Times a MemberDirectory filled with generated members, which reach it directly, through its
// cache file or through a simulated service. FillMembers makes the same rows on every run, so the
// cases of one size work on equal data. DataFolder and Service prepare the current folder and the
// API session that the directory depends on, so a case creates them before it touches the
// directory. main registers each case once per size with the count in its name, and GrowthReporter
// finds that count again to pair the two sizes.
constexpr int kSizes[] = {1000, 100000};
// The generated lines give their values in this order, so a column moved here must move in
// FillMembers and in IndexUpdate's rows too.
constexpr const char* kFields = "id;ausweis;parseid;standort;typ;grp;name;vorname;email";

std::string Hex(std::mt19937& random, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < digits; ++i)
        text += hex[random() % 16];
    return text;
}

// Card numbers as studios store them: 10 hex digits, 8 hex digits or a decimal number.
std::string CardNumber(std::mt19937& random, int member)
{
    // Member 5 gets the decimal 100005, member 6 eight hex digits and members 7 to 9 ten, so three
    // fifths of the numbers have ten digits. The decimal case draws nothing from the generator.
    switch (member % 5) {
    case 0: return std::to_string(100000 + member);
    case 1: return Hex(random, 8);
    default: return Hex(random, 10);
    }
}

void FillMembers(SqlResult& rows, int count)
{
    // The fixed seed makes every call give the same rows, and the small directory equals the first
    // 1,000 rows of the large one.
    std::mt19937 random(7);
    CMyStringArray names;
    names.Split(kFields, ";");
    for (int i = 1; i <= count; ++i) {
        // Every third member has an app code; for the others the field stays empty but keeps its
        // place between the separators.
        const std::string parseId = i % 3 == 0 ? "app" + std::to_string(i) : "";
        const std::string line = std::to_string(i) + ";" + CardNumber(random, i) + ";" + parseId + ";"
            + std::to_string(i % 4) + ";" + std::to_string(i % 3) + ";1,4;Mustermann;Erika;erika" + std::to_string(i)
            + "@example.org";
        rows.AddRow(names, line.c_str(), ";");
    }
}

// A folder with its "daten" folder as the program's current folder.
class DataFolder {
public:
    DataFolder()
    {
        // mkdtemp writes the name it chose over the X characters, so the pattern must be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/vek-bench-members-XXXXXX";
        m_path = mkdtemp(pattern);
        std::filesystem::create_directory(m_path + "/daten");
        SetCurrentFolderForTesting(m_path.c_str());
    }
    ~DataFolder()
    {
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::string m_path;
};

// Fills through the same MergeRows call that FullRefreshReply times, but without a service or a
// cache file.
void Fill(MemberDirectory& directory, int count)
{
    SqlResult rows(false);
    FillMembers(rows, count);
    directory.MergeRows(rows);
}

void CacheLoad(benchmark::State& state, int count)
{
    // Declared before any directory, so the cache is written to and read from this folder, and the
    // folder goes only after the case has ended.
    DataFolder folder;
    {
        // The block ends the filled directory before the measurement; only the cache file carries
        // the members over.
        MemberDirectory directory;
        Fill(directory, count);
        directory.SaveCache();
    }
    // Into an empty directory, as at start-up; freeing the rows afterwards is not counted.
    int loaded = 0;
    for (auto _ : state) {
        auto directory = std::make_unique<MemberDirectory>();
        benchmark::DoNotOptimize(directory->LoadCache());
        loaded = directory->GetCount();
        state.PauseTiming();
        directory.reset();
        state.ResumeTiming();
    }
    // Taken from the last directory loaded, so a load that brought too few rows shows in the
    // report.
    state.counters["members"] = loaded;
}

void CacheSave(benchmark::State& state, int count)
{
    DataFolder folder;
    MemberDirectory directory;
    Fill(directory, count);
    for (auto _ : state)
        benchmark::DoNotOptimize(directory.SaveCache());
}

// The simulated member service (plain HTTP) holding the members, and the terminal's session
// with it.
class Service {
public:
    // The account given to the service and the terminal's session both use these two constants, so
    // the login matches on both sides.
    static constexpr DWORD kUserId = 4711;
    static constexpr const char* kPassword = "geheim";

    // Writes the account, the field names and the rows as one JSON command file, starts the
    // service with it and points the API session at its port. A constructor has no result to
    // return, so callers must ask IsStarted before they use the service.
    explicit Service(int count)
    {
        SqlResult rows(false);
        FillMembers(rows, count);
        CMyStringArray names;
        names.Split(kFields, ";");
        std::string commands = R"([{"op":"account","username":"studio","password":")" + std::string(kPassword)
            + R"(","user":)" + std::to_string(kUserId) + R"(},{"op":"member_fields","names":[)";
        for (int i = 0; i < names.GetSize(); ++i)
            commands += (i ? ",\"" : "\"") + names[i].str() + "\"";
        commands += R"(]},{"op":"members","rows":[)";
        for (int i = 0; i < rows.GetCount(); ++i) {
            commands += i ? ",{" : "{";
            // The values go into the JSON without escaping. That holds because FillMembers puts no
            // quotes, backslashes or control characters into them.
            for (int k = 0; k < names.GetSize(); ++k)
                commands += (k ? ",\"" : "\"") + names[k].str() + "\":\"" + rows.GetRow(i).GetString(names[k]).str() + "\"";
            commands += "}";
        }
        commands += "]}]";
        char pattern[] = "/tmp/vek-bench-service-XXXXXX";
        m_commands = mkdtemp(pattern);
        // The unnamed stream closes at the end of this statement, so the file is complete on disk
        // before the process that reads it starts.
        std::ofstream(m_commands + "/commands.json") << commands;
        m_started = m_process.Start("member_service.py", {"--commands", m_commands + "/commands.json"}, 120000);
        // Comes after Start because the address needs the port of the running process.
        GetApiSession().SetFields(
            {FormatString("http://127.0.0.1:%d/api", m_process.Port()), kUserId, MakeApiLoginKey(kPassword)});
    }
    ~Service()
    {
        // The session is cleared while the service still runs, so it does not outlive the address
        // it names; the command file goes last.
        GetApiSession().Clear();
        m_process.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(m_commands, ignored);
    }
    bool IsStarted() const { return m_started; }

private:
    SimulatorProcess m_process;
    std::string m_commands;
    bool m_started = false;
};

void FullRefresh(benchmark::State& state, int count)
{
    Service service(count);
    if (!service.IsStarted())
        return state.SkipWithError("the member service did not start");
    // One directory serves all rounds: the first refresh fills it, later ones merge into members
    // that are already there. FullRefreshReply starts from an empty directory each time instead.
    MemberDirectory directory;
    for (auto _ : state)
        if (!directory.Refresh(true))
            return state.SkipWithError("refresh failed");
    state.counters["members"] = directory.GetCount();
}

// The terminal's part of a full refresh: the reply parsed and merged into an empty directory.
void FullRefreshReply(benchmark::State& state, int count)
{
    Service service(count);
    if (!service.IsStarted())
        return state.SkipWithError("the member service did not start");
    // These are the fields Service has just set, so the request goes to the simulated service.
    const ApiSessionFields session = GetApiSession().GetFields();
    CMyStringArray lines;
    lines.Add("typ=0,2");
    CString reply;
    // The reply is fetched once before the loop, which keeps the service and the transfer out of
    // the measured time.
    if (ApiPost(session.baseUrl + "/member.php", ApiRequestBody(session, lines), reply) != kApiPostAnswered)
        return state.SkipWithError("no reply");
    for (auto _ : state) {
        auto result = std::make_unique<ApiResult>();
        auto directory = std::make_unique<MemberDirectory>();
        ParseApiReply(reply, *result);
        directory->MergeRows(result->m_rows);
        benchmark::DoNotOptimize(directory->GetCount());
        state.PauseTiming();  // the rows are freed outside the measurement
        result.reset();
        directory.reset();
        state.ResumeTiming();
    }
    // The size of the parsed text, to set against the time at each directory size.
    state.counters["reply_bytes"] = reply.GetLength();
}

// What readers deliver: cards of members anywhere in the list in the forms the rules accept,
// app codes, and cards nobody owns (which run through every rule).
std::vector<CString> ReadIds(const MemberDirectory& directory)
{
    // A seed other than that of FillMembers, so the made-up numbers below do not repeat the
    // sequence the stored cards came from.
    std::mt19937 random(3);
    std::vector<CString> ids;
    for (int i = 0; i < 64; ++i) {
        // The directory must not be empty, since the count is the divisor here. The unsigned cast
        // keeps the remainder in the range of row numbers.
        const CSqlItem& member = directory.GetRow(int(random() % unsigned(directory.GetCount())));
        CString ausweis = member.GetString("ausweis");
        // The 64 ids split into 16 of each kind: the number as stored, another form of a stored
        // number, and random numbers of ten and of eight digits. In the second kind ten-digit
        // numbers get their bits reversed and the rest become lower case, which leaves a decimal
        // such as 100005 unchanged.
        switch (i % 4) {
        case 0: ids.push_back(ausweis); break;
        case 1: ids.push_back(ausweis.GetLength() == 10 ? ReverseBitsInHexBytes(ausweis) : ausweis.MakeLower()); break;
        case 2: ids.push_back(Hex(random, 10).c_str()); break;
        default: ids.push_back(Hex(random, 8).c_str()); break;
        }
    }
    return ids;
}

void Lookup(benchmark::State& state, int count, bool indexed)
{
    MemberDirectory directory;
    Fill(directory, count);
    const std::vector<CString> ids = ReadIds(directory);
    // Without this call the first timed lookup would carry the cost that IndexBuild measures
    // separately.
    directory.FindByCardId(ids[0]);  // builds the index
    size_t next = 0;
    for (auto _ : state) {
        // Goes round the 64 ids in order. The seeds are fixed, so the indexed lookup and the scan
        // get the same ids in the same sequence.
        const CString& id = ids[next++ % ids.size()];
        benchmark::DoNotOptimize(indexed ? directory.FindByCardId(id) : FindByCardIdByScan(directory.GetRows(), id));
    }
}

// What the first lookup after loading the cache or a full refresh costs.
void IndexBuild(benchmark::State& state, int count)
{
    MemberDirectory directory;
    Fill(directory, count);
    // An index of its own, apart from the one in the directory, so that it can be built again in
    // every round over unchanged rows.
    MemberCardIndex index;
    for (auto _ : state) {
        index.Build(directory.GetRows());
        benchmark::DoNotOptimize(index.FindNumber(1));
    }
}

// A refresh that brought 10 changed members, up to the next lookup.
void IndexUpdate(benchmark::State& state, int count)
{
    MemberDirectory directory;
    Fill(directory, count);
    // Has the index built before the loop, so the rounds time an update and not the first build.
    directory.FindByCardId("0a1b2c3d4e");
    CMyStringArray names;
    names.Split(kFields, ";");
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SqlResult changes(false);
        for (int i = 0; i < 10; ++i, ++next)
            changes.AddRow(names, FormatString("%d;%08X;;1;0;", 1 + next % count, next), ";");
        state.ResumeTiming();
        directory.MergeRows(changes);
        benchmark::DoNotOptimize(directory.FindByCardId("0a1b2c3d4e"));
    }
}

// Adds, for every case measured at both sizes, the growth of its time from the small to the
// large directory (x100 is linear in the number of members).
class GrowthReporter : public RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        RatioReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Leaves out failed runs and the aggregates of repetitions such as mean and median,
            // because Finalize takes its own median from the single runs.
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string name = run.run_name.str();
            for (const int size : kSizes) {
                // "lookup 1000 members [ours]" is filed as "lookup [ours]" under 1000, next to its
                // time under 100000. The leading space and the word after the number keep the
                // small size from matching inside the large one.
                const std::string tag = " " + std::to_string(size) + " members";
                const size_t at = name.find(tag);
                if (at != std::string::npos)
                    m_times[name.substr(0, at) + name.substr(at + tag.size())][size].push_back(
                        run.GetAdjustedRealTime());
            }
        }
    }
    void Finalize() override
    {
        RatioReporter::Finalize();
        std::printf("\ngrowth of the median time from %d to %d members (x%d is linear)\n", kSizes[0], kSizes[1],
                    kSizes[1] / kSizes[0]);
        for (auto& [name, times] : m_times)
            if (times.size() == 2)
                std::printf("  %-44s x%8.1f\n", name.c_str(), Median(times[kSizes[1]]) / Median(times[kSizes[0]]));
    }

private:
    // Takes a copy, so sorting leaves the stored times in their order. The list must not be empty;
    // 1, 2, 4 and 10 give 3.
    static double Median(std::vector<double> times)
    {
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

    // From the case name without its size to the size and then the time of each repetition. The
    // times are in the unit of their case, so both sizes of a case must be registered with the
    // same unit.
    std::map<std::string, std::map<int, std::vector<double>>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    for (const int size : kSizes) {
        // Must read exactly like the tag GrowthReporter searches for, or the growth table stays
        // empty.
        const std::string members = " " + std::to_string(size) + " members";
        benchmark::RegisterBenchmark(("cache load" + members).c_str(), CacheLoad, size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("cache save" + members).c_str(), CacheSave, size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("full refresh from the service" + members).c_str(), FullRefresh, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("full refresh reply parsed and merged" + members).c_str(), FullRefreshReply, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("index build" + members).c_str(), IndexBuild, size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("index update for 10 changed" + members).c_str(), IndexUpdate, size)
            ->Unit(benchmark::kMillisecond);
        // The suffix stays in the name under which times are collected, so the index and the scan
        // each get their own growth line.
        benchmark::RegisterBenchmark(("lookup" + members + " [ours]").c_str(), Lookup, size, true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("lookup" + members + " [peer]").c_str(), Lookup, size, false)
            ->Unit(benchmark::kMicrosecond);
    }
    // Takes the benchmark flags, such as a filter, from the command line, so it has to come before
    // the run.
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
