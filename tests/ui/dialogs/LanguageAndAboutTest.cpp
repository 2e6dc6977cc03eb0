// The language dialog and the about box: what they list and show, and the language choice
// stored through the dialog that ChooseLanguage runs.
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/gui/DpiScaling.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/time/WallClock.h"
#include "foundation/translation/RegionalSettings.h"
#include "foundation/translation/Translation.h"
#include "platform/profile/AppProfile.h"
#include "platform/gui/WindowSystem.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/platform/TempDir.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/CUniInfoDlg.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/dialogs/CUniSpracheWaehlenDlg.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniTables.h"

namespace {

// One combo entry as the tests compare it. The item data packs two bytes, which the language test
// takes apart with a division by 256.
struct Entry {
    std::string text;
    LRESULT data;
};

std::vector<Entry> Entries(HWND combo)
{
    // CB_GETLBTEXT takes no buffer length, so the 256 bytes below must hold the longest entry with
    // its terminator. A count of zero or CB_ERR skips the loop and gives an empty list, which the
    // callers' size assertion reports.
    std::vector<Entry> entries;
    const LRESULT count = SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = {};
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back({text, SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)});
    }
    return entries;
}

std::string Text(HWND window)
{
    char text[512] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

// 31 January 2024, noon local time.
std::time_t LastDayOfJanuary()
{
    std::tm day{};
    // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024. A day above 12
    // makes a swap of day and month visible in the formatted texts.
    day.tm_year = 124;
    day.tm_mon = 0;
    day.tm_mday = 31;
    day.tm_hour = 12;
    // A negative value lets mktime work out itself whether summer time applies.
    day.tm_isdst = -1;
    return std::mktime(&day);
}

class LanguageAndAboutTest : public uitest::UiTest {
protected:
    LanguageAndAboutTest()
    {
        // The config home and the program folder both lead into the temporary folder, so what a
        // test stores or loads stays apart from the user's own files. This has to come before a
        // test touches the profile.
        setenv("XDG_CONFIG_HOME", profile.Path().c_str(), 1);
        SetProgramFolder(profile.Path().c_str());
        owner.CreateTop(RECT{0, 0, 800, 600});
        InstallControlFactory();
    }
    // Puts back the process-wide state that the tests change, since later tests in the same
    // process would see it. The body runs before the members end, so the temporary folder and the
    // saved descriptor still exist here.
    ~LanguageAndAboutTest() override
    {
        SetControlFactory(nullptr);
        GetProductDescriptor() = savedDescriptor;
        SetWallClockForTesting(nullptr);
        SetLanguageDialog(nullptr);
        SetCurrentLanguage(0);
        SetDateFormatIndex(0);
        GetTranslationTable().Clear();
        SetProgramFolder("");
        unsetenv("XDG_CONFIG_HOME");
    }

    platform::TempDir profile;
    // Copied before a test body can change the descriptor; the destructor writes it back.
    ProductDescriptor savedDescriptor = GetProductDescriptor();
    guitest::ProbeWnd owner;
};

TEST_F(LanguageAndAboutTest, TheLanguageListOffersTheSwitchedOnLanguagesAndGermanAlways)
{
    struct Case {
        // Indexed by language number: 0 is German, 2 English, 6 Polish. The second case switches
        // everything off and still expects German.
        std::array<int, 7> switches;
        std::vector<std::string> names;
    };
    // The names are single-byte text. The literal is split after \xE7 because the following "a"
    // would otherwise be read as another hex digit.
    const Case cases[] = {
        {{1, 1, 1, 1, 1, 0, 0}, {"Deutsch", "Nederlands", "English", "Fran\xE7" "ais", "Espa\xF1ol"}},
        {{0, 0, 0, 0, 0, 0, 0}, {"Deutsch"}},
        {{0, 0, 1, 0, 0, 0, 1}, {"Deutsch", "English", "Polski"}},
    };
    for (const Case& c : cases) {
        CUniSpracheWaehlenDlg dialog(&owner);
        dialog.m_languageSwitches = c.switches;
        ASSERT_TRUE(dialog.Create(CUniSpracheWaehlenDlg::kTemplateId, &owner));
        const std::vector<Entry> entries = Entries(::GetDlgItem(dialog.m_hWnd, 20483));
        // Must stop the test on a mismatch, because the loop below indexes the expected names by
        // the entry's position.
        ASSERT_EQ(entries.size(), c.names.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].text, c.names[i]);
            // Both bytes carry the language number: English is 2 * 256 + 2 = 514, and 514 / 256
            // gives 2 again.
            const int language = int(entries[i].data / 256);
            EXPECT_EQ(entries[i].data, language * 256 + language) << "image and value are the language";
            EXPECT_TRUE(language == 0 || c.switches[size_t(language)]) << c.names[i];
        }
        dialog.DestroyWindow();
    }
}

