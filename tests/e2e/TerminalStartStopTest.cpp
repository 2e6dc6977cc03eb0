// The whole terminal as `make run` starts it: the demo launcher (tools/run_demo.py) runs the
// real vek on a virtual screen against the simulated member service, live service, card reader
// and relay board. It logs in, shows its window, serves a customer from card to relay, and ends
// on SIGTERM with exit code 0 and every relay off, also while the start confirmation or a
// start-up question is open, and from the options page's exit tile; killed, it switches the
// relays off at its next start. "/version" opens no window.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/E2eProcess.h"
#include "tests/platform/TempDir.h"
#include "tests/support/Eventually.h"

#ifndef VEK_PROGRAM
#error "VEK_PROGRAM must name the vek program"
#endif

namespace {

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// A plain HTTP GET on 127.0.0.1 (the member service's control port): the reply's body.
std::string Get(int port, const std::string& path)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (::write(fd, request.data(), request.size()) == ssize_t(request.size())) {
            char buffer[4096];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                reply.append(buffer, size_t(n));
        }
    }
    ::close(fd);
    const size_t body = reply.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : reply.substr(body + 4);
}

// The last line of text that holds part.
std::string LastLineWith(const std::string& text, const std::string& part)
{
    std::string found, line;
    std::istringstream lines(text);
    while (std::getline(lines, line))
        if (line.find(part) != std::string::npos)
            found = line;
    return found;
}

