// The framework's application class in this process: its start (services, the profile value
// "Path", the default command images), the start-up checks (touch images, the periodic silent
// update by "AutoUpdateService" and "updatecheck"), the error log and the shut-down without a
// restart. The idle update is UniAppIdleTest.cpp, the restart RestartTest.cpp.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "data/cloud/CloudClientSettings.h"
#include "data/update/SilentUpdateSeam.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/time/WallClock.h"
#include "platform/profile/AppProfile.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/app/CUniApp.h"
#include "ui/app/FrameworkCommandImages.h"
#include "ui/theme/CommandImageMap.h"

namespace {

// 15.06.2031, noon UTC.
std::time_t FixedNow()
{
    // Noon leaves the calendar day unchanged for any offset of less than twelve hours from UTC, so
    // the dates in the update tests, all counted from the 15th, do not hinge on the machine's
    // zone.
    return 1939291200;
}

// The setting is copied at the moment of the call. Reading it after StartupChecks would show the
// new date too, but not whether it was stored before or after the update ran.
struct UpdateCall {
    CString installer;
    CString updateCheck;  // "updatecheck" as the update found it
};
std::vector<UpdateCall> g_updates;
// RecordingUpdate's answer. With true, StartupChecks is expected to return FALSE and to write the
// error log.
bool g_startsInstaller = false;

// A free function has no access to the fixture, so its record and its answer travel through the
// two globals.
bool RecordingUpdate(const CString& installer, CWnd*)
{
    g_updates.push_back({installer, CUniStammdaten().ReadGlobal("updatecheck", "")});
    return g_startsInstaller;
}

class UniAppTest : public uitest::UiTest {
protected:
    // The initialisers copy the product data and the registry key before the body changes them.
    // Members are built in declaration order, so app already exists when the body redirects the
    // folder, the environment and the clock.
    UniAppTest() : savedProduct(GetProductDescriptor()), savedRegistryKey(platform::GetAppProfile().GetRegistryKey())
    {
        std::filesystem::create_directory(folder / "daten");
        std::filesystem::create_directory(folder / "config");
        SetCurrentFolderForTesting((folder.Path() + "/").c_str());
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        // Copied into a string because the setenv below may invalidate the pointer that getenv
        // returned.
        savedXdg = xdg ? xdg : "";
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        SetWallClockForTesting(&FixedNow);
        ResetCommandImagesForTests();
        SetSilentUpdateFunction(&RecordingUpdate);
        // Each test gets a new fixture object but the same globals, so what an earlier test left
        // must go.
        g_updates.clear();
        g_startsInstaller = false;
        // A reference to the process-wide descriptor, not a copy: the assignments below reach the
        // application class. Edition 1 selects the update with a stored date; tests that want a
        // check at every start set 2.
        ProductDescriptor& product = GetProductDescriptor();
        product.languageFile = "";
        product.automaticUpdate = TRUE;
        product.installerFileName = "vekupd.exe";
        product.edition = 1;
    }
    // Runs after a failed ASSERT too, so process-wide state does not leak into the next test. The
    // members are still alive here; afterwards they go in reverse order, app first and folder
    // last.
    ~UniAppTest() override
    {
        SetSilentUpdateFunction(nullptr);
        SetRestartFlag(false);
        GetProductDescriptor() = savedProduct;
        platform::GetAppProfile().SetRegistryKey(savedRegistryKey);
        if (savedXdg.empty()) unsetenv("XDG_CONFIG_HOME");
        else setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
        SetWallClockForTesting(nullptr);
        SetCurrentFolderForTesting("");
        ResetCommandImagesForTests();
    }

    void WriteSetting(const char* key, const char* value) { CUniStammdaten().WriteGlobal(key, value); }
    CString Setting(const char* key) { return CUniStammdaten().ReadGlobal(key, "<none>"); }

