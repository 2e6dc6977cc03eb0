/*
 * Builds a fake device folder, or a program folder with settings, and checks which path
 * ComPortPaths gives for a COM number. An override that answers with a non-empty path wins, then
 * the local setting of this computer, then the table. In the table COM1 to COM4 are ttyS0 to
 * ttyS3, and USB adapters follow from COM5.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "devices/serial/ComPortPaths.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/system/Folders.h"
#include "tests/platform/TempDir.h"

namespace fs = std::filesystem;

TEST(ComPortPaths, NumbersMapThroughTheTable)
{
    platform::TempDir dev;
    // Plain files stand in for devices. ttyUSBx has no number after its prefix and must not be
    // listed: ttyUSB10 is the last adapter at COM9, so COM10 is empty.
    for (const char* device : {"ttyS0", "ttyS1", "ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB10", "ttyACM0", "ttyUSBx"})
        std::ofstream(dev / device).put('\n');
    fs::create_directories(dev / "serial/by-id");
    // Two adapters with stable names; ttyUSB0 and ttyUSB2 have none.
    fs::create_symlink("../../ttyUSB1", dev / "serial/by-id/usb-Maker_Reader_B2-if00-port0");
    // Created second but expected first, at COM5: stable names are sorted, so Board comes before
    // Reader. ttyUSB1 is already reached through its link and gets no second COM number.
    fs::create_symlink("../../ttyACM0", dev / "serial/by-id/usb-Maker_Board_A1-if00");

    ComPortPaths paths(dev.Path());
    const struct {
        int port;
        std::string path;
    } cases[] = {
        {1, dev / "ttyS0"},
        {4, dev / "ttyS3"}, // named even when absent: opening it reports "not found"
        {5, dev / "serial/by-id/usb-Maker_Board_A1-if00"},
        {6, dev / "serial/by-id/usb-Maker_Reader_B2-if00-port0"},
        {7, dev / "ttyUSB0"},
        {8, dev / "ttyUSB2"},
        {9, dev / "ttyUSB10"}, // by number, not by name
        {10, ""},
        {0, ""},
        {-3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths.PathFor(c.port).str(), c.path) << "COM" << c.port;

    // The override takes one port; an empty answer leaves the table in charge.
    paths.SetOverride([](int port) { return port == 2 ? CString("/tmp/reader") : CString(); });
    EXPECT_EQ(paths.PathFor(2), "/tmp/reader");
    EXPECT_EQ(paths.PathFor(1).str(), dev / "ttyS0");
    EXPECT_EQ(paths.PathFor(7).str(), dev / "ttyUSB0");
}

TEST(ComPortPaths, NoAdaptersNoUsbPorts)
{
    platform::TempDir dev;
    ComPortPaths paths(dev.Path());
    EXPECT_TRUE(paths.UsbPorts().empty());
    EXPECT_EQ(paths.PathFor(5), "");
    EXPECT_EQ(paths.PathFor(3).str(), dev / "ttyS2");
}

TEST(ComPortPaths, SettingOfThisComputerNamesThePort)
{
    platform::TempDir folder;
    // The program folder has to be set before GetDataPath is asked, so that the settings land in
    // the temporary folder.
    SetProgramFolder(folder.Path().c_str());
    fs::create_directories(GetDataPath("").GetString());
    ASSERT_TRUE(CUniStammdaten().WriteLocal("ComPfad3", "/dev/serial/by-id/usb-Reader"));
    ASSERT_TRUE(CUniStammdaten().WriteGlobal("ComPfad4", "/dev/elsewhere")); // another computer's concern

    ComPortPaths paths("/dev", true);
    EXPECT_EQ(paths.PathFor(3), "/dev/serial/by-id/usb-Reader");
    EXPECT_EQ(paths.PathFor(4), "/dev/ttyS3");
    paths.SetOverride([](int) { return CString("/tmp/test-port"); });
    EXPECT_EQ(paths.PathFor(3), "/tmp/test-port");
}
