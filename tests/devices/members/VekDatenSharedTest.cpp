// Several terminals on one data folder record uses of the same members at the same time: every
// use arrives, and each member keeps one record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "data/store/CVarBase.h"
#include "devices/members/VekDaten.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kTerminals = 4;
constexpr int kUsesEach = 12;  // 4 x 12 uses of the shared member stay within the 50 kept
constexpr DWORD kSharedMember = 1000;
// The terminal number is added, giving members 2000 to 2003, each written by one process only.
constexpr DWORD kOwnMember = 2000;

// Fees identify the uses: terminal 2, use 5 gives 206. They stay distinct as long as a terminal
// makes no more than 100 uses.
DWORD FeeOf(int terminal, int use) { return DWORD(1 + terminal * 100 + use); }

CDate Today()
{
    CDate today;
    today.SetChecked(17, 3, 2024);
    return today;
}

// Runs in a forked child and must end through _exit, so that the child neither returns into the
// test runner nor runs the exit handlers inherited from the parent.
[[noreturn]] void RunTerminal(int terminal, const std::string& path, int startPipe)
{
    char go;
    // Nothing is ever written to the pipe. The read blocks until the last write end is closed and
    // then returns 0, so only a negative result is an error.
    if (read(startPipe, &go, 1) < 0)
        _exit(4);
    // Setting the file name here also directs the records created in the loop, because all of them
    // use the one store of the process.
    VekDaten probe;
    probe.GetStore().SetFileName(path.c_str());
    // The seed gives each terminal its own pauses, of up to 2 ms, which are the same in every run.
    std::mt19937 random { unsigned(terminal) };
    std::uniform_int_distribution<int> pause(0, 2000);
    for (int use = 0; use < kUsesEach; ++use) {
        for (const DWORD member : { kSharedMember, kOwnMember + DWORD(terminal) }) {
            VekDaten record;
            if (!record.UpdateRecord(member, [&] { return record.AddUse(Today(), FeeOf(terminal, use)) >= 0; }))
                _exit(3);
            usleep(useconds_t(pause(random)));
        }
    }
    _exit(0);
}

TEST(VekDatenSharedTest, TerminalsUpdatingTheSameMembersLoseNoUse)
{
    TempFolder folder;
    const std::string path = folder / "vek.vdt";
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> terminals;
    for (int terminal = 0; terminal < kTerminals; ++terminal) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A child that kept its write end open would wait for itself, as its read would never
            // see the end of the pipe.
            close(start[1]);
            RunTerminal(terminal, path, start[0]);
        }
        terminals.push_back(pid);
    }
    close(start[0]);
    close(start[1]);  // all start at once
    for (const pid_t pid : terminals) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a terminal failed to store a use";
    }

    VekDaten record;
    record.GetStore().SetFileName(path.c_str());
    ASSERT_EQ(record.LoadRecord(kSharedMember), LoadResult::found);
    // The order in which the terminals reach the shared record is not fixed, so the 48 fees are
    // compared without regard to order.
    std::multiset<DWORD> fees;
    for (int i = 0; i < record.GetUseCount(); ++i)
        fees.insert(record.GetUse(i)->GetFee());
    std::multiset<DWORD> expected;
    for (int terminal = 0; terminal < kTerminals; ++terminal)
        for (int use = 0; use < kUsesEach; ++use)
            expected.insert(FeeOf(terminal, use));
    EXPECT_EQ(fees, expected);

    for (int terminal = 0; terminal < kTerminals; ++terminal) {
        VekDaten own;
        ASSERT_EQ(own.LoadRecord(kOwnMember + DWORD(terminal)), LoadResult::found);
        // Only one process wrote this record, so here the order of the uses must be kept as well.
        ASSERT_EQ(own.GetUseCount(), kUsesEach);
        for (int use = 0; use < kUsesEach; ++use)
            EXPECT_EQ(own.GetUse(use)->GetFee(), FeeOf(terminal, use));
    }

    // Walking through the whole file finds a duplicate that loading by id would hide. Five records
    // are expected, the shared one and four own ones.
    std::map<DWORD, int> records;
    VekDaten listed;
    while (listed.MoveNext())
        ++records[listed.GetId()];
    EXPECT_EQ(records.size(), size_t(1 + kTerminals));
    for (const auto& [member, count] : records)
        EXPECT_EQ(count, 1) << "member " << member << " has a second record";
    EXPECT_EQ(TempFolder::ReadBytes(path + "-log.txt"), "");
    // The store outlives this test, so it must not keep pointing into the temporary folder.
    record.GetStore().SetFileName("daten.vdt");
}

} // namespace
