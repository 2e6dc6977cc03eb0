#include <gtest/gtest.h>

#include <random>
#include <string>

#include "devices/members/MemberDirectory.h"
#include "devices/members/MemberScan.h"
#include "platform/CodePage.h"
#include "tests/devices/MemberRows.h"

namespace {

constexpr const char* kAppCodeOfAbc77 = "QRMTIuQWJDNzcuMjAyNC0wNS0wMSAxMDowMDowMA==";

void Fill(MemberDirectory& directory, std::initializer_list<const char*> rows)
{
    SqlResult reply(false);
    FillRows(reply, kMemberFields, rows);
    directory.MergeRows(reply);
}

} // namespace

TEST(MemberDirectory, MergeAppendsNewMembersAndReplacesKnownOnes)
{
    MemberDirectory directory;
    Fill(directory, {"7;aa;;1;0;", "0;bb;;1;0;", "9;cc;;2;1;"});
    ASSERT_EQ(directory.GetCount(), 2) << "id 0 is never merged";
    Fill(directory, {"9;dd;;3;1;", "5;ee;;1;0;"});
    ASSERT_EQ(directory.GetCount(), 3);
    EXPECT_EQ(directory.GetIds().GetAt(0), 7u);
    EXPECT_EQ(directory.GetIds().GetAt(1), 9u);
    EXPECT_EQ(directory.GetIds().GetAt(2), 5u);
    EXPECT_EQ(directory.GetRow(1).GetString("ausweis"), "dd");
    EXPECT_EQ(directory.GetRow(1).GetInt("standort"), 3);
    EXPECT_EQ(directory.FindById(9), 1);
    EXPECT_EQ(directory.FindById(4), -1);
    EXPECT_EQ(directory.FindByCardId("DD"), 1) << "a lookup sees the replaced row";
    EXPECT_EQ(directory.FindByCardId("cc"), -1);
    EXPECT_FALSE(directory.IsChanged()) << "merging alone does not decide about the cache";
}

TEST(MemberDirectory, CardIdRules)
{
    MemberDirectory directory;
    Fill(directory, {
        "1;0a1b2c3d4e;;1;0;",      // 0
        "2;CD34AB12;;1;0;",        // 1
        "3;12345;;1;0;",           // 2
        "4;45230100;;1;0;",        // 3
        "5;50D834BC72;;1;0;",      // 4: 0a1b2c3d4e mirrored
        "6;123456789;;1;0;",       // 5
        "7;777ABC;abc77;1;0;",     // 6
        "8;;;1;0;",                // 7: no card
        "9; 4711 ;;1;0;",          // 8
        "10;4711ABC;;1;0;",        // 9
        "11;qrmtiub25sq==;;1;0;",  // 10
    });
    struct Case {
        const char* id;
        int row;
    };
    const Case cases[] = {
        {"0A1B2C3D4E", 0},
        {"50d834bc72", 0},        // the first row of either form wins: row 0 mirrored
        {"12AB34CD", 1},          // byte pairs in reverse order
        {"00012345", 3},          // reversed pairs before the number
        {"12345", 2},
        {"012345", 2},            // as a number
        {"123456789", 5},         // 9 characters: only the plain comparison
        {"1234567", -1},
        {"4711", 8},              // blanks around the stored number do not count
        {"00004711", 8},
        {"4711ab", -1},
        {kAppCodeOfAbc77, 6},     // app code against "parseid"
        {"QRMTIuQWJDNzcuMjAyNC0wNS0wMSAxMDowMDowMB==", 6},
        {"QRMTIub25sQ==", 10},    // no app user id inside: the card rules with the lower-cased code
        {"", -1},                 // never the member without a card
        {"00000000", -1},
        {"ffffffff", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directory.FindByCardId(c.id), c.row) << c.id;
        EXPECT_EQ(FindByCardIdByScan(directory.GetRows(), c.id), c.row) << "scan: " << c.id;
    }
    EXPECT_EQ(directory.FindByAusweisNumber(4711), 8);
    EXPECT_EQ(directory.FindByAusweisNumber(0), -1);
}

TEST(MemberDirectory, NumberNeverMatchesACardThatMerelyBeginsWithTheDigits)
{
    MemberDirectory directory;
    Fill(directory, {"1;12345ABC;;1;0;", "2;12345 6;;1;0;", "3;0012345;;1;0;"});
    EXPECT_EQ(directory.FindByCardId("12345"), 2);
    EXPECT_EQ(directory.FindByAusweisNumber(12345), 2);
}

TEST(MemberDirectory, AppCodeNeverFallsBackToCardNumbers)
{
    MemberDirectory directory;
    Fill(directory, {"1;qrmtiuqwjdnzcumjaync0wns0wmsaxmdowmdowma==;;1;0;", "2;x;other;1;0;"});
    EXPECT_EQ(directory.FindByCardId(kAppCodeOfAbc77), -1);
}

// The index must answer exactly as the scan in row order: rows with duplicate card numbers in
// mixed case, mirrored forms, numbers with leading zeros and blanks, and IDs drawn from them;
// built at once, and updated after a refresh brought a few changed and new members.
TEST(MemberDirectory, IndexAnswersAsTheScan)
{
    std::mt19937 random(12);
    const char* pieces[] = {"0a", "1B", "2c", "50", "D8", "34", "00", "12", "45", "ab", "Cd", "9"};
    auto pick = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        return text;
    };
    CMyStringArray names;
    names.Split(kMemberFields, ";");
    auto addMember = [&](SqlResult& reply, int id) {
        std::string ausweis = pick(1 + int(random() % 5));
        if (random() % 7 == 0)
            ausweis = " " + std::to_string(random() % 300) + " ";
        const std::string parseId = random() % 3 ? "" : pick(2);
        reply.AddRow(names, (std::to_string(id) + ";" + ausweis + ";" + parseId + ";1;0;").c_str(), ";");
    };
    std::vector<std::string> ids;
    for (int i = 0; i < 1000; ++i)
        ids.push_back(random() % 2 ? pick(1 + int(random() % 5)) : std::to_string(random() % 300));
    ids.push_back(kAppCodeOfAbc77);

    MemberDirectory directory;
    auto expectScanResults = [&] {
        int found = 0;
        for (const std::string& id : ids) {
            const int expected = FindByCardIdByScan(directory.GetRows(), id.c_str());
            ASSERT_EQ(directory.FindByCardId(id.c_str()), expected) << id;
            found += expected >= 0;
        }
        EXPECT_GT(found, 300) << "the drawn IDs must exercise the matches";
    };
    SqlResult reply(false);
    for (int id = 1; id <= 1000; ++id)
        addMember(reply, id);
    directory.MergeRows(reply);
    expectScanResults();

    for (int i = 0; i < 100; ++i)
        addMember(reply, i % 2 ? int(random() % 1000) + 1 : 1000 + i);
    directory.MergeRows(reply);
    expectScanResults();
}

TEST(MemberDirectory, IndexFollowsTheCodePage)
{
    MemberDirectory directory;
    Fill(directory, {"1;\xA5x;;1;0;"});  // in Windows-1250 0xA5 is the capital of 0xB9
    EXPECT_EQ(directory.FindByCardId("\xB9X"), -1);
    platform::SetAnsiCodePage(1250);
    EXPECT_EQ(directory.FindByCardId("\xB9X"), 0);
    platform::SetAnsiCodePage(1252);
}
