/*
 * Runs Stammdaten against data.ini files in a test settings folder and pins what each getter
 * returns for a missing, empty, malformed or misplaced value. The account tests write through the
 * setters and then inspect the raw file; the table tests go the other way, writing the file first
 * and reading it with a new Stammdaten. Numbers fall back to their default when the value is
 * empty, texts when the key is missing. The language and the translation table are shared by the
 * whole process, so the terminal fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include "devices/Stammdaten.h"
#include "foundation/bytes/Scrambler.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "tests/foundation/SettingsFolder.h"

using StammdatenTest = SettingsFolderTest;

TEST_F(StammdatenTest, AccountIsStoredScrambledAndReadBackPlain)
{
    Stammdaten settings;
    EXPECT_EQ(settings.GetUser(), "");
    EXPECT_EQ(settings.GetPw(), "");
    settings.SetUser("studio-nord");
    // The password holds '=' and ';', which have a meaning of their own in an ini file, and one
    // byte above ASCII. All of them have to survive the trip through the file.
    settings.SetPw("Geheim=1;\xE4");
    EXPECT_EQ(settings.GetUser(), "studio-nord");
    EXPECT_EQ(settings.GetPw(), "Geheim=1;\xE4");

    const std::string file = ReadFile(DataFile());
    EXPECT_EQ(file.find("studio-nord"), std::string::npos) << "the account never stands in the clear";
    EXPECT_EQ(file.find("Geheim"), std::string::npos);
    const CString stored = settings.ReadGlobal("pw", "");
    // The password has ten bytes: six letters, '=', '1', ';' and \xE4. The stored text takes two
    // characters for each byte and two more, 22 in all, so its length shows that no byte was lost.
    EXPECT_EQ(stored.GetLength(), 2 + 2 * 10);
    EXPECT_EQ(UnscrambleText(stored), "Geheim=1;\xE4");

    // Another terminal on the same folder reads the same account.
    SetComputerNameForTesting("KASSE-2");
    // The account lies in the section shared by all computers, so a changed computer name must not
    // hide it.
    Stammdaten other;
    EXPECT_EQ(other.GetUser(), "studio-nord");
}

TEST_F(StammdatenTest, ClearedAccountIsEmpty)
{
    Stammdaten settings;
    settings.SetUser("studio");
    settings.SetUser("");
    settings.SetPw("");
    EXPECT_EQ(settings.GetUser(), "");
    EXPECT_EQ(settings.GetPw(), "");
    EXPECT_NE(settings.ReadGlobal("user", ""), "") << "the empty text is stored scrambled too";
}

namespace {

// The section of data.ini that gets the key. With Absent the key is in neither section, which
// makes the getter fall back to its default.
enum class Where { Absent, Global, Local };

struct NumberCase {
    // A pointer to the getter lets one loop run every row, whichever setting it reads.
    int (Stammdaten::*getter)();
    const char* key;
    Where where;
    const char* value;
    int expected;
};

struct TextCase {
    CString (Stammdaten::*getter)();
    const char* key;
    Where where;
    const char* value;
    const char* expected;
};

} // namespace

class TerminalSettingsTest : public StammdatenTest {
protected:
    // Undoes a language switch before the settings folder goes away. Otherwise the default idle
    // text in a later test could come out translated.
    void TearDown() override
    {
        SetCurrentLanguage(0);
        GetTranslationTable().Clear();
        StammdatenTest::TearDown();
    }

    // A data.ini holding the one key in the given section (KASSE-1 is this computer's).
    void Store(const char* key, Where where, const char* value)
    {
        // Both sections are present in every variant, with a filler key where the tested one is
        // left out. An Absent case therefore tests a missing key, not a missing section.
        std::string file = "[GLOBAL]\r\nOther=1\r\n[KASSE-1]\r\nOther=1\r\n";
        if (where == Where::Global)
            file = "[GLOBAL]\r\n" + std::string(key) + "=" + value + "\r\n[KASSE-1]\r\nOther=1\r\n";
        else if (where == Where::Local)
            file = "[GLOBAL]\r\nOther=1\r\n[KASSE-1]\r\n" + std::string(key) + "=" + value + "\r\n";
        WriteFile(DataFile(), file);
    }
};

TEST_F(TerminalSettingsTest, NumbersGiveTheirDefaultWhenEmptyAndTheLeadingNumberOtherwise)
{
    // An empty value counts as missing: UstSolar gives 2 and Baudrate 9600. Text that is present
    // but has no leading number gives 0, not the default, so "dunkel" yields 0 where an absent
    // Textcolor yields -1. Reading stops at the first character that is not part of the number, so
    // "12,50" gives 12, and a value too large for an int ends at 2147483647. Rows with the key in
    // the wrong section expect the default, because each setting is read from one section.
    const NumberCase cases[] = {
        {&Stammdaten::GetTerminalTyp, "TerminalTyp", Where::Absent, "", 0},
        {&Stammdaten::GetTerminalTyp, "TerminalTyp", Where::Global, "1", 1},
        {&Stammdaten::GetSolarHinweis, "SolarHinweis", Where::Absent, "", 1},
        {&Stammdaten::GetSolarHinweis, "SolarHinweis", Where::Local, "0", 0},
        {&Stammdaten::GetSolarHinweis, "SolarHinweis", Where::Global, "0", 1},  // this computer's only
        {&Stammdaten::GetGebuehrSolar, "GebuehrSolar", Where::Global, "250", 250},
        {&Stammdaten::GetGebuehrSolar, "GebuehrSolar", Where::Global, "12,50", 12},
        {&Stammdaten::GetGebuehrSolar, "GebuehrSolar", Where::Global, "", 0},
        {&Stammdaten::GetProMinute, "ProMinute", Where::Global, "7", 7},
        {&Stammdaten::GetUstSolar, "UstSolar", Where::Absent, "", 2},
        {&Stammdaten::GetUstSolar, "UstSolar", Where::Global, "", 2},
        {&Stammdaten::GetUstSolar, "UstSolar", Where::Global, "0", 0},
        {&Stammdaten::GetUstSolar, "UstSolar", Where::Local, "0", 2},
        {&Stammdaten::GetTextcolor, "Textcolor", Where::Absent, "", -1},
        {&Stammdaten::GetTextcolor, "Textcolor", Where::Global, "0", 0},
        {&Stammdaten::GetTextcolor, "Textcolor", Where::Global, "dunkel", 0},
        {&Stammdaten::GetTextcolor, "Textcolor", Where::Global, "-1", -1},
        {&Stammdaten::GetTextcolor, "Textcolor", Where::Global, "99999999999", 2147483647},
        {&Stammdaten::GetCorvanUebertragen, "CorvanUebertragen", Where::Absent, "", 0},
        {&Stammdaten::GetCorvanUebertragen, "CorvanUebertragen", Where::Global, "1", 1},
        {&Stammdaten::GetLeser, "Leser", Where::Absent, "", 0},
        {&Stammdaten::GetLeser, "Leser", Where::Local, "3", 3},
        {&Stammdaten::GetLeser, "Leser", Where::Local, "COM3", 0},
        {&Stammdaten::GetLeser, "Leser", Where::Global, "3", 0},
        {&Stammdaten::GetBaudrate, "Baudrate", Where::Absent, "", 9600},
        {&Stammdaten::GetBaudrate, "Baudrate", Where::Local, "", 9600},
        {&Stammdaten::GetBaudrate, "Baudrate", Where::Local, "19200", 19200},
    };
    for (const NumberCase& c : cases) {
        Store(c.key, c.where, c.value);
        // Built after the file is written and anew for each row, so no row can see what an earlier
        // object has read.
        Stammdaten settings;
        EXPECT_EQ((settings.*c.getter)(), c.expected) << c.key << " = \"" << c.value << "\"";
    }
}

TEST_F(TerminalSettingsTest, TextsGiveTheirDefaultOnlyWhenTheKeyIsMissing)
{
    // The default is string 1041 in the current language. Its German wording is asserted first, so
    // that a missing string could not make the first row pass by comparing empty with empty. The
    // row points at this text, so it has to live as long as the table.
    const CString idleText = TextFromId(1041);
    ASSERT_EQ(idleText, "Bitte melden Sie sich mit Ihrem Ausweis an...");
    // Unlike a number, a text that is present but empty stays empty: TerminalText= shows nothing,
    // and only a missing key brings the idle text. NfcId belongs to the single computer, so the
    // same value in the global section is ignored.
    const TextCase cases[] = {
        {&Stammdaten::GetTerminalText, "TerminalText", Where::Absent, "", idleText},
        {&Stammdaten::GetTerminalText, "TerminalText", Where::Global, "", ""},
        {&Stammdaten::GetTerminalText, "TerminalText", Where::Global, "Willkommen", "Willkommen"},
        {&Stammdaten::GetJpgName, "JpgName", Where::Absent, "", ""},
        {&Stammdaten::GetJpgName, "JpgName", Where::Global, "studio.jpg", "studio.jpg"},
        {&Stammdaten::GetNfcId, "NfcId", Where::Local, "04A1B2", "04A1B2"},
        {&Stammdaten::GetNfcId, "NfcId", Where::Global, "04A1B2", ""},
    };
    for (const TextCase& c : cases) {
        Store(c.key, c.where, c.value);
        Stammdaten settings;
        EXPECT_EQ((settings.*c.getter)(), c.expected) << c.key << " = \"" << c.value << "\"";
    }
}

// The fees a check-in reads in one go follow the rules of the single reads, which they match.
TEST_F(TerminalSettingsTest, FeesReadTogetherMatchTheSingleReads)
{
    // The third row covers the tolerant parsing: section and key names in another case, blanks
    // around '=', and quotes around the value, which still gives 12 for "12,50". The fourth puts
    // the fees in the computer's own section, where they are not looked for, so the defaults 0 and
    // 30 apply. In the fifth, "abc" and "x" read as 0, while -3 is passed on unchanged as the lock
    // time.
    const struct {
        const char* file;
        int sunbedFee;
        bool perMinute;
        int drinksFee;
        int lockMinutes;
    } cases[] = {
        {"", 0, false, 0, 30},
        {"[GLOBAL]\r\nGebuehrSolar=250\r\nProMinute=1\r\nGebuehrGetraenk=120\r\nSperrenGetraenk=5\r\n", 250, true, 120, 5},
        {"[global]\r\ngebuehrsolar = \"12,50\" \r\nPROMINUTE=0\r\nSperrenGetraenk=\r\n", 12, false, 0, 30},
        {"[GLOBAL]\r\nOther=1\r\n[KASSE-1]\r\nGebuehrSolar=250\r\nProMinute=1\r\nSperrenGetraenk=5\r\n", 0, false, 0, 30},
        {"[GLOBAL]\r\nGebuehrGetraenk=abc\r\nSperrenGetraenk=-3\r\nProMinute=x\r\n", 0, false, 0, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(DataFile(), c.file);
        Stammdaten settings;
        const Stammdaten::SunbedFees sunbed = settings.GetSunbedFees();
        EXPECT_EQ(sunbed.fee, c.sunbedFee);
        EXPECT_EQ(sunbed.perMinute, c.perMinute);
        // The second comparison goes to the single getter instead of the table, so the two ways of
        // reading cannot drift apart unnoticed.
        EXPECT_EQ(sunbed.fee, settings.GetGebuehrSolar());
        EXPECT_EQ(sunbed.perMinute, settings.GetProMinute() != 0);
        const Stammdaten::DrinksRules drinks = settings.GetDrinksRules();
        EXPECT_EQ(drinks.fee, c.drinksFee);
        EXPECT_EQ(drinks.lockMinutes, c.lockMinutes);
        EXPECT_EQ(drinks.fee, settings.GetGebuehrGetraenk());
        EXPECT_EQ(drinks.lockMinutes, settings.GetSperrenGetraenk());
    }
}

TEST_F(TerminalSettingsTest, DamagedOrMissingFileGivesTheDefaults)
{
    const char damagedText[] = "\xFF\xFE[GLO\0BAL\nTextcolor\n=\n[[\x01]]\nLeser=\xC3";
    // The explicit length keeps what follows the embedded zero byte; built from the pointer alone,
    // the string would end after "[GLO". The subtracted one is the literal's own terminator.
    WriteFile(DataFile(), std::string(damagedText, sizeof damagedText - 1));
    Stammdaten damaged;
    // Textcolor stands in the file without '=', and that does not count as a value.
    EXPECT_EQ(damaged.GetTextcolor(), -1);
    EXPECT_EQ(damaged.GetLeser(), 0);
    EXPECT_EQ(damaged.GetBaudrate(), 9600);
    std::filesystem::remove(DataFile());
    Stammdaten missing;
    EXPECT_EQ(missing.GetUstSolar(), 2);
    EXPECT_EQ(missing.GetTerminalText(), TextFromId(1041));
}

TEST_F(TerminalSettingsTest, DefaultIdleTextFollowsTheLanguageOfTheMoment)
{
    Stammdaten settings;
    // The same object is asked before and after the switch. This shows that the default text is
    // looked up at each call and not kept from the first one.
    EXPECT_EQ(settings.GetTerminalText(), "Bitte melden Sie sich mit Ihrem Ausweis an...");
    SetCurrentLanguage(2);
    CStringArray lines;
    // The German text and its translation are separated by a tab. The German part has to match the
    // default text exactly to be found.
    lines.Add("item=Bitte melden Sie sich mit Ihrem Ausweis an...\tPlease sign in with your card...");
    GetTranslationTable().LoadLines(lines, "lang_vek_de.ini");
    EXPECT_EQ(settings.GetTerminalText(), "Please sign in with your card...");
}