TEST_F(LanguageAndAboutTest, TheDateFormatsShowTodayInEachPatternAndSelectTheCurrentOne)
{
    SetWallClockForTesting(&LastDayOfJanuary);
    CUniSpracheWaehlenDlg dialog(&owner);
    dialog.m_language = 2;
    // The format number is also the position in the list, so format 5 must come back as selection
    // 5 below.
    dialog.m_dateFormat = 5;
    ASSERT_TRUE(dialog.Create(CUniSpracheWaehlenDlg::kTemplateId, &owner));
    const HWND formats = ::GetDlgItem(dialog.m_hWnd, 20484);
    const std::vector<Entry> entries = Entries(formats);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].text, "31.01.2024 (dd.mm.yyyy)");
    EXPECT_EQ(entries[3].text, "01/31/2024 (mm/dd/yyyy)");
    EXPECT_EQ(entries[5].text, "2024-01-31 (yyyy-mm-dd)");
    // The value stays below 256, so its upper byte is 0 and its lower byte is 255 in place of a
    // picture number.
    EXPECT_EQ(entries[5].data, 255) << "no image";
    EXPECT_EQ(SendMessage(formats, CB_GETCURSEL, 0, 0), 5);
    // Language number and list position agree only while no earlier language is left out: with
    // Dutch switched off, English would stand at position 1.
    EXPECT_EQ(SendMessage(::GetDlgItem(dialog.m_hWnd, 20483), CB_GETCURSEL, 0, 0), 2);
    dialog.DestroyWindow();
}

TEST_F(LanguageAndAboutTest, ChooseLanguageStoresTheChoiceOnOkAndNothingOnCancel)
{
    InstallLanguageDialog();
    // Runs one whole language dialog and returns what ChooseLanguage reports. The script must
    // exist before that call, which does not return until the dialog has ended.
    const auto choose = [&](const char* language, int dateFormat, UINT button) {
        guitest::ModalScript script(owner, {[=](HWND dialog) {
            const HWND list = ::GetDlgItem(dialog, 20483);
            // The -1 starts the search at the first entry. The language is found by its name
            // because its position depends on the switches.
            const LRESULT at = SendMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(language));
            // CB_SETCURSEL sends no CBN_SELCHANGE, so this also shows that OK takes up the
            // selection without that notice.
            SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
            SendMessage(::GetDlgItem(dialog, 20484), CB_SETCURSEL, static_cast<WPARAM>(dateFormat), 0);
            // Posted, not sent, so that the step has returned before the dialog handles the
            // button.
            PostMessage(dialog, WM_COMMAND, button, 0);
        }});
        const bool changed = ChooseLanguage("lang_vek_de.ini", &owner);
        EXPECT_EQ(script.StepsRun(), 1u);
        return changed;
    };
    const auto stored = [](const char* entry) {
        // The default of -1 stands for "no entry stored", as 0 is a valid language and date
        // format.
        return int(platform::GetAppProfile().GetProfileInt("Settings", entry, -1));
    };

    // Cancel has to come first: after an OK the entries exist and the -1 checks could no longer
    // tell anything.
    EXPECT_FALSE(choose("English", 4, IDCANCEL));
    EXPECT_EQ(stored("Language"), -1);
    EXPECT_EQ(stored("DateFormat"), -1);

    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the dialog's OK loads it. Each line pairs the German text with its translation.
    std::ofstream(profile / "lang_vek_com.ini") << "item=Abbrechen\tCancel\n";
    EXPECT_TRUE(choose("English", 4, IDOK));
    EXPECT_EQ(stored("Language"), 2);
    EXPECT_EQ(stored("DateFormat"), 4);
    EXPECT_EQ(CurrentLanguage(), 2);
    EXPECT_EQ(TextFromId(29070), "Cancel") << "the English file is loaded";
}

TEST(AboutBoxVersion, AtLeastThreeDigitsWithAPointBeforeTheLastTwo)
{
    // Short numbers are filled up with zeros, so "5" becomes 005 and shows as 0.05. Empty and
    // non-numeric texts count as 0.
    const std::pair<const char*, const char*> cases[] = {
        {"132", "1.32"}, {"5", "0.05"}, {"1234", "12.34"}, {"", "0.00"}, {"beta", "0.00"},
    };
    for (const auto& [resource, shown] : cases) EXPECT_EQ(CUniInfoDlg::VersionText(resource), shown) << resource;
}

