#include <gtest/gtest.h>

#include "devices/Stammdaten.h"
#include "foundation/bytes/Scrambler.h"
#include "tests/foundation/SettingsFolder.h"

using StammdatenTest = SettingsFolderTest;

TEST_F(StammdatenTest, AccountIsStoredScrambledAndReadBackPlain)
{
    Stammdaten settings;
    EXPECT_EQ(settings.GetUser(), "");
    EXPECT_EQ(settings.GetPw(), "");
    settings.SetUser("studio-nord");
    settings.SetPw("Geheim=1;\xE4");
    EXPECT_EQ(settings.GetUser(), "studio-nord");
    EXPECT_EQ(settings.GetPw(), "Geheim=1;\xE4");

    const std::string file = ReadFile(DataFile());
    EXPECT_EQ(file.find("studio-nord"), std::string::npos) << "the account never stands in the clear";
    EXPECT_EQ(file.find("Geheim"), std::string::npos);
    const CString stored = settings.ReadGlobal("pw", "");
    EXPECT_EQ(stored.GetLength(), 2 + 2 * 10);
    EXPECT_EQ(UnscrambleText(stored), "Geheim=1;\xE4");

    // Another terminal on the same folder reads the same account.
    SetComputerNameForTesting("KASSE-2");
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
