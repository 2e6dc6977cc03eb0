// The transfer of the cloud content into local storage against the simulated cloud drive: the
// records of every type replacing the local ones (other record types in the store kept), the
// remote files fetched only where no local copy exists, names confined to the "files" folder, a
// cancel, and the run under a stand-in progress runner that works on a thread of its own, as the
// progress dialog's worker does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/settings/ProductDescriptor.h"
#include "foundation/translation/Translation.h"
#include "tests/data/cloud/service/CloudServiceFixture.h"
#include "tests/data/cloud/tables/TableTestSupport.h"
#include "tests/data/store/StoreFixture.h"

namespace {

using record_test::RecordingProgress;
using record_test::Visit;
using table_test::Json;

// Has to differ from the type of the visits, because the records of both are kept in one store and
// are replaced type by type.
constexpr DWORD kCourseType = 22;
constexpr DWORD kUsageType = 11;  // the terminal's usage records share the store file

// Most tests call TransferAll() directly with a recording progress, where 1 means finished and 0
// cancelled; the last one goes through RunTransfer() and a worker thread. What arrived is then
// read from the store and the "files" folder, not from the service.
class CloudTransferTest : public CloudServiceTest {
protected:
    // The records of the type in the local store as "id:name", in store order.
    std::vector<std::string> Local(const char* table, DWORD type)
    {
        std::vector<std::string> found;
        // A fresh record object starts before the first local record, and MoveNextLocal() loads
        // one after the other into it until there are no more.
        Visit visit(store, table, type);
        while (visit.MoveNextLocal())
            found.push_back(std::to_string(visit.GetId()) + ":" + visit.name.str());
        return found;
    }
    void InsertLocal(const char* table, DWORD type, const char* name)
    {
        Visit visit(store, table, type);
        visit.name = name;
        ASSERT_TRUE(visit.Insert());
    }
    // Two visits and a course in the drive's tables.
    void AddDriveRows()
    {
        // The ids leave gaps on purpose of the checks: a transfer that numbered the records anew
        // would not give 7 and 12.
        ASSERT_TRUE(drive.AddRows("anna", "besuche",
                                  Json("[{\"id\":7,\"name\":\"Ida\",\"count\":1},"
                                       "{\"id\":12,\"name\":\"Jan\",\"count\":2}]")));
        ASSERT_TRUE(drive.AddRows("anna", "kurse", Json("[{\"id\":9,\"name\":\"Yoga\",\"count\":3}]")));
    }
    std::string LocalFile(const char* name) const { return (m_folder / "files" / name).string(); }
    // The downloads the drive saw (the listing of the folder is not one).
    size_t Downloads()
    {
        size_t count = 0;
        // The comparison adds 1 for each request whose path is not the folder itself, so a listing
        // followed by two downloads gives 2.
        for (const auto& request : RequestsOf("files"))
            count += DrivePath(request) != "files/vek";
        return count;
    }
    // Leaves the service switched off and without record types, so that TransferAll() has nothing
    // but the remote files to work on.
    void LogInOnly()
    {
        ASSERT_TRUE(GetDriveClient().SetCredentialsAndLogin("anna", "geheim"));
        ASSERT_TRUE(drive.Clear());
    }
};

TEST_F(CloudTransferTest, EveryTypesRowsReplaceItsLocalRecordsAndOtherTypesStay)
{
    AddVisits("besuche");
    AddVisits("kurse", kCourseType);
    InsertLocal("besuche", Visit::kType, "Alt");
    InsertLocal("kurse", kCourseType, "Alt");
    // This type is not registered with the service, so the transfer must leave its record in the
    // shared store file alone.
    SizedRecord usage(store, kUsageType);
    usage.SetId(3);
    usage.Fill(4, 2);
    ASSERT_TRUE(usage.InsertRecord());
    AddDriveRows();
    SwitchOn();
    // The rows come from the open cloud tables, so the service has to be connected before the
    // transfer.
    ASSERT_TRUE(Service().ConnectTables());

    RecordingProgress progress;
    EXPECT_EQ(CloudTableService::TransferAll(&Service(), &progress), 1);
    EXPECT_EQ(progress.texts, (std::vector<CString> {"besuche", "kurse"})) << "no remote files";
    EXPECT_EQ(progress.range, 0);

    Service().SetActive(false);
    // The old "Alt" is gone and the records carry the drive's ids, in the drive's order.
    EXPECT_EQ(Local("besuche", Visit::kType), (std::vector<std::string> {"7:Ida", "12:Jan"}));
    EXPECT_EQ(Local("kurse", kCourseType), (std::vector<std::string> {"9:Yoga"}));
    SizedRecord check(store, kUsageType);
    ASSERT_TRUE(store.LoadById(check, 3)) << "the usage record stays";
    EXPECT_EQ(check.version, 4u);
    // The highest downloaded id is 12; a next id at or below it could give a new record the id of
    // an existing one.
    EXPECT_GT(store.GetNextId(), 12u) << "past the downloaded ids";
}

TEST_F(CloudTransferTest, OnlyRemoteFilesWithoutALocalCopyAreFetchedAndTheBarStepsThroughAll)
{
    LogInOnly();
    for (const char* name : {"a.png", "b.png", "c.txt", "d.png", "e.png"})
        ASSERT_TRUE(drive.AddFile("anna", "vek", name, FormatString("neu %s", name), "2026-03-14 09:26:53"));
    std::filesystem::create_directory(m_folder / "files");
    // Three of the five names exist locally, which leaves a.png and c.txt to fetch. The differing
    // contents, "alt" and "neu ...", show afterwards which copy is in place.
    for (const char* name : {"b.png", "d.png", "e.png"})
        WriteFile(LocalFile(name), "alt");
    ASSERT_TRUE(drive.Clear());

    RecordingProgress progress;
    EXPECT_EQ(CloudTableService::TransferAll(&Service(), &progress), 1);
    EXPECT_EQ(Downloads(), 2u);
    EXPECT_EQ(ReadFile(LocalFile("a.png")), "neu a.png");
    EXPECT_EQ(ReadFile(LocalFile("c.txt")), "neu c.txt");
    for (const char* name : {"b.png", "d.png", "e.png"})
        EXPECT_EQ(ReadFile(LocalFile(name)), "alt") << name << " is kept, whatever its age";
    // The range counts all the remote files, also those that are kept, so the bar reaches 5 after
    // just two downloads.
    EXPECT_EQ(progress.range, 5);
    EXPECT_EQ(progress.positions, (std::vector<int> {1, 2, 3, 4, 5}));
    EXPECT_EQ(progress.texts, (std::vector<CString> {"a.png", "b.png", "c.txt", "d.png", "e.png"}));
}

TEST_F(CloudTransferTest, ARemoteNameLandsInsideTheFilesFolderOrIsSkipped)
{
    LogInOnly();
    // The folder part of "../evil" is dropped and the file is stored as "evil". Nothing usable
    // remains of "..", so that entry is passed over.
    ASSERT_TRUE(drive.AddFile("anna", "vek", "../evil", "boese", ""));
    ASSERT_TRUE(drive.AddFile("anna", "vek", "..", "nichts", ""));
    ASSERT_TRUE(drive.Clear());

    RecordingProgress progress;
    EXPECT_EQ(CloudTableService::TransferAll(&Service(), &progress), 1);
    EXPECT_EQ(ReadFile(LocalFile("evil")), "boese") << RequestLog();
    EXPECT_FALSE(std::filesystem::exists(m_folder / "evil"));
    // directory_iterator leaves out "." and "..", so the list holds just what the transfer
    // created.
    std::vector<std::string> inFiles;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / "files"))
        inFiles.push_back(entry.path().filename().string());
    EXPECT_EQ(inFiles, (std::vector<std::string> {"evil"}));
    EXPECT_EQ(Downloads(), 1u) << "\"..\" is not asked for";
    EXPECT_NE(RequestLog().find("-- skipped file name \"..\""), std::string::npos) << RequestLog();
    // The skipped name takes a step of the bar too, otherwise it would stop at 1 of 2.
    EXPECT_EQ(progress.positions, (std::vector<int> {1, 2}));
}