    TempFolder folder;
    ProductDescriptor savedProduct;
    CString savedRegistryKey;
    std::string savedXdg;
    CUniApp app;
};

TEST_F(UniAppTest, TheStartSetsTheServicesThePathAndTheDefaultImages)
{
    ProductDescriptor& product = GetProductDescriptor();
    product.registryKey = "KovelTest";
    product.interfaceStyle = 3;
    product.edition = 2;
    WriteSetting("MakerHost", "maker.example");
    // Set to 0 first, so that the 1 expected below can only come from the start.
    SetCloudTlsSwitch(0);
    EXPECT_TRUE(app.InitInstance());
    EXPECT_EQ(platform::GetAppProfile().GetRegistryKey(), CString("KovelTest"));
    EXPECT_EQ(GetCloudLoginAddress(), CString("maker.example/sqlphp_m1/sqlphplogin.php"));
    EXPECT_EQ(GetCloudTlsSwitch(), 1);
    EXPECT_EQ(GetUniOption(0), 3);
    const CString path = app.GetProfileString(app.m_pszAppName, "Path", "");
    EXPECT_FALSE(path.IsEmpty()) << "the current folder, written when empty";
    for (const CommandImageDefault& entry : kDefaultCommandImages)
        EXPECT_EQ(GetCommandImage(entry.command), entry.image) << entry.command;
    // The loop above takes its expectations from the table itself and would also pass with a
    // shortened one; the count pins the table's size.
    EXPECT_EQ(sizeof kDefaultCommandImages / sizeof kDefaultCommandImages[0], 16u);
    EXPECT_NE(app.m_gdiplusToken, 0u);

    app.WriteProfileString(app.m_pszAppName, "Path", "/somewhere/else");
    product.edition = 1;
    WriteSetting("PortalHost", "portal");
    EXPECT_TRUE(app.InitInstance());
    EXPECT_EQ(app.GetProfileString(app.m_pszAppName, "Path", ""), CString("/somewhere/else")) << "kept once set";
    EXPECT_EQ(GetCloudLoginAddress(), CString("https://portal.de/sqlphp/sqlphplogin.php"));
}

struct TouchCase {
    const char* name;
    int style;
    int presetPrint;  // -1: the default stays
    bool touchImages;
};

TEST_F(UniAppTest, TheTouchImagesReplaceTheDefaultsOnceAndOnlyInATouchStyle)
{
    const TouchCase cases[] = {
        {"classic", UNI_STYLE_CLASSIC, -1, false},
        {"touch", UNI_STYLE_TOUCH, -1, true},
        {"flat touch", UNI_STYLE_TOUCH_FLAT, -1, true},
        {"touch, print set by the application", UNI_STYLE_TOUCH, 7, false},
    };
    // Keeps the periodic update out of StartupChecks, so only the images are at work.
    GetProductDescriptor().automaticUpdate = FALSE;
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The images are process-wide, so every case starts again from the default table;
        // otherwise the "touch" case would hand its images to "flat touch".
        SetCommandImages(kDefaultCommandImages);
        // A print image that differs from the default blocks the whole replacement, not just its
        // own: with 7 preset in the touch style, 53262 stays 0 and 57664 stays 19.
        if (c.presetPrint >= 0) SetCommandImage(kPrintCommand, c.presetPrint);
        SetUniOption(UNI_OPTION_STYLE, c.style);
        EXPECT_TRUE(app.StartupChecks());
        EXPECT_EQ(GetCommandImage(53262), c.touchImages ? 25 : 0);
        EXPECT_EQ(GetCommandImage(57664), c.touchImages ? 2 : 19);
        EXPECT_EQ(GetCommandImage(53296), c.touchImages ? 51 : 14);
        // Three outcomes: 9 after the replacement, the preset 7 where the application chose its
        // own, otherwise the default 32.
        EXPECT_EQ(GetCommandImage(53288), c.touchImages ? 9 : c.presetPrint >= 0 ? c.presetPrint : 32);
        EXPECT_EQ(GetCommandImage(53329), 3) << "not one of the eight";
    }
    // Goes on from the last case, so the style is still touch and the print image still 7.
    SetCommandImage(53262, 60);  // the application's own image after the first checks
    EXPECT_TRUE(app.StartupChecks());
    EXPECT_EQ(GetCommandImage(53262), 60);
}

struct AutoUpdateCase {
    const char* name;
    BOOL productFlag;
    const char* setting;  // nullptr: not stored
    const char* installer;
    bool runs;
};