// xdotool on the virtual screen: true when it ran and ended with 0.
bool XdoTool(const std::string& display, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{"/usr/bin/xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    E2eProcess tool;
    return tool.Start(argv, {{"DISPLAY", display}}) && tool.Wait(5000) == 0;
}

bool TapAt(const std::string& display, int x, int y)
{
    return XdoTool(display, {"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

// The demo launcher on a virtual screen of its own, with a folder and an application profile of
// the test's own (not the user's).
struct DemoRun {
    // Starts it and waits until vek has read the studio's options; false when Xvfb or the demo did
    // not get that far.
    bool Start()
    {
        return Launch() && Eventually([&] {
            return Get(controlPort, "/requests?script=getopt.php").find("status=200") != std::string::npos;
        }, 20000);
    }
    // Starts it with the launcher's options extra; false when Xvfb or the demo did not start.
    bool Launch(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> argv{"/usr/bin/python3", std::string(VEK_SOURCE_DIR) + "/tools/run_demo.py", "--folder",
                                      folder.Path(), "--vek", VEK_PROGRAM, "--settings-tool", VEK_SETTINGS_TOOL};
        argv.insert(argv.end(), extra.begin(), extra.end());
        if (screen.Display().empty() ||
            !launcher.Start(argv, {{"DISPLAY", screen.Display()}, {"XDG_CONFIG_HOME", profile.Path()}}, true) ||
            !launcher.WaitForOutput("console:", 30000))
            return false;
        controlPort = std::atoi(ReadWholeFile(std::filesystem::path(folder.Path()) / "member_service.control").c_str());
        return controlPort > 0;
    }
    bool WindowShown()
    {
        return Eventually(
            [&] {
                E2eProcess search;
                return search.Start({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^vek$"},
                                    {{"DISPLAY", screen.Display()}}) &&
                       search.Wait(5000) == 0;
            },
            20000);
    }
    // Sends the signal (none: 0) and expects vek to end with 0 and every relay off.
    void EndsWithTheRelaysOff(int signal = SIGTERM)
    {
        if (signal) launcher.Signal(signal);
        EXPECT_EQ(launcher.Wait(30000), 0) << launcher.Output();
        const std::string output = launcher.Output();
        EXPECT_NE(output.find("vek ended (0)"), std::string::npos) << output;
        EXPECT_NE(LastLineWith(output, "relay board:").find("01 00 00 01 (ok); channels on: none"), std::string::npos)
            << output;
    }

    VirtualScreen screen;
    platform::TempDir folder;
    platform::TempDir profile;
    E2eProcess launcher;
    int controlPort = 0;  // the member service's control port
};

// Anna's card at the demo reader and a tap on the tile of channel 3 ("Kabine 3", priced): the
// start confirmation opens. Positions are those of the demo's three channels on the 1280 x 800
// screen.
void ConfirmChannel3(E2eProcess& launcher, const std::string& display, int controlPort)
{
    ASSERT_TRUE(launcher.Write("12AB34CD\n"));
    ASSERT_TRUE(Eventually([&] { return Get(controlPort, "/requests?script=member.php").find("status=200") !=
                                        std::string::npos; },
                           20000))
        << "the check-in asked for the members";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the tiles open on the next refresh
    ASSERT_TRUE(TapAt(display, 835, 387)) << "the tile of channel 3";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

// Then "Starten": the channel's relay goes on.
void StartChannel3(E2eProcess& launcher, const std::string& display, int controlPort)
{
    ConfirmChannel3(launcher, display, controlPort);
    ASSERT_TRUE(TapAt(display, 790, 560)) << "the start button";
    EXPECT_TRUE(launcher.WaitForOutput("member service booking: member 1001 article -21 price 150", 20000))
        << launcher.Output();
    ASSERT_TRUE(launcher.WaitForOutput("relay board: 01 00 04 05 (ok); channels on: 3", 20000)) << launcher.Output();
}

TEST(TerminalStartStopTest, TheDemoLogsInShowsTheWindowAndEndsWithTheRelaysOff)
{
    DemoRun demo;
    ASSERT_TRUE(demo.Start()) << demo.launcher.Output();
    EXPECT_NE(Get(demo.controlPort, "/requests?script=apilogin.php").find("status=200"), std::string::npos)
        << "vek logged in";
    EXPECT_TRUE(demo.WindowShown()) << "vek's window is on the screen";
    demo.EndsWithTheRelaysOff();
}

// The customer's road as `make run` shows it: a card at the demo reader checks the member in, a
// tap on a priced tile opens the start confirmation, "Starten" books the fee at the member
// service, switches the relay board's channel on and records the use; then the same from the
// member app.
TEST(TerminalStartStopTest, ACardATileAndStartBookTheFeeAndSwitchTheRelay)
{
    DemoRun demo;
    ASSERT_TRUE(demo.Start()) << demo.launcher.Output();
    E2eProcess& launcher = demo.launcher;
    const int controlPort = demo.controlPort;

    StartChannel3(launcher, demo.screen.Display(), controlPort);
    const auto bookings = Get(controlPort, "/requests?script=addbon.php");
    EXPECT_EQ(bookings.find("status=200"), bookings.rfind("status=200")) << "booked once";
    EXPECT_TRUE(Eventually(
        [&] { return std::filesystem::exists(std::filesystem::path(demo.folder.Path()) / "daten/vek.vdt"); }, 5000))
        << "the use went into the usage-record store";

    // The same road from the member app: the live service's event at the terminal's tag.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // the start notice ends
    ASSERT_TRUE(launcher.Write("app app-ben\n"));
    ASSERT_TRUE(launcher.WaitForOutput("app check-in of app-ben", 10000)) << launcher.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(TapAt(demo.screen.Display(), 248, 387)) << "the tile of channel 1, priced for Ben";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(TapAt(demo.screen.Display(), 790, 560));
    EXPECT_TRUE(launcher.WaitForOutput("member service booking: member 1002 article -21 price 150", 20000))
        << launcher.Output();

    launcher.Signal(SIGTERM);
    EXPECT_EQ(launcher.Wait(30000), 0) << launcher.Output();
    EXPECT_NE(LastLineWith(launcher.Output(), "relay board:").find("channels on: none"), std::string::npos);
}

// A run killed while a cabin is on leaves its relay on (no shut-down runs); the next start
// switches it off before it serves anybody.
TEST(TerminalStartStopTest, AfterACrashTheRestartSwitchesTheRelaysOff)
{
    DemoRun demo;
    ASSERT_TRUE(demo.Start()) << demo.launcher.Output();
    E2eProcess& launcher = demo.launcher;
    const int controlPort = demo.controlPort;
    StartChannel3(launcher, demo.screen.Display(), controlPort);

    const size_t before = launcher.Output().size();
    ASSERT_TRUE(launcher.Write("crash\n"));
    size_t restarted = std::string::npos;
    ASSERT_TRUE(Eventually([&] { return (restarted = launcher.Output().find("starting it again", before)) !=
                                        std::string::npos; },
                           10000))
        << launcher.Output();
    EXPECT_EQ(LastLineWith(launcher.Output(), "relay board:").find("channels on: none"), std::string::npos)
        << "the killed run switched nothing off";
    EXPECT_TRUE(Eventually([&] { return launcher.Output().find("relay board: 01 00 00 01 (ok); channels on: none",
                                                               restarted) != std::string::npos; },
                           2000))
        << launcher.Output();

    launcher.Signal(SIGTERM);
    EXPECT_EQ(launcher.Wait(30000), 0) << launcher.Output();
}

// SIGTERM while the start confirmation is open: the confirmation ends as cancelled, nothing is
// booked, and the ordered shut-down switches the relays off.
TEST(TerminalStartStopTest, SigtermDuringTheStartConfirmationEndsCleanlyWithTheRelaysOff)
{
    DemoRun demo;
    ASSERT_TRUE(demo.Start()) << demo.launcher.Output();
    ConfirmChannel3(demo.launcher, demo.screen.Display(), demo.controlPort);
    demo.EndsWithTheRelaysOff();
    EXPECT_EQ(Get(demo.controlPort, "/requests?script=addbon.php").find("status=200"), std::string::npos)
        << "nothing booked";
}

// SIGTERM while start-up asks for the web API account: start-up ends there, and the shut-down
// switches the relays off.
TEST(TerminalStartStopTest, SigtermDuringAStartUpQuestionEndsCleanlyWithTheRelaysOff)
{
    DemoRun demo;
    ASSERT_TRUE(demo.Launch({"--no-account"})) << demo.launcher.Output();
    ASSERT_TRUE(demo.WindowShown());  // the account dialog opens on it at once
    demo.EndsWithTheRelaysOff();
}

// The options page's "Beenden" tile ends the program in its ordered shut-down.
TEST(TerminalStartStopTest, TheExitTileOfTheOptionsPageEndsTheProgramWithTheRelaysOff)
{
    DemoRun demo;
    ASSERT_TRUE(demo.Start()) << demo.launcher.Output();
    ASSERT_TRUE(demo.WindowShown());
    ASSERT_TRUE(XdoTool(demo.screen.Display(), {"key", "Escape"})) << "to the options page";
    // The tile "Beenden" on the 1280 x 800 screen; before the options page is up, the tap finds
    // an empty place of the terminal page.
    EXPECT_TRUE(Eventually(
        [&] { return TapAt(demo.screen.Display(), 268, 676) && demo.launcher.WaitForOutput("vek ended", 3000); },
        30000));
    demo.EndsWithTheRelaysOff(0);
}

TEST(TerminalStartStopTest, VersionWritesItsFileAndPrintsWithoutAWindow)
{
    platform::TempDir profile;
    E2eProcess vek;
    ASSERT_TRUE(vek.Start({VEK_PROGRAM, "/Version"}, {{"DISPLAY", ":nowhere"}, {"XDG_CONFIG_HOME", profile.Path()}}));
    EXPECT_EQ(vek.Wait(30000), 0) << vek.Output();
    EXPECT_NE(vek.Output().find("Version 132"), std::string::npos) << vek.Output();
    // Its content is the unit tests' matter: they write the same file and may do so right now.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VEK_PROGRAM).parent_path() / "version.htm"));
}

} // namespace
