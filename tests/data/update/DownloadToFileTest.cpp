/*
 * Downloads files from a local test server with DownloadToFile and checks the bytes on disk, the
 * reported progress, the requests the server saw and the result. Query parameters in the requested
 * path make the server send small pieces, pause between them or answer with an error status. The
 * Download helper passes the fixture's cancel flag along; nothing sets it back within a test, so
 * it stays set for later downloads of the same test. A failed download may leave a partial file,
 * but one that passes its size limit is removed.
 */
#include "data/update/UpdateHttp.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/data/update/UpdateServerFixture.h"
#include "tests/support/Eventually.h"

namespace {

using namespace std::chrono_literals;

// The i / 251 term shifts the pattern, which would otherwise repeat after 256 bytes: byte 0 is 0
// and byte 256 is 1. A lost or swapped piece therefore shows in a comparison.
std::string Bytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// What a download reported, in order: "range N", then "at N" per piece.
struct ProgressLog {
    std::vector<std::string> events;
    // The callbacks hold this object's address, so a log must stay where it was made while a
    // download uses it.
    DownloadProgress progress {
        [this](int maximum) { events.push_back("range " + std::to_string(maximum)); },
        [this](int position) { events.push_back("at " + std::to_string(position)); },
    };
};

class DownloadToFileTest : public UpdateServerTest {
protected:
    bool Download(const std::string& path, const DownloadProgress* progress = nullptr, int range = 0)
    {
        return DownloadToFile(Host(), path.c_str(), Target(), progress, range, cancel);
    }
    CString Target() const { return Path("vekupd.exe").c_str(); }
    std::string Written() const { return ReadFile(Path("vekupd.exe")); }

    std::atomic<int> cancel {0};
};

TEST_F(DownloadToFileTest, TheBodyGoesToTheFileWithProgressInKiB)
{
    // 10540 bytes, or 10 whole KiB and a rest: the last position is rounded down to 10, which
    // equals the announced range.
    const std::string installer = Bytes(10 * 1024 + 300);
    Serve("download/vekupd.exe", installer);
    WriteFile(Path("vekupd.exe"), std::string(50000, 'o'));  // an older download is replaced
    ProgressLog log;
    ASSERT_TRUE(Download("download/vekupd.exe?chunk=4096&delay_ms=20", &log.progress, 10));
    EXPECT_EQ(Written(), installer);
    // Each 4 KiB piece arrives apart; how the network cuts a piece does not matter.
    ASSERT_GE(log.events.size(), 4u);
    EXPECT_EQ(log.events.front(), "range 10");
    EXPECT_EQ(log.events.back(), "at 10");
    EXPECT_NE(std::find(log.events.begin(), log.events.end(), "at 4"), log.events.end());
    EXPECT_NE(std::find(log.events.begin(), log.events.end(), "at 8"), log.events.end());
    // The range event is skipped and the numbers are compared as integers, since as text "at 10"
    // sorts before "at 4". Equal neighbours are allowed, because a piece cut by the network may
    // report the same KiB twice.
    EXPECT_TRUE(std::is_sorted(log.events.begin() + 1, log.events.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a.substr(3)) < std::stoi(b.substr(3));
    }));
    EXPECT_EQ(Requests().back(), "/download/vekupd.exe?chunk=4096&delay_ms=20 nubilo/1.0");
}

TEST_F(DownloadToFileTest, AFailedOrRefusedDownloadIsFalseAndKeepsWhatArrived)
{
    Serve("download/vekupd.exe", Bytes(3000));
    EXPECT_FALSE(Download("download/vekupd.exe?status=404"));
    EXPECT_EQ(Written(), Bytes(3000)) << "the error page's bytes are written, and the result is false";

    EXPECT_FALSE(Download("download/missing.exe"));
    EXPECT_EQ(Written(), "<html><body>not found</body></html>");

    // The folder does not exist, so the target cannot be created. The two requests counted below
    // are the 404 and the missing file.
    EXPECT_FALSE(DownloadToFile(Host(), "download/vekupd.exe", Path("no-such-folder/vekupd.exe").c_str(), nullptr, 0,
                                cancel));
    EXPECT_EQ(Requests().size(), 2u) << "no request without a file to write";

    server.Stop();
    EXPECT_FALSE(Download("download/vekupd.exe"));
}

