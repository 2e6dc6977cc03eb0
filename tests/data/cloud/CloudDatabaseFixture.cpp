#include "tests/data/cloud/CloudDatabaseFixture.h"

#include <map>

#include "data/cloud/CloudClientSettings.h"
#include "data/http/HttpSettings.h"
#include "data/http/MyHttp.h"
#include "foundation/bytes/ByteArray.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/text/TextHelpers.h"

namespace {

// An object of text members as JSON (the simulator reads the texts in Windows-1252).
std::string JsonObject(const std::vector<std::pair<const char*, CString>>& members)
{
    XJsonValue value;
    for (const auto& [name, text] : members)
        value.SetString(name, text);
    return value.ToUtf8Text().str();
}

} // namespace

bool CloudDatabase::Start(const std::string& folder)
{
    return m_certs.Create(folder) &&
           m_process.Start("cloud_database.py", {"--cert", m_certs.serverCert, "--key", m_certs.serverKey});
}

void CloudDatabase::Stop()
{
    m_process.Stop();
}

CString CloudDatabase::LoginAddress() const
{
    return FormatString("127.0.0.1:%d/sqlphp_m1/sqlphplogin.php", Port());
}

bool CloudDatabase::Control(const std::string& op, const std::string& json)
{
    MyHttp http;
    CString reply;
    return http.Open(true) && http.Connect(FormatString("https://127.0.0.1:%d/control/%s", Port(), op.c_str())) &&
           http.Send(json.c_str(), reply) && reply == "{\"result\":1}";
}

bool CloudDatabase::AddAccount(const CString& user, const CString& password, const Row& row)
{
    XJsonValue command;
    command.SetString("user", user);
    command.SetString("pw", password);
    if (!row.empty()) {
        XJsonValue fields;
        for (const auto& [name, value] : row)
            fields.SetString(name, value);
        command.Set("row", fields);
    }
    return Control("account", command.ToUtf8Text().str());
}

bool CloudDatabase::Fail(const std::string& route, const std::string& mode, int times, int delayMs)
{
    return Control("fault", JsonObject({{"route", route.c_str()},
                                        {"mode", mode.c_str()},
                                        {"times", FormatString("%d", times)},
                                        {"delay_ms", FormatString("%d", delayMs)}}));
}

bool CloudDatabase::FailWithResult(const std::string& route, int result, int times)
{
    return Control("fault", JsonObject({{"route", route.c_str()},
                                        {"mode", "result"},
                                        {"times", FormatString("%d", times)},
                                        {"value", FormatString("%d", result)}}));
}

bool CloudDatabase::FailWithStatus(const std::string& route, int status, const CString& body, int times)
{
    ByteArray bytes;
    bytes.SetFromString(body);
    return Control("fault", JsonObject({{"route", route.c_str()},
                                        {"mode", "status"},
                                        {"times", FormatString("%d", times)},
                                        {"status", FormatString("%d", status)},
                                        {"body_hex", bytes.ToHex()}}));
}

bool CloudDatabase::Clear()
{
    return Control("clear", "{}");
}

std::vector<CloudDatabase::Request> CloudDatabase::Requests()
{
    std::vector<Request> requests;
    MyHttp http;
    http.m_method = "GET";
    CString reply;
    if (!http.Open(true) || !http.Connect(FormatString("https://127.0.0.1:%d/control/requests", Port())) ||
        !http.Send("", reply))
        return requests;
    // Records of escaped "name=value" lines, each ended by an empty line.
    std::map<CString, CString> record;
    for (const CString& line : SplitAt(reply, "\n")) {
        const int equals = line.Find('=');
        if (equals > 0) {
            record[line.Left(equals)] = UnescapeText(line.Mid(equals + 1));
            continue;
        }
        if (record.empty())
            continue;
        requests.push_back({record["route"].str(), record["path"].str(), record["answer"].str(), record["body"]});
        record.clear();
    }
    return requests;
}

void CloudDatabaseTest::SetUp()
{
    SettingsFolderTest::SetUp();
    ASSERT_TRUE(database.Start(m_folder.string()));
    HttpSettings settings;
    settings.caFile = database.CaFile().c_str();
    SetHttpSettings(settings);
    SetCloudLoginAddress(database.LoginAddress());
    SetCloudTlsSwitch(1);
    ResetCloudClientForTesting();
}

void CloudDatabaseTest::TearDown()
{
    ResetCloudClientForTesting();
    SetCloudLoginAddress(CString());
    SetHttpSettings(HttpSettings());
    database.Stop();
    SettingsFolderTest::TearDown();
}
