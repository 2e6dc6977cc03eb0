/*
 * Checks a settings store backed by an ini file that holds shared values in [GLOBAL] and
 * per-computer values in a section derived from the computer name. The tests write through one
 * call and read back through another, or look at the raw file, so a value in the wrong section or
 * format shows up. Tests that depend on the computer name set it before they build the store. One
 * test forks a second process to check that a read picks up what others wrote.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/foundation/SettingsFolder.h"
#include "foundation/settings/CUniStammdaten.h"

using CUniStammdatenTest = SettingsFolderTest;

TEST_F(CUniStammdatenTest, SharedAndPerComputerSectionsInDataIni)
{
    // The section name is a cleaned form of the computer name: the ANSI byte FC (u umlaut) becomes
    // a plain u and the parentheses are dropped, while the space and the hyphen stay.
    SetComputerNameForTesting("B\xFCro-PC 2 (Kasse)");
    CUniStammdaten store;
    EXPECT_EQ(store.GetFileName(), CString(DataFile().c_str()));
    EXPECT_EQ(store.GetLocalSection(), "Buro-PC 2 Kasse");
    EXPECT_TRUE(store.WriteGlobal("TerminalText", "Willkommen"));
    EXPECT_TRUE(store.WriteLocalInt("Leser", 3));
    EXPECT_EQ(store.ReadGlobal("TerminalText", "x"), "Willkommen");
    EXPECT_EQ(store.ReadLocal("TerminalText", "none"), "none");
    EXPECT_EQ(store.ReadLocalInt("Leser", 0), 3);
    EXPECT_EQ(store.ReadGlobal("Leser", "none"), "none");
    const std::string file = ReadFile(DataFile());
    EXPECT_NE(file.find("[GLOBAL]"), std::string::npos);
    EXPECT_NE(file.find("[Buro-PC 2 Kasse]"), std::string::npos);
    EXPECT_NE(file.find("Leser=3"), std::string::npos);

    EXPECT_TRUE(store.DeleteGlobal("TerminalText"));
    EXPECT_EQ(store.ReadGlobal("TerminalText", "gone"), "gone");
}

TEST_F(CUniStammdatenTest, ComputerNamesAndTheirSections)
{
    // Nothing of this name survives the cleaning, so the local section falls back to GLOBAL.
    SetComputerNameForTesting("(((");
    CUniStammdaten nameless;
    EXPECT_EQ(nameless.GetLocalSection(), "GLOBAL");
    nameless.WriteLocal("NfcId", "04A1");
    EXPECT_EQ(nameless.ReadGlobal("NfcId", ""), "04A1") << "local keys mix with the shared ones";

    // The dot is dropped as well, so KASSE.1 and KASSE1 end up with the same section and read each
    // other's local values.
    SetComputerNameForTesting("KASSE.1");
    CUniStammdaten first;
    first.WriteLocal("Baudrate", "19200");
    SetComputerNameForTesting("KASSE1");
    CUniStammdaten second;
    EXPECT_EQ(second.ReadLocal("Baudrate", ""), "19200");
}

TEST_F(CUniStammdatenTest, TypedReadersAndTheirDefaults)
{
    CUniStammdaten store;
    // The default is returned for a missing key or an empty value only. Text without a leading
    // number reads as 0, not as 77, and a number too large for an int stops at 2147483647.
    struct Case { const char* text; int expected; } ints[] = {
        {"abc", 0}, {"", 77}, {"12abc", 12}, {"-4", -4}, {" 9", 9}, {"99999999999", 2147483647},
    };
    for (const auto& c : ints) {
        store.WriteLocal("Zahl", c.text);
        EXPECT_EQ(store.ReadLocalInt("Zahl", 77), c.expected) << c.text;
    }
    EXPECT_EQ(store.ReadLocalInt("Fehlt", 5), 5);

    const CDate fallback(1, 1, 2020);
    store.WriteGlobalDate("updatecheck", CDate(5, 3, 2024));
    EXPECT_EQ(store.ReadGlobal("updatecheck", ""), "05.03.2024");
    EXPECT_EQ(store.ReadGlobalDate("updatecheck", fallback).FormatGerman(), "05.03.2024");
    store.WriteGlobal("updatecheck", "kein Datum");
    EXPECT_EQ(store.ReadGlobalDate("updatecheck", fallback).FormatGerman(), "01.01.2020");
    // Day 45 is refused here and not cut to the end of January, so the fallback comes back.
    store.WriteGlobal("updatecheck", "45.1.2024");
    EXPECT_EQ(store.ReadGlobalDate("updatecheck", fallback).FormatGerman(), "01.01.2020");
    EXPECT_EQ(store.ReadGlobalDate("fehlt", fallback).FormatGerman(), "01.01.2020");
    // An empty date is stored as an empty value; the key then exists, which is why the default "x"
    // is not returned.
    store.WriteGlobalDate("leer", CDate());
    EXPECT_EQ(store.ReadGlobal("leer", "x"), "");

    store.WriteLocalDate("SolarHinweis", CDate(31, 12, 2023));
    EXPECT_EQ(store.ReadLocalDate("SolarHinweis").FormatGerman(), "31.12.2023");
    EXPECT_TRUE(store.ReadLocalDate("fehlt").IsEmpty());
}

TEST_F(CUniStammdatenTest, LongValuesAreCut)
{
    CUniStammdaten store;
    // A read returns at most 59999 characters; the rest of the 70000 is cut without an error.
    store.WriteGlobal("Lang", CString(std::string(70000, 'x')));
    EXPECT_EQ(store.ReadGlobal("Lang", "").GetLength(), 59999);
}

TEST_F(CUniStammdatenTest, ExplicitFileLeavesDataIniAlone)
{
    CUniStammdaten local(DataFile("local.ini").c_str());
    EXPECT_TRUE(local.WriteLocal("clouddrive", "{}"));
    EXPECT_EQ(local.ReadLocal("clouddrive", ""), "{}");
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
    EXPECT_TRUE(std::filesystem::exists(DataFile("local.ini")));
}

TEST_F(CUniStammdatenTest, DamagedOrMissingFileGivesDefaults)
{
    CUniStammdaten store;
    EXPECT_EQ(store.ReadGlobal("TerminalTyp", "0"), "0");
    // The length 40 is needed because of the zero byte inside the literal: without it the string
    // would end after "[GLO" and the damaged lines would never reach the file.
    WriteFile(DataFile(), std::string("\xFF\xFE[GLO\0BAL\nTerminalTyp\n=\n[[\x01\x02]]]\nLeser=\xC3", 40));
    EXPECT_EQ(store.ReadGlobal("TerminalTyp", "0"), "0");
    EXPECT_EQ(store.ReadLocalInt("Leser", 0), 0);
    EXPECT_TRUE(store.WriteGlobal("TerminalTyp", "1"));
    EXPECT_EQ(store.ReadGlobal("TerminalTyp", "0"), "1");

    std::filesystem::remove_all(m_folder / "daten");
    EXPECT_FALSE(store.WriteGlobal("TerminalTyp", "1")) << "no data folder: the write fails, it does not crash";
    EXPECT_EQ(store.ReadGlobal("TerminalTyp", "0"), "0");
}

// Two terminals on one data folder: what one writes, the other's next read sees.
TEST_F(CUniStammdatenTest, AnotherProcessSeesTheWriteAtItsNextRead)
{
    // This read comes before the child writes, so a store that kept the file content from its
    // first read would fail the checks below.
    CUniStammdaten reader;
    EXPECT_EQ(reader.ReadGlobal("GebuehrSolar", ""), "");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetComputerNameForTesting("KASSE-2");
        CUniStammdaten writer;
        const bool ok = writer.WriteGlobal("GebuehrSolar", "250") && writer.WriteLocal("Leser", "2");
        // _exit ends the child at once, so it neither returns into the test runner nor runs the
        // parent's exit handlers. The result travels back as the exit status.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(reader.ReadGlobal("GebuehrSolar", ""), "250");
    EXPECT_EQ(reader.ReadLocal("Leser", "none"), "none") << "the other terminal's own section";
    // Naming the section explicitly is the way to reach another computer's local values.
    EXPECT_EQ(reader.Read("KASSE-2", "Leser", ""), "2");
}
