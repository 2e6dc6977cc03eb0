// The cloud database client against the simulated cloud database: the framing and escapes of
// the commands, the server's results, the retries after failed transmissions and after results
// 0 and 10, the box of a lasting failure and going offline, the masked password in the files;
// and the reply parser and the error texts on their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/cloud/CloudClient.h"
#include "data/cloud/CloudClientSettings.h"
#include "data/http/HttpSettings.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/Translation.h"
#include "platform/ManualClock.h"
#include "tests/data/cloud/CloudDatabaseFixture.h"

namespace {

constexpr UINT kFailureBoxStyle = MB_OKCANCEL | MB_ICONEXCLAMATION;

// The text without the product's branding, as the box of a lasting failure shows it; result texts
// and the error title go through LoadBrandedText instead.
CString Text(UINT id)
{
    CString text;
    LoadText(text, id);
    return text;
}

// The error texts as the client shows them: with the product's branding.
CString ResultText(int code) { return LoadBrandedText(CloudClient::kResultTextBase + UINT(code)); }
CString ErrorTitle() { return LoadBrandedText(CloudClient::kErrorTitleText); }

// Keeps the product's offline mode for the length of a test.
class ScopedOfflineMode {
public:
    // The old value is read in the initializer, before the body overwrites it. The descriptor is
    // shared, so the destructor has to put the value back even when an assertion leaves the test
    // early.
    explicit ScopedOfflineMode(BOOL allowed) : m_before(GetProductDescriptor().offlineMode)
    {
        GetProductDescriptor().offlineMode = allowed;
    }
    ~ScopedOfflineMode() { GetProductDescriptor().offlineMode = m_before; }

private:
    BOOL m_before;
};

class CloudClientTest : public CloudDatabaseTest {
protected:
    void SetUp() override
    {
        CloudDatabaseTest::SetUp();
        // The password contains "=", the character that separates keys from values, so every login
        // with it depends on the escaping.
        ASSERT_TRUE(database.AddAccount("anna", "p=w", {{"id", "7"}, {"user", "anna"}, {"sperren", "0"}}));
    }