TEST_F(CloudTransferTest, ACancelKeepsTheTypesDownloadedSoFarAndFetchesNoFiles)
{
    AddVisits("besuche");
    AddVisits("kurse", kCourseType);
    InsertLocal("kurse", kCourseType, "Alt");
    AddDriveRows();
    // A remote file must be there, or the absence of requests for "files" would say nothing about
    // the cancel.
    ASSERT_TRUE(drive.AddFile("anna", "vek", "a.png", "neu", ""));
    SwitchOn();
    ASSERT_TRUE(Service().ConnectTables());
    ASSERT_TRUE(drive.Clear());

    RecordingProgress progress;
    progress.cancelAt = 1;  // during the first row of the first type
    EXPECT_EQ(CloudTableService::TransferAll(&Service(), &progress), 0);
    EXPECT_EQ(progress.texts, (std::vector<CString> {"besuche"}));
    EXPECT_EQ(CountOf("files"), 0u);
    Service().SetActive(false);
    EXPECT_EQ(Local("besuche", Visit::kType), (std::vector<std::string> {"7:Ida"})) << "the row in hand";
    // The local records of the registered types are removed before the first row arrives, so a
    // cancel leaves a type that was not reached empty instead of restoring "Alt".
    EXPECT_TRUE(Local("kurse", kCourseType).empty()) << "removed before the download began";
}

