/*
 * Checks how the date form and language are derived from locale data, stored in the profile and
 * applied to the program's texts. The first tests feed patterns and environment variables straight
 * to the reader. The later ones run the whole path on a temporary folder that serves as both
 * program folder and profile location: store a choice, apply it, then look at the language, the
 * date form and a translated text. Environment, language and table are process-wide, so the
 * fixtures put them back or reset them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/time/CDate.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/RegionalSettings.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/profile/AppProfile.h"
#include "platform/CodePage.h"

TEST(RegionalSettings, DateFormAndLanguageFromLocaleInfo)
{
    // The form follows from the first field and the separator: day first gives 0, 1 or 2 for dot,
    // dash or slash, month first gives 3 for slash and 4 for dash, and year first gives 5. Month
    // first with dots falls back to 0, as do languages without an index, such as "da". The case of
    // the language code does not matter.
    struct Case { const char* pattern; const char* language; int dateFormat; int languageIndex; } cases[] = {
        {"dd.MM.yyyy", "de", 0, 0}, {"MM/dd/yyyy", "en", 3, 2}, {"yyyy-MM-dd", "nl", 5, 1},
        {"d/M/yy", "fr", 2, 3}, {"M-d-yyyy", "es", 4, 4}, {"MM.dd.yyyy", "it", 0, 5},
        {"dd-MM-yyyy", "pl", 1, 6}, {"dd.MM.yyyy", "da", 0, 0}, {"dd/MM/yyyy", "pt", 2, 0},
        {"dd.MM.yyyy", "EN", 0, 2}, {"Y.M.d", "de", 5, 0},
    };
    for (const auto& c : cases) {
        RegionalSettings settings;
        EXPECT_TRUE(settings.ReadFromLocaleInfo(c.pattern, c.language)) << c.pattern;
        EXPECT_EQ(settings.GetDateFormat(), c.dateFormat) << c.pattern;
        EXPECT_EQ(settings.GetLanguage(), c.languageIndex) << c.language;
    }
    RegionalSettings failed;
    // The pattern is read before the language, so when it fails the language stays 0 although "fr"
    // was given.
    EXPECT_FALSE(failed.ReadFromLocaleInfo("dM", "fr"));
    EXPECT_EQ(failed.GetLanguage(), 0);
    EXPECT_FALSE(failed.ReadFromLocaleInfo("dd/MM/yyyy", ""));
    EXPECT_EQ(failed.GetDateFormat(), 2) << "the date form found before the language query failed";
    EXPECT_EQ(failed.GetLanguage(), 0);
}

TEST(RegionalSettings, PosixDateFormats)
{
    // %F and %D are expanded to their full forms, and the dash in "%-d" is dropped. Names of days
    // and months produce nothing but leave the spaces around them, hence the two spaces in " dd
    // yyyy".
    struct Case { const char* posix; const char* pattern; } cases[] = {
        {"%d.%m.%Y", "dd.MM.yyyy"}, {"%m/%d/%Y", "MM/dd/yyyy"}, {"%Y-%m-%d", "yyyy-MM-dd"}, {"%F", "yyyy-MM-dd"},
        {"%d/%m/%y", "dd/MM/yy"}, {"%e.%m.%Y", "d.MM.yyyy"}, {"%D", "MM/dd/yy"}, {"%-d.%-m.%Y", "dd.MM.yyyy"},
        {"%a %d %b %Y", " dd  yyyy"}, {"%", "%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortDatePatternFromPosix(c.posix), c.pattern) << c.posix;
}

class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from one set to an empty text, because TearDown must
            // remove the first and restore the second. The value is copied before unsetenv, which
            // may invalidate the pointer.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

using RegionalLocale = LocaleEnvironment;

TEST_F(RegionalLocale, NeutralOrMissingLocalesCountAsFailedQueries)
{
    // The empty and neutral names carry no regional choice, and the last one names no existing
    // locale; all leave both settings at 0.
    for (const char* name : {"", "C", "POSIX", "C.UTF-8", "xx_XX.UTF-8"}) {
        setenv("LANG", name, 1);
        RegionalSettings settings;
        EXPECT_FALSE(settings.ReadFromLocale()) << name;
        EXPECT_EQ(settings.GetLanguage(), 0) << name;
        EXPECT_EQ(settings.GetDateFormat(), 0) << name;
    }
    setenv("LANG", "fr_FR.UTF-8", 1);
    setenv("LC_ALL", "C", 1);
    RegionalSettings overridden;
    EXPECT_FALSE(overridden.ReadFromLocale()) << "LC_ALL comes first";
}

// The language settings on a fresh profile, with language files in the program folder.
class LanguageSettingsTest : public LocaleEnvironment {
protected:
    void SetUp() override
    {
        // The base class has to save the environment before LC_ALL is changed here; otherwise it
        // would save, and later restore, the test's own value. "C" makes the locale query fail on
        // every machine.
        LocaleEnvironment::SetUp();
        char folder[] = "/tmp/vek-language-XXXXXX";
        // mkdtemp writes the final name into the array, so the array must be writable and is
        // usable as a path only after this call.
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        setenv("XDG_CONFIG_HOME", folder, 1);
        setenv("LC_ALL", "C", 1);
        SetProgramFolder(folder);
    }
    void TearDown() override
    {
        SetLanguageDialog(nullptr);
        SetCurrentLanguage(0);
        SetDateFormatIndex(0);
        GetTranslationTable().Clear();
        SetProgramFolder("");
        unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        // The error code overload does not throw, so a folder that cannot be removed does not keep
        // the base class from restoring the environment.
        std::filesystem::remove_all(m_folder, ignored);
        LocaleEnvironment::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the settings look for it.
    void WriteLanguageFile(const char* name, const char* content) { std::ofstream(m_folder / name) << content; }
    // -1 means that the entry is absent; 0 would not do, since it is a valid language and date
    // form.
    int Stored(const char* entry) { return int(platform::GetAppProfile().GetProfileInt("Settings", entry, -1)); }
    void Store(const char* entry, int value) { platform::GetAppProfile().WriteProfileInt("Settings", entry, value); }

    std::filesystem::path m_folder;
};

TEST_F(LanguageSettingsTest, FirstStartStoresTheLocaleDefaults)
{
    // The result tells whether something changed, not whether it worked: the defaults equal the
    // state already in force, yet they are written to the profile.
    EXPECT_FALSE(ApplyLanguageSettings("lang_vek_de.ini"));
    EXPECT_EQ(Stored("Language"), 0);
    EXPECT_EQ(Stored("DateFormat"), 0);
    EXPECT_EQ(CurrentLanguage(), 0);
}

TEST_F(LanguageSettingsTest, StoredLanguageLoadsItsFile)
{
    WriteLanguageFile("lang_vek_fr.ini", "utf8=1\nitem=%02d:%02d Uhr\t%02dh%02d\n");
    Store("Language", 3);
    Store("DateFormat", 5);
    EXPECT_TRUE(ApplyLanguageSettings("lang_vek_de.ini"));
    EXPECT_EQ(CurrentLanguage(), 3);
    EXPECT_EQ(DateFormatIndex(), 5);
    // The German format behind this id is the key of the row above, so the numbers are filled into
    // the French format, giving "09h30".
    EXPECT_EQ(LoadFormattedText(29020, 9, 30), "09h30");
    EXPECT_EQ(CDate(5, 3, 2024).Format(), "2024-03-05");
    EXPECT_FALSE(ApplyLanguageSettings("lang_vek_de.ini")) << "nothing changed";
}

TEST_F(LanguageSettingsTest, FileWithByteOrderMarkIsNotDecodedTwice)
{
    // The literal is split before "e" because a hex escape takes every hex digit that follows it.
    // The byte-order mark alone announces UTF-8 here, as there is no utf8 row.
    WriteLanguageFile("lang_vek_fr.ini", "\xEF\xBB\xBFitem=Gr\xC3\xB6\xC3\x9F" "e\tTaille \xC3\xA9tendue &#8364;\n");
    Store("Language", 3);
    ApplyLanguageSettings("lang_vek_de.ini");
    // The numeric entity 8364 is the euro sign, byte 0x80 in the Western code page.
    EXPECT_EQ(GetTranslationTable().Lookup("Gr\xF6\xDF" "e", 3), "Taille \xE9tendue \x80");
}

TEST_F(LanguageSettingsTest, MissingLanguageFileFallsBackToGermanAndKeepsTheChoice)
{
    Store("Language", 3);
    ApplyLanguageSettings("lang_vek_de.ini");
    EXPECT_EQ(CurrentLanguage(), 0);
    // Only the running language falls back. The stored 3 stays, so the choice can take effect once
    // the file is there.
    EXPECT_EQ(Stored("Language"), 3);
    EXPECT_EQ(LoadFormattedText(29020, 9, 30), "09:30 Uhr");
}

TEST_F(LanguageSettingsTest, PolishSelectsTheCentralEuropeanCodePage)
{
    WriteLanguageFile("lang_vek_pl.ini", "item=Gr\xC3\xB6\xC3\x9F" "e\tRozmiar \xC5\x81" "a\n");
    Store("Language", 6);
    ApplyLanguageSettings("lang_vek_de.ini");
    EXPECT_EQ(platform::GetAnsiCodePage(), platform::kCodePageCentralEurope);
    // The Polish capital L with stroke is 0xA3 in the Central European page; the German letters of
    // the key have the same bytes in both pages.
    EXPECT_EQ(GetTranslationTable().Lookup("Gr\xF6\xDF" "e", 6), "Rozmiar \xA3" "a");
    SetCurrentLanguage(0);
    EXPECT_EQ(platform::GetAnsiCodePage(), platform::kCodePageWestern);
}

TEST_F(LanguageSettingsTest, ChooseLanguageAppliesOnlyAConfirmedChoice)
{
    EXPECT_FALSE(ChooseLanguage("lang_vek_de.ini", nullptr)) << "no dialog installed";
    LanguageChoice shown;
    bool confirm = false;
    // The dialog captures by reference, so setting confirm later changes its answer without
    // installing it again. The choice is copied before it is altered, which keeps what was
    // offered.
    SetLanguageDialog([&](LanguageChoice& choice, CWnd*) {
        shown = choice;
        choice.language = 2;
        choice.dateFormat = 3;
        return confirm;
    });
    EXPECT_FALSE(ChooseLanguage("lang_vek_de.ini", nullptr));
    EXPECT_EQ(Stored("Language"), -1);
    // No file has been written to the program folder yet, so language 3 is offered without one
    // there, while 6 is not.
    EXPECT_TRUE(shown.enabled[3]);
    EXPECT_FALSE(shown.enabled[6]);

    // Without this file the language would fall back to German, and the checks for language 2
    // below would fail.
    WriteLanguageFile("lang_vek_com.ini", "item=Abbrechen\tCancel\n");
    confirm = true;
    EXPECT_TRUE(ChooseLanguage("lang_vek_de.ini", nullptr));
    EXPECT_EQ(Stored("Language"), 2);
    EXPECT_EQ(Stored("DateFormat"), 3);
    EXPECT_EQ(CurrentLanguage(), 2);
    EXPECT_EQ(DateFormatIndex(), 3);
    CString text("Abbrechen");
    TranslateText(text, "", "");
    EXPECT_EQ(text, "Cancel");
}
