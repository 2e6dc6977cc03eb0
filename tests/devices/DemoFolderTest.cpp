// The demo launcher (tools/run_demo.py) writes a program folder that the terminal reads as meant:
// the account in the settings store's scrambled form, the peers' addresses, the ports on its
// pseudo-terminals, the channels and the fee.
#include <gtest/gtest.h>

#include <filesystem>

#include "devices/Stammdaten.h"
#include "devices/live/LiveServiceSettings.h"
#include "devices/relay/RelaisItem.h"
#include "devices/serial/ComPortPaths.h"
#include "foundation/system/Folders.h"
#include "tests/platform/TempDir.h"
#include "tests/support/RunCommand.h"

#ifndef VEK_SETTINGS_TOOL
#error "VEK_SETTINGS_TOOL must name the vek_settings program"
#endif

TEST(DemoFolderTest, LauncherWritesWhatTheTerminalReads)
{
    platform::TempDir folder;
    // ASSERT, because every check below reads the folder this run fills; a failure returns before
    // the current folder is redirected, so nothing needs undoing.
    ASSERT_EQ(RunCommand({"/usr/bin/python3", std::string(VEK_SOURCE_DIR) + "/tools/run_demo.py", "--prepare-only",
                          "--folder", folder.Path(), "--settings-tool", VEK_SETTINGS_TOOL, "--maker-port", "4443",
                          "--live-port", "8765"}),
              0);
    // Must come before the first Stammdaten, so that the settings are read from the prepared
    // folder.
    SetCurrentFolderForTesting(folder.Path().c_str());
    Stammdaten settings;
    EXPECT_EQ(settings.GetUser(), "studio-demo");
    EXPECT_EQ(settings.GetPw(), "sonne123");
    EXPECT_NE(settings.ReadGlobal("pw", ""), "sonne123") << "stored scrambled";
    EXPECT_EQ(settings.ReadGlobal("MakerHost", ""), "127.0.0.1:4443");
    EXPECT_EQ(GetLiveServiceHost(), "127.0.0.1:8765");
    // A missing key yields the default "", for which exists is false, so this covers both the
    // entry and the file.
    EXPECT_TRUE(std::filesystem::exists(settings.ReadGlobal("HttpCaFile", "").str()));

    EXPECT_EQ(settings.GetLeser(), 5);
    EXPECT_EQ(settings.GetBaudrate(), 9600);
    EXPECT_EQ(settings.GetNfcId(), "DEMO-TAG-1");
    EXPECT_EQ(settings.GetRelais(), 6);
    // Ports 5 and 6 are the reader and relay numbers checked above; each must lead to its own path
    // inside the folder.
    const ComPortPaths paths("/dev", true);
    EXPECT_EQ(paths.PathFor(5), CString(folder / "dev/leser"));
    EXPECT_EQ(paths.PathFor(6), CString(folder / "dev/relais"));

    RelaisItem first;
    settings.GetRelaisItem(0, first);
    EXPECT_EQ(first.name, "Sonnenbank 1");
    EXPECT_GE(first.groups.Find(1), 0);
    EXPECT_EQ(settings.GetGebuehrSolar(), 150);
    EXPECT_EQ(settings.GetCorvanUebertragen(), 1) << "no takeover question in the demo";
    // No local object takes the redirect back, so it is done here; the checks above are EXPECTs,
    // which carry on after a failure and still reach this line.
    SetCurrentFolderForTesting("");
}