TEST_F(CloudTransferTest, RunTransferSilencesTheLiveChannelAroundTheOperationOnItsWorker)
{
    AddVisits();
    ASSERT_TRUE(drive.AddRows("anna", "besuche", Json("[{\"id\":7,\"name\":\"Ida\",\"count\":1}]")));
    SwitchOn();
    ASSERT_TRUE(Service().ConnectTables());
    XLiveSocket& channel = GetDriveClient().GetLiveChannel();
    // The process-wide channel keeps the log path of its first connection in this test program,
    // whose folder may be gone by now.
    const std::filesystem::path logFile = channel.GetLogPath().str();
    ASSERT_FALSE(logFile.empty());
    // The result is true only if a folder was really created, and decides at the end whether the
    // test may remove it again.
    const bool madeLogFolder = std::filesystem::create_directories(logFile.parent_path());
    // An old log could already hold the lines searched for below.
    std::filesystem::remove(logFile);

    EXPECT_FALSE(Service().RunTransfer(nullptr)) << "without a progress runner nothing runs";
    EXPECT_FALSE(channel.IsDisabled());
    // The cancelled run comes first, so the second one also shows that a cancel does not block a
    // later transfer, and its complete result is what the store holds at the end.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        CString title;
        bool disabledMeanwhile = false;
        // The runner refers to local variables of this pass and must not be called after it. The
        // next pass replaces it, and TearDown() takes out the last one.
        SetCloudProgressRunner([&](CloudProgressOperation operation, void* argument, const CString& runTitle) {
            title = runTitle;
            disabledMeanwhile = channel.IsDisabled();
            RecordingProgress progress;
            progress.cancelled = cancel;
            // -1 is neither of the two results of the operation, so it cannot be mistaken for a
            // cancel.
            int result = -1;
            std::thread worker([&] { result = operation(argument, &progress); });
            // The join has to come before result is read, as the worker writes it without any
            // other synchronisation.
            worker.join();
            return result;
        });
        EXPECT_EQ(Service().RunTransfer(nullptr), !cancel);
        EXPECT_EQ(title, TextFromId(CloudTableService::kTransferTitle));
        EXPECT_TRUE(disabledMeanwhile);
        // The channel must be usable again after a cancel as well as after a full run.
        EXPECT_FALSE(channel.IsDisabled());
    }
    // The log is read before its folder may be removed.
    const std::string log = ReadFile(logFile.string());
    if (madeLogFolder)
        std::filesystem::remove_all(logFile.parent_path());
    const size_t disabled = log.find("-- Service disabled\n");
    ASSERT_NE(disabled, std::string::npos) << log;
    // The search starts at the "disabled" line, so an "enabled" line that stands only before it
    // does not count.
    EXPECT_NE(log.find("-- Service enabled\n", disabled), std::string::npos) << log;
    Service().SetActive(false);
    EXPECT_EQ(Local("besuche", Visit::kType), (std::vector<std::string> {"7:Ida"}));
}

} // namespace
