// The whole terminal as `make run` starts it: the demo launcher (tools/run_demo.py) runs the
// real vek on a virtual screen against the simulated member service, live service, card reader
// and relay board. It logs in, shows its window, serves a customer from card to relay, and ends
// on SIGTERM with exit code 0 and every relay off. "/version" opens no window.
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

TEST(TerminalStartStopTest, TheDemoLogsInShowsTheWindowAndEndsWithTheRelaysOff)
{
    VirtualScreen screen;
    ASSERT_FALSE(screen.Display().empty()) << "Xvfb did not start";
    platform::TempDir folder;
    platform::TempDir profile;  // the application profile of this run, not the user's
    E2eProcess launcher;
    ASSERT_TRUE(launcher.Start({"/usr/bin/python3", std::string(VEK_SOURCE_DIR) + "/tools/run_demo.py", "--folder",
                                folder.Path(), "--vek", VEK_PROGRAM, "--settings-tool", VEK_SETTINGS_TOOL},
                               {{"DISPLAY", screen.Display()}, {"XDG_CONFIG_HOME", profile.Path()}}, true));
    ASSERT_TRUE(launcher.WaitForOutput("console:", 30000)) << launcher.Output();

    const std::filesystem::path portFile = std::filesystem::path(folder.Path()) / "member_service.control";
    const int controlPort = std::atoi(ReadWholeFile(portFile).c_str());
    ASSERT_GT(controlPort, 0);
    EXPECT_TRUE(Eventually([&] { return Get(controlPort, "/requests?script=apilogin.php").find("status=200") !=
                                        std::string::npos; },
                           20000))
        << "vek logged in";
    EXPECT_TRUE(Eventually([&] { return Get(controlPort, "/requests?script=getopt.php").find("status=200") !=
                                        std::string::npos; },
                           20000));
    EXPECT_TRUE(Eventually(
        [&] {
            E2eProcess search;
            return search.Start({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^vek$"},
                                {{"DISPLAY", screen.Display()}}) &&
                   search.Wait(5000) == 0;
        },
        20000))
        << "vek's window is on the screen";

    launcher.Signal(SIGTERM);
    EXPECT_EQ(launcher.Wait(30000), 0) << launcher.Output();
    const std::string output = launcher.Output();
    EXPECT_NE(output.find("vek ended (0)"), std::string::npos) << output;
    EXPECT_NE(LastLineWith(output, "relay board:").find("01 00 00 01 (ok); channels on: none"), std::string::npos)
        << output;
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

// Waits until the screen at x, y has a colour that looks(red, green, blue) accepts: what a tap
// there is meant for is on the screen.
template <typename Looks>
bool WaitForColour(const VirtualScreen& screen, int x, int y, Looks looks)
{
    return Eventually(
        [&] {
            const uint32_t rgb = screen.Pixel(x, y);
            return rgb != VirtualScreen::kNoPixel && looks(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
        },
        20000);
}

// A tile that can be chosen is filled dark grey; the others lie light over the light picture.
bool WaitForOpenTile(const VirtualScreen& screen, int x, int y)
{
    return WaitForColour(screen, x, y, [](int r, int g, int b) { return r < 0x50 && g < 0x50 && b < 0x50; });
}

// The start confirmation's "Starten" button, green, at 790, 560.
bool WaitForStartButton(const VirtualScreen& screen)
{
    return WaitForColour(screen, 760, 530, [](int r, int g, int b) { return g > r + 0x20 && g > b + 0x20; });
}

// The customer's road as `make run` shows it: a card at the demo reader checks the member in, a
// tap on a priced tile opens the start confirmation, "Starten" books the fee at the member
// service, switches the relay board's channel on and records the use; then the same from the
// member app. Positions are those of the demo's three channels on the 1280 x 800 screen.
TEST(TerminalStartStopTest, ACardATileAndStartBookTheFeeAndSwitchTheRelay)
{
    VirtualScreen screen;
    ASSERT_FALSE(screen.Display().empty()) << "Xvfb did not start";
    platform::TempDir folder;
    platform::TempDir profile;
    E2eProcess launcher;
    ASSERT_TRUE(launcher.Start({"/usr/bin/python3", std::string(VEK_SOURCE_DIR) + "/tools/run_demo.py", "--folder",
                                folder.Path(), "--vek", VEK_PROGRAM, "--settings-tool", VEK_SETTINGS_TOOL},
                               {{"DISPLAY", screen.Display()}, {"XDG_CONFIG_HOME", profile.Path()}}, true));
    ASSERT_TRUE(launcher.WaitForOutput("console:", 30000)) << launcher.Output();
    const int controlPort =
        std::atoi(ReadWholeFile(std::filesystem::path(folder.Path()) / "member_service.control").c_str());
    ASSERT_TRUE(Eventually([&] { return Get(controlPort, "/requests?script=getopt.php").find("status=200") !=
                                        std::string::npos; },
                           20000))
        << launcher.Output();

    // The demo reader holds a card for two seconds; one held while the terminal is still starting
    // is not read, so the card is held again until the check-in asks for the members.
    const auto askedForMembers = [&] {
        return Get(controlPort, "/requests?script=member.php").find("status=200") != std::string::npos;
    };
    bool checkedIn = false;
    for (int attempt = 0; attempt < 12 && !checkedIn; ++attempt)
        checkedIn = launcher.Write("12AB34CD\n") && Eventually(askedForMembers, 5000);
    ASSERT_TRUE(checkedIn) << "the check-in asked for the members";
    ASSERT_TRUE(WaitForOpenTile(screen, 835, 480)) << "the tile of channel 3 opens";
    ASSERT_TRUE(TapAt(screen.Display(), 835, 387)) << "the tile of channel 3";
    ASSERT_TRUE(WaitForStartButton(screen)) << "the start confirmation shows";
    ASSERT_TRUE(TapAt(screen.Display(), 790, 560)) << "the start button";

    EXPECT_TRUE(launcher.WaitForOutput("member service booking: member 1001 article -21 price 150", 20000))
        << launcher.Output();
    EXPECT_TRUE(launcher.WaitForOutput("relay board: 01 00 04 05 (ok); channels on: 3", 20000)) << launcher.Output();
    const auto bookings = Get(controlPort, "/requests?script=addbon.php");
    EXPECT_EQ(bookings.find("status=200"), bookings.rfind("status=200")) << "booked once";
    EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(std::filesystem::path(folder.Path()) / "daten/vek.vdt"); },
                           5000))
        << "the use went into the usage-record store";

    // The same road from the member app: the live service's event at the terminal's tag.
    ASSERT_TRUE(launcher.Write("app app-ben\n"));
    ASSERT_TRUE(launcher.WaitForOutput("app check-in of app-ben", 10000)) << launcher.Output();
    ASSERT_TRUE(WaitForOpenTile(screen, 248, 480)) << "the tile of channel 1 opens for Ben";
    ASSERT_TRUE(TapAt(screen.Display(), 248, 387)) << "the tile of channel 1, priced for Ben";
    ASSERT_TRUE(WaitForStartButton(screen)) << "the start confirmation shows";
    ASSERT_TRUE(TapAt(screen.Display(), 790, 560));
    EXPECT_TRUE(launcher.WaitForOutput("member service booking: member 1002 article -21 price 150", 20000))
        << launcher.Output();

    launcher.Signal(SIGTERM);
    EXPECT_EQ(launcher.Wait(30000), 0) << launcher.Output();
    EXPECT_NE(LastLineWith(launcher.Output(), "relay board:").find("channels on: none"), std::string::npos);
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
