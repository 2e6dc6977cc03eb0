// vek on a machine without a screen: it says in one line that it found no display and how to give
// it one (or which named display did not answer, and why), and ends with a failure; the demo
// launcher then ends its simulators and itself, though its console is still open.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/e2e/E2eProcess.h"
#include "tests/platform/TempDir.h"

#ifndef VEK_PROGRAM
#error "VEK_PROGRAM must name the vek program"
#endif

namespace {

// No screen named and no driver chosen: what a login over ssh or a service without a session has.
const std::map<std::string, std::string> kNoScreen = {
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"XDG_RUNTIME_DIR", ""}};

std::map<std::string, std::string> NoScreenWithProfile(const std::string& profile)
{
    std::map<std::string, std::string> environment = kNoScreen;
    environment["XDG_CONFIG_HOME"] = profile;
    return environment;
}

bool Answers(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

TEST(WithoutDisplayTest, VekSaysHowToGiveItADisplayAndFails)
{
    platform::TempDir profile;
    E2eProcess vek;
    ASSERT_TRUE(vek.Start({VEK_PROGRAM}, NoScreenWithProfile(profile.Path())));
    EXPECT_GT(vek.Wait(30000), 0) << vek.Output();
    const std::string output = vek.Output();
    const std::string first = output.substr(0, output.find('\n'));
    EXPECT_NE(first.find("found no display"), std::string::npos) << output;
    EXPECT_NE(first.find("DISPLAY"), std::string::npos) << output;
    EXPECT_NE(first.find("xvfb-run"), std::string::npos) << output;
}

// A display named that does not answer is a fault of that display, not a missing one: vek names
// it and gives the window system's reason.
TEST(WithoutDisplayTest, ADisplayThatDoesNotAnswerIsNamedWithTheReason)
{
    platform::TempDir profile;
    std::map<std::string, std::string> environment = NoScreenWithProfile(profile.Path());
    environment["DISPLAY"] = ":nowhere";
    E2eProcess vek;
    ASSERT_TRUE(vek.Start({VEK_PROGRAM}, environment));
    EXPECT_GT(vek.Wait(30000), 0) << vek.Output();
    const std::string output = vek.Output();
    const std::string first = output.substr(0, output.find('\n'));
    EXPECT_EQ(first.find("found no display"), std::string::npos) << output;
    EXPECT_NE(first.find("cannot open the display DISPLAY=:nowhere: x11"), std::string::npos) << output;
}

TEST(WithoutDisplayTest, TheLauncherEndsWithVekWhileItsConsoleStaysOpen)
{
    platform::TempDir folder;
    platform::TempDir profile;
    E2eProcess launcher;
    ASSERT_TRUE(launcher.Start({"/usr/bin/python3", std::string(VEK_SOURCE_DIR) + "/tools/run_demo.py", "--folder",
                                folder.Path(), "--vek", VEK_PROGRAM, "--settings-tool", VEK_SETTINGS_TOOL},
                               NoScreenWithProfile(profile.Path()), true));
    const int code = launcher.Wait(60000);
    const std::string output = launcher.Output();
    EXPECT_GT(code, 0) << output;
    EXPECT_NE(output.find("found no display"), std::string::npos) << output;

    std::ifstream portFile(std::filesystem::path(folder.Path()) / "member_service.control");
    int controlPort = 0;
    portFile >> controlPort;
    ASSERT_GT(controlPort, 0) << output;
    EXPECT_FALSE(Answers(controlPort)) << "the member service ended with the launcher";
}

} // namespace