TEST_F(UniAppTest, AutoUpdateServiceSwitchesThePeriodicUpdate)
{
    const AutoUpdateCase cases[] = {
        {"not stored", TRUE, nullptr, "vekupd.exe", true},
        {"empty", TRUE, "", "vekupd.exe", true},
        {"1", TRUE, "1", "vekupd.exe", true},
        {"0", TRUE, "0", "vekupd.exe", false},
        {"off in the product", FALSE, "1", "vekupd.exe", false},
        {"no installer", TRUE, "1", "", false},
    };
    // With edition 1 the first case would store 18.06.2031, and the later cases, still on the
    // 15th, would no longer be due.
    GetProductDescriptor().edition = 2;  // checks at every start
    for (const AutoUpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_updates.clear();
        GetProductDescriptor().automaticUpdate = c.productFlag;
        GetProductDescriptor().installerFileName = c.installer;
        // Settings last across the cases, so "not stored" has to delete the key rather than just
        // skip the write.
        if (c.setting) WriteSetting("AutoUpdateService", c.setting);
        else CUniStammdaten().DeleteGlobal("AutoUpdateService");
        EXPECT_TRUE(app.StartupChecks());
        // Fatal, because g_updates[0] must not be read from an empty vector.
        ASSERT_EQ(g_updates.size(), c.runs ? 1u : 0u);
        if (c.runs) {
            EXPECT_EQ(g_updates[0].installer, CString("vekupd.exe"));
        }
    }
    EXPECT_EQ(Setting("updatecheck"), CString("<none>")) << "edition 2 keeps no date";
}

struct UpdateCheckCase {
    const char* name;
    const char* stored;  // nullptr: none
    bool runs;
};

TEST_F(UniAppTest, BelowEditionTwoTheUpdateRunsEveryThirdDay)
{
    // The update is due when the stored date is today or earlier, or when there is no readable
    // date. Only a later date, here the 16th, holds it back.
    const UpdateCheckCase cases[] = {
        {"none", nullptr, true},
        {"yesterday", "14.06.2031", true},
        {"today", "15.06.2031", true},
        {"tomorrow", "16.06.2031", false},
        {"not a date", "bald", true},
    };
    for (const UpdateCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_updates.clear();
        if (c.stored) WriteSetting("updatecheck", c.stored);
        else CUniStammdaten().DeleteGlobal("updatecheck");
        EXPECT_TRUE(app.StartupChecks());
        // A check that is not due must leave the stored date alone; moving it on at every start
        // would put the update off for ever.
        if (!c.runs) {
            EXPECT_TRUE(g_updates.empty());
            EXPECT_EQ(Setting("updatecheck"), CString(c.stored));
            continue;
        }
        ASSERT_EQ(g_updates.size(), 1u);
        // Today plus three days: 15.06. gives 18.06., whatever was stored before.
        EXPECT_EQ(g_updates[0].updateCheck, CString("18.06.2031")) << "written before the update runs";
    }
}

TEST_F(UniAppTest, AnInstallerStartedEndsTheStartWithItsLineInTheErrorLog)
{
    // The constructor's values make the update due: automatic update on, an installer name,
    // edition 1 and no stored date.
    g_startsInstaller = true;
    EXPECT_FALSE(app.StartupChecks());
    EXPECT_EQ(TempFolder::ReadBytes(folder / "error-log.txt"), "SilentInternetUpdate started an installer\n");
}

TEST_F(UniAppTest, TheErrorLogKeepsTheLastLineOnly)
{
    EXPECT_EQ(WriteErrorLog("Erster Fehler"), 0);
    EXPECT_EQ(WriteErrorLog("Zweiter Fehler"), 0);
    EXPECT_EQ(TempFolder::ReadBytes(folder / "error-log.txt"), "Zweiter Fehler\n");

    // The log goes to the current folder, which now does not exist; WriteErrorLog must not create
    // it either.
    SetCurrentFolderForTesting((folder / "missing/").c_str());
    EXPECT_EQ(WriteErrorLog("Dritter Fehler"), 0) << "no folder: nothing written, still 0";
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(UniAppTest, TheShutDownWithoutRestartEndsGdiplusAndReturnsTheExitCode)
{
    EXPECT_TRUE(app.InitInstance());
    // With the flag set, ExitInstance would replace the running process, here the test program
    // itself, with a new run.
    EXPECT_FALSE(GetRestartFlag());
    EXPECT_TRUE(GetRestartParameters().IsEmpty());
    // The exit code is the wParam of the last message fetched, which for WM_QUIT is the value
    // given to PostQuitMessage.
    app.m_msgCur.wParam = 3;
    EXPECT_EQ(app.ExitInstance(), 3);
    EXPECT_EQ(app.m_gdiplusToken, 0u);
}

} // namespace
