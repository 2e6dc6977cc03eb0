/*
 * Checks the file in which the member directory keeps its rows between runs. The file starts with
 * a stamp of two words, followed by a length-prefixed record of field names and one such record
 * per member. The tests write such bytes by hand and load them, or merge rows into a directory,
 * save it and load the file into a fresh one. They also cover damaged files, failed writes and the
 * lock shared with the settings file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include "devices/members/MemberDirectory.h"
#include "foundation/system/Folders.h"
#include "platform/files/CTime.h"
#include "tests/devices/MemberRows.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TempFolder.h"

namespace {

// The settings folder of the base class holds the cache file, so each test works on its own data
// folder.
class MemberCacheTest : public SettingsFolderTest {
protected:
    std::string CacheFile() const { return DataFile(MemberDirectory::kCacheFileName); }
    std::vector<std::string> DataFolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder / "daten"))
            names.push_back(entry.path().filename().string());
        // The order of a directory listing is unspecified; sorting makes it comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // A directory with the rows and the stamp of a refresh, saved.
    void SaveMembers(std::initializer_list<const char*> rows, const char* names = kMemberFields)
    {
        MemberDirectory directory;
        SqlResult reply(false);
        FillRows(reply, names, rows);
        directory.MergeRows(reply);
        ASSERT_TRUE(directory.SaveCache());
    }
};

using recordbytes::Record;
using recordbytes::Text;
using recordbytes::Word;

} // namespace

TEST_F(MemberCacheTest, FileLayout)
{
    // The first word holds year, month and day: 0x07E8 is 2024, then 05 and 01. The second holds
    // seconds, minutes and hours from high to low: 03, 02, 01.
    const std::string file = Word(0x07E80501) + Word(0x00030201)      // 2024-05-01 01:02:03
        + Record(Word(2) + Text("ausweis") + Text("id"))
        + Record(Text("0a1b") + Text("17"))
        + Record(Text("") + Text("18"));
    TempFolder::WriteBytes(CacheFile(), file);

    MemberDirectory directory;
    ASSERT_TRUE(directory.LoadCache());
    ASSERT_EQ(directory.GetCount(), 2);
    EXPECT_EQ(directory.GetStamp().FormatSql(), "2024-05-01 01:02:03");
    EXPECT_EQ(directory.GetIds().GetAt(1), 18u);
    // Found in spite of the other letter case; the result is the row's index, not the member's id.
    EXPECT_EQ(directory.FindByCardId("0A1B"), 0);
    EXPECT_FALSE(directory.IsChanged());

    // Written back byte for byte.
    std::filesystem::remove(CacheFile());
    ASSERT_TRUE(directory.SaveCache());
    EXPECT_EQ(TempFolder::ReadBytes(CacheFile()), file);
    struct stat info {};
    ASSERT_EQ(stat(CacheFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, CTime(2024, 5, 1, 1, 2, 3).GetTime()) << "the file carries the stamp as its time";
    EXPECT_FALSE(std::filesystem::exists(CacheFile() + ".tmp"));
}

// A row whose "id" is empty, not a number or missing reads as member 0, whom nothing can be booked
// to or recorded for: its card is an unknown card, from the service as from the cache file.
TEST_F(MemberCacheTest, RowsWithoutAUsableIdAreNoMembers)
{
    const std::string withId = Word(0) + Word(0) + Record(Word(2) + Text("ausweis") + Text("id"))
        + Record(Text("0a0a") + Text("")) + Record(Text("0b0b") + Text("abc")) + Record(Text("0c0c") + Text("7"));
    const std::string withoutId = Word(0) + Word(0) + Record(Word(1) + Text("ausweis")) + Record(Text("0d0d"));
    // Both files load successfully; kept is the number of rows that remain. In the first only id 7
    // is usable, in the second there is no id field at all.
    for (const auto& [file, kept] : {std::pair(withId, 1), std::pair(withoutId, 0)}) {
        TempFolder::WriteBytes(CacheFile(), file);
        MemberDirectory directory;
        ASSERT_TRUE(directory.LoadCache());
        EXPECT_EQ(directory.GetCount(), kept);
        // One kept row means index 0, none means -1, which is what a failed search returns.
        EXPECT_EQ(directory.FindByCardId("0C0C"), kept - 1);
        EXPECT_EQ(directory.FindByCardId("0A0A"), -1);
        EXPECT_EQ(directory.FindByCardId("0B0B"), -1);
        EXPECT_EQ(directory.FindByCardId("0D0D"), -1);
        EXPECT_EQ(directory.FindById(0), -1);
        EXPECT_EQ(directory.GetIds().Find(0), -1);
        EXPECT_TRUE(directory.IsChanged()) << "the next save leaves them out of the file";
    }

    // The file on disk is the last one of the loop, without ids, so this directory starts empty
    // and the one usable row merged below gets index 0.
    MemberDirectory directory;
    ASSERT_TRUE(directory.LoadCache());
    SqlResult reply(false);
    FillRows(reply, kMemberFields, {";0e0e;;;;", "x;0f0f;;;;", "8;1010;;;;"});
    directory.MergeRows(reply);
    EXPECT_EQ(directory.FindByCardId("0E0E"), -1);
    EXPECT_EQ(directory.FindByCardId("0F0F"), -1);
    EXPECT_EQ(directory.FindByCardId("1010"), 0);
}

TEST_F(MemberCacheTest, RowsSurviveASaveAndLoad)
{
    // The semicolon separates the fields of a row, so one inside a value is written as \x3b. The
    // byte E4 shows that text outside ASCII survives as it is.
    SaveMembers({"1;0a1b2c3d4e;p1;3;0;4,5", "2;CD34AB12;;0;2;", "3;x\xE4\\x3by;;1;1;"});
    MemberDirectory directory;
    ASSERT_TRUE(directory.LoadCache());
    ASSERT_EQ(directory.GetCount(), 3);
    // Merging rows alone sets no stamp, and the empty one comes back empty.
    EXPECT_TRUE(directory.GetStamp().IsEmpty());
    EXPECT_EQ(directory.GetRow(0).GetString("grp"), "4,5");
    EXPECT_EQ(directory.GetRow(2).GetString("ausweis"), "x\xE4;y");
    EXPECT_EQ(directory.FindById(3), 2);
    // Row 1 holds CD34AB12; the ID with reversed byte pairs still finds it after loading.
    EXPECT_EQ(directory.FindByCardId("12ab34cd"), 1);
}

TEST_F(MemberCacheTest, RowsWithOtherFieldsKeepTheirValuesUnderTheirNames)
{
    MemberDirectory directory;
    SqlResult first(false);
    FillRows(first, "id;ausweis;name", {"1;aa;Anna"});
    SqlResult later(false);
    // The third field is name in one reply and grp in the other, so values have to be matched by
    // field name and not by position.
    FillRows(later, "id;ausweis;grp", {"2;bb;7", "3"});  // same count, another field; a short row
    directory.MergeRows(first);
    directory.MergeRows(later);
    ASSERT_TRUE(directory.SaveCache());

    MemberDirectory loaded;
    ASSERT_TRUE(loaded.LoadCache());
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetIds().GetAt(1), 2u);
    EXPECT_EQ(loaded.GetRow(1).GetString("ausweis"), "bb");
    EXPECT_EQ(loaded.GetIds().GetAt(2), 3u);
}

TEST_F(MemberCacheTest, MemberTooLargeForARecordIsLeftOut)
{
    const std::string huge(60000, 'n');
    // SaveMembers asserts success: the oversized member is skipped without failing the save or
    // losing the one after it.
    SaveMembers({"1;aa;;;;", ("2;bb;;;;" + huge).c_str(), "3;cc;;;;"}, "id;ausweis;parseid;standort;typ;name");
    MemberDirectory directory;
    ASSERT_TRUE(directory.LoadCache());
    ASSERT_EQ(directory.GetCount(), 2);
    // Member 3 moves up to index 1, the place of the omitted one.
    EXPECT_EQ(directory.GetIds().GetAt(1), 3u);
}

TEST_F(MemberCacheTest, NoMembersDeletesTheFile)
{
    SaveMembers({"1;aa;;;;"});
    ASSERT_TRUE(std::filesystem::exists(CacheFile()));
    // A directory without members does not write an empty file but removes the existing one.
    MemberDirectory empty;
    EXPECT_TRUE(empty.SaveCache());
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    EXPECT_FALSE(empty.LoadCache()) << "a missing file";
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST_F(MemberCacheTest, DamagedFileLeavesTheDirectoryEmpty)
{
    const std::string head = Word(0) + Word(0) + Record(Word(2) + Text("ausweis") + Text("id"));
    // Several cases put the damage after this valid member, which must not remain in the directory
    // when loading fails.
    const std::string good = head + Record(Text("aa") + Text("1"));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"short stamp", Word(0)},
        {"record cut short", good + Word(9) + "ab"},
        {"record length beyond the archive", good + Word(60000) + std::string(60000, 'a')},
        {"names count beyond the record", Word(0) + Word(0) + Record(Word(70000) + Text("id"))},
        {"text without its end", head + Record("aa")},
    };
    // The cut record announces 9 bytes and has 2. The record of 60000 bytes is complete, so only
    // the size limit can refuse it.
    for (const auto& c : cases) {
        TempFolder::WriteBytes(CacheFile(), c.bytes);
        MemberDirectory directory;
        EXPECT_FALSE(directory.LoadCache()) << c.what;
        EXPECT_EQ(directory.GetCount(), 0) << c.what;
        // The card search must be emptied along with the rows, or it would still find the member
        // read before the damage.
        EXPECT_EQ(directory.FindByCardId("aa"), -1) << c.what;
    }
    TempFolder::WriteBytes(CacheFile(), good + "ab");
    MemberDirectory directory;
    EXPECT_TRUE(directory.LoadCache()) << "fewer than 4 bytes after the last record end the file";
    EXPECT_EQ(directory.GetCount(), 1);
}

TEST_F(MemberCacheTest, FailedSaveKeepsTheOldFile)
{
    SaveMembers({"1;aa;;;;"});
    const std::string before = TempFolder::ReadBytes(CacheFile());

    MemberDirectory directory;
    SqlResult reply(false);
    FillRows(reply, kMemberFields, {"2;bb;;;;"});
    directory.MergeRows(reply);
    {
        // No file may grow beyond one byte: the temporary file cannot be written.
        rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tiny = old;
        // Only the soft limit is lowered, so the process may raise it again afterwards.
        tiny.rlim_cur = 1;
        // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write fail with an error that SaveCache can report.
        const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        EXPECT_FALSE(directory.SaveCache());
        // The limit applies to the whole process and is lifted before anything else writes.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldSignal);
    }
    EXPECT_EQ(TempFolder::ReadBytes(CacheFile()), before);
    EXPECT_EQ(DataFolderNames(), (std::vector<std::string>{"data.ini.lock", MemberDirectory::kCacheFileName}))
        << "the temporary file is removed";
}

TEST_F(MemberCacheTest, PlantedLinkAtTheOldTemporaryNameIsNotFollowed)
{
    const std::string victim = (m_folder / "victim").string();
    TempFolder::WriteBytes(victim, "keep");
    // A link stands at the cache file's name with .tmp added. Writing through it would overwrite
    // the file it points to, so the save must succeed without touching that file.
    ASSERT_EQ(symlink(victim.c_str(), (CacheFile() + ".tmp").c_str()), 0);
    SaveMembers({"1;aa;;;;"});
    EXPECT_EQ(TempFolder::ReadBytes(victim), "keep");
    MemberDirectory directory;
    ASSERT_TRUE(directory.LoadCache());
    EXPECT_EQ(directory.GetCount(), 1);
}

TEST_F(MemberCacheTest, SaveWaitsForTheLockOfTheSettingsFile)
{
    // The save is passed as a callable so that the helper decides when it runs in relation to the
    // lock.
    ExpectSaveWaitsForTheSettingsLock([&] { SaveMembers({"1;aa;;;;"}); }, CacheFile());
}