    // Drops the row that was read; tests that look at it call Login themselves.
    bool LogIn(const CString& password = "p=w")
    {
        CSqlItem row;
        return client.Login("anna", password, row);
    }
};

TEST_F(CloudClientTest, LoginSendsTheFramedCommandAndHandsBackTheAccountsRow)
{
    CSqlItem row;
    // A field from before the login, to show that the row is replaced and not merged.
    row.SetString("alt", "x");
    ASSERT_TRUE(client.Login("anna", "p=w", row));
    EXPECT_EQ(row.GetInt("id"), 7);
    EXPECT_EQ(row.GetString("sperren"), "0");
    EXPECT_FALSE(row.HasField("alt")) << "the item is cleared first";
    EXPECT_EQ(client.m_resultCode, CloudClient::kSuccess);
    EXPECT_EQ(GetCloudLastState(), CloudClient::kSuccess);

    const auto requests = database.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/sqlphp_m1/sqlphplogin.php");
    // The count is the length of the whole body, its own line included: 18 + 11 + 12 + 7 + 10 =
    // 58. The "=" in the password counts as the five characters it is sent as.
    EXPECT_EQ(requests[0].body, "count==0000000058\nuser==anna\npw==p&#61;w\nver==2\ncmd==login");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CloudClientTest, ValuesTravelEscapedAndTheCountGivesTheWholeLength)
{
    // "=" becomes a character entity, so it cannot be taken for a separator, and a line break
    // becomes two characters, so it cannot end the line. Quotes and backslashes get a backslash,
    // and a byte outside ASCII becomes \x with two lower-case hex digits.
    const struct {
        const char* plain;
        const char* escaped;
    } cases[] = {
        {"a=b", "a&#61;b"},
        {"zwei\nZeilen", "zwei\\nZeilen"},
        {"\"q\" \\ \t\r", "\\\"q\\\" \\\\ \\t\\r"},
        {"K\xE4se", "K\\xe4se"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeValue(c.plain), c.escaped) << c.plain;

    const CString user = "x=y\nz\xE4";
    ASSERT_TRUE(database.AddAccount(user, "a\\b"));
    CSqlItem row;
    ASSERT_TRUE(client.Login(user, "a\\b", row)) << "the server reads the values back";
    EXPECT_EQ(row.GetString("user"), user) << "and its row values travel escaped too";
    const CString body = database.Requests().back().body;
    // The first 18 characters are the count line: 7 for "count==", ten digits and the line break.
    EXPECT_EQ(body.Left(18), FormatString("count==%010d\n", body.GetLength()));
    EXPECT_NE(body.Find("\nuser==x&#61;y\\nz\\xe4\n"), -1);
}

TEST_F(CloudClientTest, ServerResultsGiveTheirCodes)
{
    // The codes are not one to one: 506 and a number without a meaning of its own, here 42, both
    // end as kUnspecifiedError.
    const struct {
        int result;
        int code;
    } cases[] = {
        {503, CloudClient::kWrongUserOrPassword}, {502, CloudClient::kUserNotRegistered},
        {501, CloudClient::kQueryError},          {510, CloudClient::kMaintenance},
        {505, CloudClient::kUploadError},         {506, CloudClient::kUnspecifiedError},
        {42, CloudClient::kUnspecifiedError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // Planned for two answers, so a repeated request could not hide the result behind a
        // successful login. Clear then drops what was not used, and the account stays.
        ASSERT_TRUE(database.FailWithResult("login", c.result, 2));
        EXPECT_FALSE(LogIn());
        EXPECT_EQ(client.m_resultCode, c.code);
        EXPECT_EQ(GetCloudLastState(), c.code);
        ASSERT_TRUE(database.Clear());
    }
    EXPECT_FALSE(LogIn("falsch")) << "the simulator's own answer to a wrong password";
    EXPECT_EQ(client.m_resultCode, CloudClient::kWrongUserOrPassword);
    EXPECT_EQ(client.GetErrorText(true), ResultText(CloudClient::kWrongUserOrPassword));
    EXPECT_TRUE(ui.boxes.empty()) << "not logged in: no error box";
}

TEST_F(CloudClientTest, ResultsZeroAndTenAreAskedOnceMore)
{
    // 508 is the server's number for what the client keeps as kTransmissionError. With one bad
    // answer planned, the repeated request reaches the real one.
    for (const int result : {0, 508}) {
        SCOPED_TRACE(result);
        ASSERT_TRUE(database.FailWithResult("login", result, 1));
        EXPECT_TRUE(LogIn()) << "the second Execute gets the real answer";
        EXPECT_EQ(database.Requests().size(), 2u);
        ASSERT_TRUE(database.Clear());
    }
    // Three bad answers are planned but two are fetched; a client that went on asking would show a
    // third request here.
    ASSERT_TRUE(database.FailWithResult("login", 508, 3));
    EXPECT_FALSE(LogIn());
    EXPECT_EQ(client.m_resultCode, CloudClient::kTransmissionError);
    EXPECT_EQ(database.Requests().size(), 2u) << "only once more";
}

TEST_F(CloudClientTest, AnswersThatArriveInTheEndSucceedWithoutABox)
{
    // With m_quiet off a lasting failure would open a box, so the empty list at the end shows that
    // the retry went unnoticed by the user.
    client.m_quiet = FALSE;
    const struct {
        const char* mode;
        size_t requests;
    } cases[] = {
        {"close", 2},  // the first send fails, the second works
        {"slow", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(database.Fail("login", c.mode, 1, 300));
        EXPECT_TRUE(LogIn());
        const auto requests = database.Requests();
        ASSERT_EQ(requests.size(), c.requests);
        EXPECT_EQ(requests.back().answer, "200");
        ASSERT_TRUE(database.Clear());
    }
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(FileExists(GetDataPath("lastreply.txt"))) << "no reply came with the failure";
}

TEST_F(CloudClientTest, ALastingFailureAsksToRetryAndCancelTakesTheClientOffline)
{
    // Time stands still until Advance is called, so the limit of the offline time can be tested to
    // the millisecond and without waiting.
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    ScopedOfflineMode offline(TRUE);
    client.m_quiet = FALSE;
    ASSERT_TRUE(database.Fail("login", "close", -1));
    // Taken in turn, one for each box: retry, retry, give up.
    ui.boxAnswers = {IDOK, IDOK, IDCANCEL};

    EXPECT_FALSE(LogIn());
    ASSERT_EQ(ui.boxes.size(), 3u);
    const CString text = Text(CloudClient::kNoConnectionText) + "<br><br>" + Text(CloudClient::kOfflineModeText);
    // The three boxes differ in nothing but this time.
    const int autoClose[] = {60, 180, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ui.boxes[i].text, text);
        EXPECT_EQ(ui.boxes[i].captions, "Wiederholen|Abbrechen");
        EXPECT_EQ(ui.boxes[i].style, kFailureBoxStyle);
        EXPECT_EQ(ui.boxes[i].autoCloseSeconds, autoClose[i]);
    }
    // The first send, the retry without a box and one request for each of the two OK answers make
    // four; Cancel sends nothing.
    EXPECT_EQ(database.Requests().size(), 4u) << "the first retry goes without a box";
    EXPECT_EQ(client.m_resultCode, CloudClient::kNoConnection);
    EXPECT_EQ(client.GetErrorText(true), ResultText(CloudClient::kNoConnection));
    EXPECT_EQ(GetCloudLastState(), CloudClient::kNoConnection);
    ASSERT_EQ(ui.posted.size(), 1u);
    EXPECT_EQ(ui.posted[0].message, CloudClient::kOfflineMessage);

    // Offline: the next request fails after its one retry without asking.
    clock.Advance(15000);
    // Exactly 15 s still count as offline. This failed request does not start the time again, as
    // one millisecond more is enough to bring the box back.
    EXPECT_FALSE(LogIn());
    EXPECT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(client.m_resultCode, CloudClient::kNoConnection);

    // More than 15 s later the client is online again and asks.
    clock.Advance(1);
    // The three listed answers are used up, so this one applies to the fourth box. Cancel takes
    // the client offline again, which posts the second message.
    ui.boxAnswer = IDCANCEL;
    EXPECT_FALSE(LogIn());
    EXPECT_EQ(ui.boxes.size(), 4u);
    EXPECT_EQ(ui.posted.size(), 2u);
}

TEST_F(CloudClientTest, ALastingFailureInQuietModeIsNoConnection)
{
    ScopedOfflineMode offline(FALSE);
    HttpSettings settings = GetHttpSettings();
    // Shortens the wait in the case where the server never answers.
    settings.receiveTimeoutMs = 300;
    SetHttpSettings(settings);

    // The order matters. The second case clears the lasting failure planned by the first, and the
    // last one stops the server, which is not started again.
    const struct {
        const char* name;
        std::function<bool()> prepare;
    } cases[] = {
        {"no answer", [&] { return database.Fail("login", "silent", -1); }},
        {"HTTP 500", [&] { return database.Clear() && database.FailWithStatus("login", 500, "kaputt", -1); }},
        {"no login address", [] { SetCloudLoginAddress(CString()); return true; }},
        {"refused", [&] { database.Stop(); return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.prepare());
        EXPECT_FALSE(LogIn());
        EXPECT_EQ(client.m_resultCode, CloudClient::kNoConnection);
        EXPECT_EQ(client.GetErrorText(false),
                  "<h1><red>" + ErrorTitle() + "</red></h1><br><br>" +
                      ResultText(CloudClient::kNoConnection));
        // Puts back the address that one of the cases empties; without it the next case would fail
        // for the wrong reason.
        SetCloudLoginAddress(database.LoginAddress());
    }
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.posted.empty());
}

TEST_F(CloudClientTest, TheLastReplyFileMasksThePassword)
{
    ASSERT_TRUE(database.AddAccount("anna", "geheim-hash"));
    // The answer has a body, so there is a reply to keep; a closed connection leaves no such file.
    ASSERT_TRUE(database.FailWithStatus("login", 500, "kaputt", -1));
    EXPECT_FALSE(LogIn("geheim-hash"));
    // The mask has five letters for a password of eleven, so it does not give away the length. The
    // lines are written with CR LF and without the count line.
    EXPECT_EQ(ReadFile(DataFile("lastreply.txt")),
              ">> " + database.LoginAddress().str() +
                  "\r\nuser==anna\r\npw==ppppp\r\nver==2\r\ncmd==login\r\n\r\n<< 500\r\nkaputt\r\n");
}

TEST_F(CloudClientTest, ThePingGoesBeforeTheFirstInsertOnly)
{
    SqlResult result(false);
    client.Execute(database.LoginAddress(), "tabelle==kunden\ncmd==insert", result, false);
    client.Execute(database.LoginAddress(), "tabelle==kunden\ncmd==select", result, false);
    client.Execute(database.LoginAddress(), "tabelle==kunden\ncmd==insert", result, true);
    const auto requests = database.Requests();
    // Three calls make four requests, because the ping goes out ahead of the first insert. The
    // later insert comes without one.
    ASSERT_EQ(requests.size(), 4u) << "the server's 501 for insert and select is final";
    EXPECT_EQ(requests[0].body, "cmd==ping\n");
    EXPECT_EQ(requests[1].route, "insert");
    EXPECT_EQ(requests[2].route, "select");
    EXPECT_EQ(requests[3].route, "insert");
    EXPECT_EQ(client.m_resultCode, CloudClient::kQueryError);
    EXPECT_EQ(client.m_errorMessage, "unknown command insert");
}

TEST_F(CloudClientTest, TheProtocolLogKeepsExchangesAndErrorsWithoutThePassword)
{
    client.m_log = TRUE;
    // Two kinds of masking are tested: this text is replaced wherever it occurs, here in "notiz",
    // while the value of "pw" is replaced because of its key, although the client was never given
    // that value.
    client.m_accountTexts[1] = "s3cret";
    // One failed send followed by a good one puts both an error line and an exchange into the same
    // log.
    ASSERT_TRUE(database.Fail("login", "close", 1));
    EXPECT_TRUE(LogIn());
    SqlResult result(false);
    // Without "cmd==" the whole body is logged.
    EXPECT_FALSE(client.Execute(database.LoginAddress(), "notiz==s3cret\npw==anna-geheim", result, false));

    const std::string log = ReadFile((m_folder / "sqlprot.txt").string());
    EXPECT_NE(log.find(">> " + database.LoginAddress().str() + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("   http-error: "), std::string::npos) << "the failed first send";
    // For a body with "cmd==" the log has the name of the command, here "login", in place of the
    // whole body.
    EXPECT_NE(log.find("\r\nlogin\r\n\r\nresult==1\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\nnotiz==ppppp\r\npw==ppppp\r\n"), std::string::npos);
    EXPECT_EQ(log.find("s3cret"), std::string::npos);
    EXPECT_EQ(log.find("anna-geheim"), std::string::npos);
}

TEST(CloudReplyTest, RepliesBecomeRowsAndACode)
{
    // Contains a zero byte, so it is passed on with its length, less 1 for the terminator. Taken
    // as a plain C string it would end after "result==1".
    static const char kBinaryReply[] = "result==1\0\xFF\nnames==a\ndata==\xFE\x01\n";
    // A data line gets its field names from the names line and makes no row without one, while an
    // item line brings its own. File data runs to the end of the reply, so a "result==503" behind
    // it belongs to the data and the code stays 1. Lines without "==" or without a key are passed
    // over.
    const struct {
        const char* name;
        std::string reply;
        int code;
        int rows;
        const char* field;  // "name=value" of the last row, or of the result's own row without rows
    } cases[] = {
        {"names and data", "result==1\nnames==id,name\ndata==1\tAnna\ndata==2\tB\\x3bn\n", 1, 2, "name=B;n"},
        {"data without names anywhere", "result==1\ndata==1\tAnna\n", 1, 0, nullptr},
        {"item rows, any case", "RESULT==1\nitem==id:=3\tname:=Clara\nItem==id:=4\n", 1, 2, "id=4"},
        {"ids", "result==1\nids==4,5,6\n", 1, 1, "ids=4,5,6"},
        {"no result", "names==id\ndata==1\n", 0, 1, "id=1"},
        {"unknown result", "result==506\n", 0, 0, nullptr},
        {"result not a number", "result==abc\n", 0, 0, nullptr},
        {"lines without a key", "==1\nresult\nresult=1\n", 0, 0, nullptr},
        {"the file data ends the lines", "result==1\nnames==id\ndata==5\nfiledata==AB\nresult==503", 1, 1,
         "filedata=AB\nresult==503"},
        {"file data without rows", "result==1\nfiledata==", 1, 0, "filedata="},
        {"binary bytes", std::string(kBinaryReply, sizeof kBinaryReply - 1), 1, 1, "a=\xFE\x01"},
        {"empty", "", 0, 0, nullptr},
    };
    CloudClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqlResult result(false);
        // A row from before, which the parser has to remove; otherwise each count below would be
        // one too high.
        ASSERT_EQ(result.AddParsed("alt:=1"), 0);
        EXPECT_EQ(client.ParseReply(CString(c.reply), result), c.code);
        EXPECT_EQ(client.m_resultCode, c.code);
        EXPECT_EQ(result.GetCount(), c.rows);
        if (c.field) {
            const CString field = c.field;
            // Splits at the first "=", so a value that contains more of them, such as
            // "AB\nresult==503", stays whole.
            const int equals = field.Find('=');
            // Without rows, the file data is found in the result's own item.
            const CSqlItem& row = c.rows > 0 ? result.GetRow(c.rows - 1) : result.m_item;
            EXPECT_EQ(row.GetString(field.Left(equals)), field.Mid(equals + 1));
        }
    }
}

TEST(CloudReplyTest, TheServerTimeAndErrorMessageAreKeptUntilTheNextReply)
{
    CloudClient client;
    SqlResult result(true);
    EXPECT_EQ(client.ParseReply("result==504\nerrormsg==Datenbank weg\nnow==2024-05-01 12:30:00\n", result),
              CloudClient::kConnectError);
    EXPECT_EQ(client.m_errorMessage, "Datenbank weg");
    EXPECT_EQ(result.m_serverTime.FormatSql(), "2024-05-01 12:30:00");
    // The server's message is added behind the client's own text for the code.
    EXPECT_EQ(client.GetErrorText(true), ResultText(CloudClient::kConnectError) + "<br><br>Datenbank weg");

    // A line of three million letters without "==" is skipped, and the names and data behind it
    // still make their row. The reply has neither a message nor a time, so those of the previous
    // one must be gone.
    const CString huge = "result==1\n" + CString('x', 3000000) + "\nnames==id\ndata==9\n";
    EXPECT_EQ(client.ParseReply(huge, result), CloudClient::kSuccess);
    EXPECT_TRUE(client.m_errorMessage.IsEmpty());
    EXPECT_TRUE(result.m_serverTime.IsEmpty());
    EXPECT_EQ(result.GetCount(), 1);
}

TEST(CloudReplyTest, ErrorTextsByCode)
{
    CloudClient client;
    // Success and the unspecified error have no text, not even a heading. A code such as 99 falls
    // back to the text of kUploadError. The heading is added when plain is false.
    const struct {
        int code;
        bool plain;
        CString expected;
    } cases[] = {
        {CloudClient::kUnspecifiedError, false, ""},
        {CloudClient::kSuccess, true, ""},
        {CloudClient::kDriveFull, true, ResultText(CloudClient::kDriveFull)},
        {99, true, ResultText(CloudClient::kUploadError)},
        {CloudClient::kNoAccess, false,
         "<h1><red>" + ErrorTitle() + "</red></h1><br><br>" + ResultText(CloudClient::kNoAccess)},
    };
    for (const auto& c : cases) {
        client.m_resultCode = c.code;
        EXPECT_EQ(client.GetErrorText(c.plain), c.expected) << c.code;
    }
}

TEST(CloudReplyTest, TheErrorBoxNeedsALoginAndAnError)
{
    platform::ScopedFakeUi ui;
    CloudClient client;
    // The error is there but the login is missing; next comes the login without an error, and then
    // both together, which is the one case that opens a box.
    client.m_resultCode = CloudClient::kMaintenance;
    client.ShowError();
    EXPECT_TRUE(ui.boxes.empty()) << "never logged in";
    client.m_loggedIn = TRUE;
    client.m_resultCode = CloudClient::kSuccess;
    client.ShowError();
    EXPECT_TRUE(ui.boxes.empty());
    client.m_resultCode = CloudClient::kMaintenance;
    client.ShowError();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, client.GetErrorText(false));
    EXPECT_EQ(ui.boxes[0].style, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(ui.boxes[0].autoCloseSeconds, 0);
}

} // namespace
