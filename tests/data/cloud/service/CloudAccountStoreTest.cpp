// The cloud table service's account: the login dialog on copies of switch, user and password, and
// the stored entry in "local.ini" as another program reads it (python's configparser and json).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/bytes/Scrambler.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/settings/CUniStammdaten.h"
#include "tests/data/cloud/service/CloudServiceFixture.h"
#include "tests/support/RunCommand.h"

namespace {

// Reads the entry of the section in the ini file with configparser and writes its JSON, the
// non-ASCII letters escaped, to the output file.
constexpr const char* kReadEntry = R"(
import configparser, json, sys
ini = configparser.ConfigParser(interpolation=None)
with open(sys.argv[1], encoding='utf-8') as f:
    ini.read_file(f)
entry = json.loads(ini[sys.argv[2]]['clouddrive'])
with open(sys.argv[3], 'w') as out:
    out.write(json.dumps(entry, ensure_ascii=True))
)";

// StoredEntry() goes around the program's own ini and JSON readers, so a test sees what another
// program would find in the file. The account itself lives in the process-wide Service(), which
// keeps what the last case left there until it is set again.
class CloudAccountStoreTest : public CloudServiceTest {
protected:
    // The stored entry as python read it, ASCII only ("" when it could not be read).
    std::string StoredEntry()
    {
        const std::string out = (m_folder / "entry.json").string();
        const CString section = CUniStammdaten().GetLocalSection();
        // With -c, sys.argv[0] is "-c", so the file, the section and the output path arrive as
        // argv[1] to argv[3]. A missing file, section or key, or text that is no JSON, raises an
        // exception in the script, and its non-zero exit code becomes "" here.
        if (RunCommand({"python3", "-c", kReadEntry, DataFile("local.ini"), section.str(), out}) != 0)
            return "";
        return ReadFile(out);
    }
};

TEST_F(CloudAccountStoreTest, TheDialogsChangesAreTakenOverOnlyWhenConfirmedAndDifferent)
{
    // changed is both the expected result of EditLogin() and the choice between answer and the
    // starting account when the outcome is checked.
    struct Case {
        const char* name;
        bool installed;
        bool confirm;
        CloudLogin answer;
        bool changed;
    };
    const Case cases[] = {
        {"no dialog", false, true, {false, "ben", "neu"}, false},
        {"cancelled", true, false, {false, "ben", "neu"}, false},
        {"confirmed unchanged", true, true, {true, "anna", "geheim"}, false},
        {"switched off", true, true, {false, "anna", "geheim"}, true},
        {"user differs in case only", true, true, {true, "Anna", "geheim"}, true},
        {"password changed", true, true, {true, "anna", "geheim2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left its answer in the service: after "switched off" it is
        // inactive, so each case sets the account anew.
        SwitchOn();
        shownLogins.clear();
        SetCloudLoginDialog(nullptr);
        if (c.installed)
            InstallLoginDialog(c.confirm, c.answer);

        EXPECT_EQ(Service().EditLogin(nullptr), c.changed);
        if (c.installed) {
            ASSERT_EQ(shownLogins.size(), 1u);
            EXPECT_TRUE(shownLogins[0].enabled);
            EXPECT_EQ(shownLogins[0].user, "anna");
            EXPECT_EQ(shownLogins[0].password, "geheim");
        }
        const CloudLogin now {Service().IsActive(), Service().GetUser(), Service().GetPassword()};
        // "cancelled" offers ben/neu but has changed false, so anna/geheim with the switch on is
        // expected; "switched off" expects its own answer.
        const CloudLogin expected = c.changed ? c.answer : CloudLogin {true, "anna", "geheim"};
        EXPECT_EQ(now.enabled, expected.enabled);
        EXPECT_EQ(now.user, expected.user);
        EXPECT_EQ(now.password, expected.password);
    }
    EXPECT_FALSE(std::filesystem::exists(DataFile("local.ini"))) << "editing writes nothing";
    EXPECT_TRUE(drive.Requests().empty());
}

TEST_F(CloudAccountStoreTest, TheStoredEntryIsUtf8JsonWithTheScrambledPasswordInThisComputersSection)
{
    CUniStammdaten local(DataFile("local.ini").c_str());
    // A second key in the same section shows whether saving leaves the neighbouring entries alone.
    ASSERT_TRUE(local.WriteLocal("andere", "bleibt"));
    Service().SetActive(true);
    Service().SetUser("J\xFCrgen");  // Windows-1252
    Service().SetPassword("s\xFC\xDF%1");

    ASSERT_TRUE(Service().SaveSettings());
    const std::string entry = StoredEntry();
    ASSERT_NE(entry, "") << ReadFile(DataFile("local.ini"));
    XJsonValue value;
    ASSERT_TRUE(value.Parse(entry.c_str())) << entry;
    EXPECT_EQ(value.GetCount(), 3);
    EXPECT_EQ(value.At(0).GetName(), "enabled");
    EXPECT_EQ(value.At(0).GetType(), JsonType::Boolean);
    EXPECT_EQ(value.At(0).GetNumber(), 1);
    EXPECT_EQ(value.At(1).GetName(), "user");
    EXPECT_NE(entry.find("\"user\": \"J\\u00fcrgen\""), std::string::npos) << entry;
    EXPECT_EQ(value.At(2).GetName(), "password");
    const CString stored = value.At(2).GetString();
    EXPECT_EQ(stored.Find("s\xFC\xDF"), -1) << "never in the clear";
    EXPECT_EQ(UnscrambleText(stored), "s\xFC\xDF%1");
    EXPECT_EQ(local.ReadLocal("andere", ""), "bleibt");

    // Saved again, switched off: the entry is replaced.
    Service().SetActive(false);
    ASSERT_TRUE(Service().SaveSettings());
    // configparser refuses a section that holds the same key twice, so an entry appended beside
    // the old one would come back as "" and fail here too.
    EXPECT_NE(StoredEntry().find("\"enabled\": false"), std::string::npos);
    EXPECT_EQ(local.ReadLocal("andere", ""), "bleibt");
}

} // namespace
