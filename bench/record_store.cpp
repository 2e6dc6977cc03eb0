// A member's usage record in the record store against the same record as a blob in SQLite (WAL,
// synchronous=OFF: neither syncs to disk). Update: load under the record's lock, add a use, save
// (SQLite: BEGIN IMMEDIATE, SELECT, UPDATE, COMMIT);
// load: read and deserialise. Both stores hold 1000 members of 30 uses each; the members are
// taken in turn.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/RatioReporter.h"
#include "data/store/CVarBase.h"
#include "data/archive/RecordArchive.h"
#include "devices/members/VekDaten.h"

namespace {

constexpr DWORD kMembers = 1000;

// The setup's uses and the timed updates' uses all carry this one fixed date, so the records do
// not depend on the day of the run.
CDate Today()
{
    CDate today;
    today.SetChecked(17, 3, 2024);
    return today;
}

class Folder {
public:
    Folder()
    {
        // mkdtemp writes the unique name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/vek-bench-XXXXXX";
        if (mkdtemp(pattern))
            m_path = pattern;
    }
    ~Folder()
    {
        // With an error_code, a failed removal is reported there instead of being thrown out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string operator/(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Every third use, beginning with the first, gets 450 and the others 0: a count of 30 gives ten
// uses with 450 (i = 0, 3, ... 27).
void AddUses(VekDaten& record, int count)
{
    for (int i = 0; i < count; ++i)
        record.AddUse(Today(), i % 3 ? 0 : 450);
}

// The constructor does the filling, and the benchmarks construct the store before their loop, so
// the filling is not timed.
class OurStore {
public:
    OurStore()
    {
        VekDaten().GetStore().SetFileName((m_folder / "vek.vdt").c_str());
        for (DWORD member = 1; member <= kMembers; ++member) {
            VekDaten record;
            record.UpdateRecord(member, [&] { AddUses(record, 30); return true; });
        }
    }

private:
    Folder m_folder;
};

// The statements are prepared once and reused, so a timed call binds, steps and resets but parses
// no SQL. Load and Write share m_archive: each has to be finished with it before the other begins.
class SqliteStore {
public:
    SqliteStore()
    {
        sqlite3_open((m_folder / "vek.db").c_str(), &m_db);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
                           "CREATE TABLE usage (id INTEGER PRIMARY KEY, data BLOB NOT NULL);",
                     nullptr, nullptr, nullptr);
        // Preparing resolves the table's name, so the CREATE TABLE above has to run first.
        sqlite3_prepare_v2(m_db, "SELECT data FROM usage WHERE id = ?", -1, &m_select, nullptr);
        sqlite3_prepare_v2(m_db, "INSERT INTO usage (id, data) VALUES (?, ?)", -1, &m_insert, nullptr);
        sqlite3_prepare_v2(m_db, "UPDATE usage SET data = ? WHERE id = ?", -1, &m_update, nullptr);
        sqlite3_prepare_v2(m_db, "BEGIN IMMEDIATE", -1, &m_begin, nullptr);
        sqlite3_prepare_v2(m_db, "COMMIT", -1, &m_commit, nullptr);
        for (DWORD member = 1; member <= kMembers; ++member) {
            VekDaten record;
            AddUses(record, 30);
            Write(m_insert, 1, 2, member, record);
        }
    }
    ~SqliteStore()
    {
        // sqlite3_close refuses to close a connection that still has unfinalized statements, so
        // they go first.
        for (sqlite3_stmt* statement : { m_select, m_insert, m_update, m_begin, m_commit })
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }

    // Returns false and leaves the record as it was when the member has no row.
    bool Load(DWORD member, VekDaten& record)
    {
        sqlite3_bind_int64(m_select, 1, member);
        bool found = sqlite3_step(m_select) == SQLITE_ROW;
        if (found) {
            const auto* bytes = static_cast<const BYTE*>(sqlite3_column_blob(m_select, 0));
            const int length = sqlite3_column_bytes(m_select, 0);
            // A usage record fits one block's data: the blob goes through the archive as the
            // store's block would.
            std::fill(m_block, m_block + RecordArchive::kBlockSize, BYTE(0));
            // A blob longer than a block's data is cut to fit; after a shorter one the zeros from
            // the fill remain.
            const int copied = std::min(length, RecordArchive::kBlockData);
            std::copy(bytes, bytes + copied, m_block + RecordArchive::kBlockHeader);
            m_archive->FromBlocks(m_block, 1);
            record.Serialize(*m_archive);
        }
        // The reset ends the read and invalidates the blob's pointer, so it comes only after the
        // bytes are copied out.
        sqlite3_reset(m_select);
        return found;
    }
    void Update(DWORD member)
    {
        // IMMEDIATE takes the write lock before the SELECT, so no other connection can change the
        // row between the read and the UPDATE.
        sqlite3_step(m_begin);
        sqlite3_reset(m_begin);
        VekDaten record;
        Load(member, record);
        record.AddUse(Today(), 0);
        Write(m_update, 2, 1, member, record);
        sqlite3_step(m_commit);
        sqlite3_reset(m_commit);
    }

private:
    // statement has the member's id at parameter idAt and the record's bytes at dataAt.
    void Write(sqlite3_stmt* statement, int idAt, int dataAt, DWORD member, VekDaten& record)
    {
        m_archive->Prepare(true);
        record.Serialize(*m_archive);
        sqlite3_bind_int64(statement, idAt, member);
        // SQLITE_STATIC makes no copy: SQLite reads the archive's own buffer, which must stay
        // unchanged until the step has run.
        sqlite3_bind_blob(statement, dataAt, m_archive->GetBuffer(), int(m_archive->GetUsed()), SQLITE_STATIC);
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }

    // Declared first and so destroyed last: the folder is deleted only after the destructor has
    // closed the database in it.
    Folder m_folder;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_update = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    std::unique_ptr<RecordArchive> m_archive = std::make_unique<RecordArchive>(true);
    BYTE m_block[RecordArchive::kBlockSize] {};
};

void OurUpdate(benchmark::State& state)
{
    OurStore store;
    DWORD member = 0;
    for (auto _ : state) {
        // Runs through 1 to 1000 and wraps: 0 gives 1, 999 gives 1000, and 1000 gives 1 again.
        member = member % kMembers + 1;
        VekDaten record;
        const BOOL stored = record.UpdateRecord(member, [&] { return record.AddUse(Today(), 0) >= 0; });
        benchmark::DoNotOptimize(stored);
    }
}

void PeerUpdate(benchmark::State& state)
{
    SqliteStore store;
    DWORD member = 0;
    for (auto _ : state) {
        member = member % kMembers + 1;
        store.Update(member);
    }
}

void OurLoad(benchmark::State& state)
{
    OurStore store;
    DWORD member = 0;
    for (auto _ : state) {
        member = member % kMembers + 1;
        VekDaten record;
        benchmark::DoNotOptimize(record.LoadRecord(member));
    }
}

// No explicit transaction here, unlike in Update: each SELECT is a read transaction of its own,
// ended by the reset in Load.
void PeerLoad(benchmark::State& state)
{
    SqliteStore store;
    DWORD member = 0;
    for (auto _ : state) {
        member = member % kMembers + 1;
        VekDaten record;
        benchmark::DoNotOptimize(store.Load(member, record));
    }
}

BENCHMARK(OurUpdate)->Name("usage record update [ours]");
BENCHMARK(PeerUpdate)->Name("usage record update [peer]");
BENCHMARK(OurLoad)->Name("usage record load [ours]");
BENCHMARK(PeerLoad)->Name("usage record load [peer]");

} // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv); }