TEST_F(LanguageAndAboutTest, TheAboutBoxNamesTheProgramItsVersionAndThePortal)
{
    GetProductDescriptor().versionResource = 100;  // "132"
    GetProductDescriptor().aboutPicture = 310;
    CUniInfoDlg dialog(&owner);
    ASSERT_TRUE(dialog.Create(CUniInfoDlg::kTemplateId, &owner));
    EXPECT_EQ(Text(::GetDlgItem(dialog.m_hWnd, CUniInfoDlg::kMainTextId)), "<h1>Vek</h1><br>Version 1.32");
    EXPECT_EQ(Text(::GetDlgItem(dialog.m_hWnd, CUniInfoDlg::kLinkId)), "<link>" + std::string(GetPortalUrl()) + "</link>");

    BITMAP picture{};
    const auto shown = reinterpret_cast<HBITMAP>(
        SendMessage(::GetDlgItem(dialog.m_hWnd, CUniInfoDlg::kPictureId), STM_GETIMAGE, IMAGE_BITMAP, 0));
    // GetObject gives 0 for a missing bitmap, so this stops before the width of an empty structure
    // is compared.
    ASSERT_TRUE(GetObject(shown, sizeof picture, &picture));
    EXPECT_EQ(picture.bmWidth, 32) << "already as wide as its size at 96 DPI: not scaled";

    dialog.ShowWindow(SW_SHOW);
    // Lets the shown window paint before its picture is written.
    host.Pump();
    const std::string png = std::string(VEK_BINARY_DIR) + "/about-box.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(dialog.m_hWnd, png));
    dialog.DestroyWindow();
}

TEST_F(LanguageAndAboutTest, AMakerEditionNamesTheMakerAndMakesRoomForItsLogo)
{
    // Filled by the two passes below: edition 0 gives the plain box, edition 1 the tall one.
    RECT plain{}, tall{};
    RECT okPlain{}, okTall{};
    for (DWORD edition : {0u, 1u}) {
        GetProductDescriptor().edition = edition;
        CUniInfoDlg dialog(&owner);
        ASSERT_TRUE(dialog.Create(CUniInfoDlg::kTemplateId, &owner));
        ::GetWindowRect(dialog.m_hWnd, edition ? &tall : &plain);
        ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDOK), edition ? &okTall : &okPlain);
        if (edition) {
            EXPECT_EQ(Text(::GetDlgItem(dialog.m_hWnd, CUniInfoDlg::kLinkId)), "<link>127.0.0.1</link>");
            EXPECT_EQ(Text(::GetDlgItem(dialog.m_hWnd, CUniInfoDlg::kUpdateTextId)).find("nubilo.de"), std::string::npos);
        }
        dialog.DestroyWindow();
    }
    const int extra = (tall.bottom - tall.top) - (plain.bottom - plain.top);
    // Thirty vertical dialog units are 30/8 of the font's line height: a line of 8 pixels gives 30
    // pixels, a line of 16 gives 60.
    EXPECT_GE(extra, 30) << "thirty eighths of a line";
    // Measured from each window's own top edge, so the place of the two boxes on the screen does
    // not matter.
    EXPECT_EQ((okTall.top - tall.top) - (okPlain.top - plain.top), extra) << "the button moves down with it";
}

TEST_F(LanguageAndAboutTest, SampleOfTheLanguageDialogInTheTerminalsLook)
{
    // The look is chosen before the dialog is created, so that its controls start out with it.
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    SetWallClockForTesting(&LastDayOfJanuary);
    CUniSpracheWaehlenDlg dialog(&owner);
    dialog.m_languageSwitches = {1, 1, 1, 1, 1, 0, 0};
    dialog.m_language = 2;
    ASSERT_TRUE(dialog.Create(CUniSpracheWaehlenDlg::kTemplateId, &owner));
    dialog.ShowWindow(SW_SHOW);
    host.Pump();
    // The picture is found as the window that follows item 20482, so this check depends on the
    // order of the controls in the template.
    RECT heading{};
    ::GetWindowRect(::GetWindow(::GetDlgItem(dialog.m_hWnd, 20482), GW_HWNDNEXT), &heading);
    EXPECT_EQ(heading.right - heading.left, 24) << "a picture keeps its size: its caption names it";
    const std::string png = std::string(VEK_BINARY_DIR) + "/language-dialog.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(dialog.m_hWnd, png));
    dialog.DestroyWindow();
}

} // namespace