TEST_F(DownloadToFileTest, ABodyPastTwiceTheAnnouncedSizeStopsAndIsRemoved)
{
    // Announced as 4 KiB, the body may have up to 8192 bytes. This one has 8193 and fails, while
    // the next has exactly 8192 and passes.
    Serve("download/vekupd.exe", Bytes(8 * 1024 + 1));
    EXPECT_FALSE(Download("download/vekupd.exe?chunk=1024", nullptr, 4));
    EXPECT_FALSE(std::filesystem::exists(Path("vekupd.exe")));

    Serve("download/vekupd.exe", Bytes(8 * 1024));
    EXPECT_TRUE(Download("download/vekupd.exe?chunk=1024", nullptr, 4));
    EXPECT_EQ(Written(), Bytes(8 * 1024));

    // A size below 1 is not known: no inverted progress range, the bound of every installer.
    ProgressLog log;
    EXPECT_TRUE(Download("download/vekupd.exe", &log.progress, -4096));
    EXPECT_EQ(log.events.front(), "range 0");

    // A known size gives twice its bytes, so 1 KiB gives 2048, but no more than
    // kInstallerLimitBytes. INT_MAX KiB doubled is about 4.4 * 10^12 bytes, which overflows 32-bit
    // arithmetic.
    const struct {
        int sizeKiB;
        long long limit;
    } limits[] = {{1, 2048}, {0, kInstallerLimitBytes}, {-1, kInstallerLimitBytes},
                  {128 * 1024, kInstallerLimitBytes}, {INT_MAX, kInstallerLimitBytes}};
    for (const auto& l : limits)
        EXPECT_EQ(DownloadLimitBytes(l.sizeKiB), l.limit) << l.sizeKiB;
}

TEST_F(DownloadToFileTest, ALinkInPlaceOfTheTargetIsReplacedNotFollowed)
{
    Serve("download/vekupd.exe", "new installer");
    WriteFile(Path("elsewhere.txt"), "keep me");
    std::filesystem::create_symlink(Path("elsewhere.txt"), Path("vekupd.exe"));
    ASSERT_TRUE(Download("download/vekupd.exe"));
    EXPECT_EQ(Written(), "new installer");
    // Reading through a link would give the new bytes too, so the content alone proves nothing.
    // This check and the untouched elsewhere.txt show that the link itself was replaced.
    EXPECT_FALSE(std::filesystem::is_symlink(Path("vekupd.exe")));
    EXPECT_EQ(ReadFile(Path("elsewhere.txt")), "keep me");
}

TEST_F(DownloadToFileTest, CancelStopsBeforeTheNextPiece)
{
    // Large enough to arrive in more than one piece, so there is something left to stop.
    Serve("download/vekupd.exe", Bytes(1024 * 1024));
    size_t writtenAtCancel = 0;
    DownloadProgress progress;
    progress.setPosition = [&](int) {
        // The exchange lets just the first call take the size. The file is measured on disk, so a
        // piece must have reached it before its position is reported.
        if (cancel.exchange(1) == 0)
            writtenAtCancel = std::filesystem::file_size(Path("vekupd.exe"));
    };
    EXPECT_FALSE(Download("download/vekupd.exe", &progress));
    EXPECT_GT(writtenAtCancel, 0u);
    // No byte was added after the cancel, and the partial file stays.
    EXPECT_EQ(std::filesystem::file_size(Path("vekupd.exe")), writtenAtCancel);

    EXPECT_FALSE(Download("download/vekupd.exe")) << "a flag set before the start";
    // The flag is still set from the first download, so the second one ends without reaching the
    // server.
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(DownloadToFileTest, ASlowBodyEndsSoonAfterCancel)
{
    // At one byte per 200 ms the whole body would take about 40 seconds, far more than the second
    // allowed after the cancel.
    Serve("download/vekupd.exe", Bytes(200));
    std::atomic<bool> receiving {false};
    DownloadProgress progress;
    // One byte is still position 0 in KiB, so this relies on a report per piece and not per full
    // KiB.
    progress.setPosition = [&](int) { receiving = true; };
    bool result = true;
    std::thread download([&] { result = Download("download/vekupd.exe?chunk=1&delay_ms=200", &progress); });
    // Cancelled while the body comes in, once its first piece was written.
    EXPECT_TRUE(Eventually([&] { return receiving.load(); }, 20000));
    // Taken before the flag is set, so the measured time covers the whole stop.
    const auto cancelled = std::chrono::steady_clock::now();
    cancel = 1;
    // The thread writes result, a plain bool, so it may be read only after the join.
    download.join();
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 1s);
    EXPECT_FALSE(result);
    EXPECT_LT(std::filesystem::file_size(Path("vekupd.exe")), 200u);
}

TEST_F(DownloadToFileTest, AServerNamedWithHttpsIsReachedOverTls)
{
    const CString tlsHost = StartTlsServer();
    ASSERT_FALSE(tlsHost.IsEmpty());
    Serve("download/vekupd.exe", Bytes(5000));
    // Called directly because the Download helper uses the plain server's host.
    EXPECT_TRUE(DownloadToFile(tlsHost, "download/vekupd.exe", Target(), nullptr, 0, cancel));
    EXPECT_EQ(Written(), Bytes(5000));
    EXPECT_TRUE(Requests().empty()) << "nothing went to the plain server";
}

} // namespace
