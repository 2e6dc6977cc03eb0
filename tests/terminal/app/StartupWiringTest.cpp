// Start-up steps that need no window: "/version", the base folders with the default pictures,
// the language files' fallback to the compiled-in copies, the HTTP client's CA file, and the
// event of an undelivered WM_LIVE_DATA.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "data/http/HttpSettings.h"
#include "foundation/json/JsonValue.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/RegionalSettings.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/Messages.h"
#include "platform/profile/AppProfile.h"
#include "resources/Pictures.h"
#include "terminal/app/BaseFolders.h"
#include "terminal/app/StartupWiring.h"
#include "terminal/app/VersionCommand.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// Checks start-up steps through what they leave behind: files in temporary folders, captured
// standard output, and the process-wide language and HTTP settings. The folder and language tests
// run on SettingsFolderTest, whose m_folder stands for the data folder, and the language tests
// make it the program folder too. Whatever a test changes process-wide is put back at its end, as
// the next test in the same process would otherwise start from it. The last test needs a GUI,
// because it posts a message to a real window.
TEST(VersionCommandTest, FoundInAnyCaseAnywhereInTheLine)
{
    struct Case {
        const char* line;
        bool version;
    } cases[] = {
        {"/version", true}, {"vek /VERSION", true}, {"vek --x /Version", true}, {"vek /versions", true},
        {"vek", false},     {"vek version", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionCommand(c.line), c.version) << c.line;
}

TEST(VersionCommandTest, WritesTheNumberWithoutALineEndAndPrintsIt)
{
    InstallStringResources();
    char folder[] = "/tmp/vek-version-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/version.htm";
    // The old text is longer than the new one on purpose: a write that did not truncate the file
    // would leave a tail behind "132".
    std::ofstream(file) << "an older, longer version text";

    testing::internal::CaptureStdout();
    EXPECT_TRUE(WriteVersionFile(CString(folder) + "/"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Version 132");
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "132");

    testing::internal::CaptureStdout();
    // The folder does not exist, so the file cannot be opened and the function has to report
    // false.
    EXPECT_FALSE(WriteVersionFile(CString(folder) + "/missing/"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing printed when the file cannot be made";
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(GetVersionFolder().IsEmpty());
}

class BaseFoldersTest : public SettingsFolderTest {};

TEST_F(BaseFoldersTest, MakesTheFoldersAndKeepsAnOwnPicture)
{
    // One folder is missing and one is already there with a picture in it, so a single call has to
    // both create and preserve.
    std::filesystem::remove_all(m_folder / "daten");
    std::filesystem::create_directory(m_folder / "bilder");
    WriteFile((m_folder / "bilder" / "vek_sky.jpg").string(), "the studio's own");

    EXPECT_TRUE(PrepareBaseFolders());
    for (const char* name : {"daten", "bilder", "tmp"})
        EXPECT_TRUE(std::filesystem::is_directory(m_folder / name)) << name;
    EXPECT_EQ(ReadFile((m_folder / "bilder" / "vek_sky.jpg").string()), "the studio's own");
    ASSERT_EQ(resources::DefaultPictures().size(), 2u);
    for (const resources::Picture& picture : resources::DefaultPictures()) {
        // This one holds the text written above instead of the compiled-in bytes, so only the
        // other picture is compared byte for byte.
        if (std::string(picture.name) == "vek_sky.jpg")
            continue;
        const std::string written = ReadFile((m_folder / "bilder" / picture.name).string());
        EXPECT_EQ(written, std::string(reinterpret_cast<const char*>(picture.bytes), picture.length)) << picture.name;
        EXPECT_EQ(written.substr(0, 2), "\xFF\xD8") << "a JPEG";
    }
    EXPECT_TRUE(PrepareBaseFolders()) << "a second start changes nothing";

    std::filesystem::remove_all(m_folder / "bilder");
    // A plain file with the folder's name keeps the directory from being created, which makes the
    // failure path reachable without changing permissions.
    WriteFile((m_folder / "bilder").string(), "a file where the folder belongs");
    EXPECT_FALSE(PrepareBaseFolders());
}

class LanguageFallbackTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
        // The lookup for a language file beside the program uses this folder, so a file written to
        // m_folder counts as such a copy.
        SetProgramFolder(CString(m_folder.c_str()) + "/");
        InstallTerminalResources();
    }
    void TearDown() override
    {
        // The table, the current language and the program folder outlive the fixture, so they are
        // reset before the base class takes its folder down.
        GetTranslationTable().SetBuiltInFallback(false);
        GetTranslationTable().Clear();
        SetCurrentLanguage(0);
        SetProgramFolder("");
        unsetenv("XDG_CONFIG_HOME");
        SettingsFolderTest::TearDown();
    }
};

TEST_F(LanguageFallbackTest, ACopyBesideTheProgramWinsElseTheCompiledInOne)
{
    platform::GetAppProfile().WriteProfileInt("Settings", "Language", 2);
    // The argument names the German file, yet the stored language 2 decides: the text comes out in
    // English, and below it is lang_vek_com.ini that is picked up.
    ApplyLanguageSettings("lang_vek_de.ini");
    EXPECT_EQ(CurrentLanguage(), 2) << "English from the compiled-in file";
    EXPECT_EQ(TextFromId(1041), "Please sign in with your card...");

    // One entry per line: the German source text, a tab, then the translation. The German text has
    // to match that of id 1041, or the new wording is not found.
    WriteFile((m_folder / "lang_vek_com.ini").string(),
              "item=Bitte melden Sie sich mit Ihrem Ausweis an...\tShow your card, please\n");
    ApplyLanguageSettings("lang_vek_de.ini");
    EXPECT_EQ(TextFromId(1041), "Show your card, please");
}

TEST_F(LanguageFallbackTest, TheCaFileSettingReachesTheHttpClient)
{
    CUniStammdaten().WriteGlobal(kHttpCaFileKey, "/etc/vek/studio-ca.pem");
    ApplyTerminalSettings();
    EXPECT_EQ(GetHttpSettings().caFile, "/etc/vek/studio-ca.pem");
    CUniStammdaten().WriteGlobal(kHttpCaFileKey, "");
    ApplyTerminalSettings();
    EXPECT_EQ(GetHttpSettings().caFile, "") << "empty: the system's store";
    // The HTTP settings are process-wide, so the defaults go back in for later tests.
    SetHttpSettings(HttpSettings());
}

class LostLiveDataTest : public guitest::GuiTest {};

TEST_F(LostLiveDataTest, AnEventPostedToAWindowThatGoesIsFreed)
{
    InstallLostMessageHandler();
    guitest::ProbeWnd window;
    window.CreateTop(RECT{0, 0, 100, 100});
    auto event = JsonValue::NewValue();
    ASSERT_TRUE(event->Parse(R"({"channelName":"4711","data":{"op":"TAG-7"}})"));
    // From here the message's lParam is the only holder of the event, as release gives up the
    // smart pointer's ownership.
    ASSERT_TRUE(::PostMessage(window.m_hWnd, WM_LIVE_DATA, 0, reinterpret_cast<LPARAM>(event.release())));
    // Destroying the window before the pump runs means that the message never reaches a window
    // procedure, which leaves the event to the lost-message handler.
    window.DestroyWindow();  // the leak checker sees the event when the handler does not free it
    host.Pump();
    platform::gui::SetLostMessageHandler(nullptr);
}

} // namespace
