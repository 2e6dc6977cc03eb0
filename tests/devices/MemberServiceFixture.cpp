/*
 * Runs the simulated service as a child process and steers it over a second, plain HTTP port.
 * Setters build a JSON command as text and post it through Command, while the query methods fetch
 * "name=value" records with a GET and turn them into maps or Request objects. Start has to succeed
 * first, since it learns the control port that both directions use. The fixture at the end
 * connects the service to the process-wide settings, session and offline notice, and undoes that
 * after each test.
 */
#include "tests/devices/MemberServiceFixture.h"

#include <fstream>
#include <thread>

#include "data/http/MyHttp.h"
#include "devices/webapi/ApiLogin.h"
#include "devices/webapi/ApiPingThread.h"
#include "devices/webapi/ApiPost.h"
#include "devices/webapi/ApiSession.h"
#include "devices/Stammdaten.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/text/TextHelpers.h"

namespace {

// A JSON string. With bytesAsCodePoints every byte stands for the code point of its value (the
// service sends such a string back byte for byte); else the text is UTF-8.
std::string JsonString(const std::string& text, bool bytesAsCodePoints)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE4 would be negative: it would pass the test for
        // control characters and print as ffffffe4.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || c == '"' || c == '\\' || (bytesAsCodePoints && b >= 0x7F)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", b);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// An ANSI text as JSON (the service converts it to Windows-1252 on the wire).
std::string JsonText(const CString& text) { return JsonString(AnsiToUtf8(text).str(), false); }

std::string JsonRow(const MemberService::Row& row)
{
    std::string out = "{";
    // A size above 1 means that a field already follows the opening brace, so a comma is due.
    // Values are written as strings even when they are numbers: {"id":"1","ausweis":"0a1b"}.
    for (const auto& [name, value] : row)
        out += (out.size() > 1 ? "," : "") + JsonText(name.c_str()) + ":" + JsonText(value);
    return out + "}";
}

bool ReadNumberFile(const std::string& path, int& number)
{
    // The service process writes the file in its own time, so it is reopened up to 100 times, 20
    // ms apart, which gives it about two seconds.
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(path);
        if (in >> number)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace

std::vector<std::pair<CString, CString>> MemberService::Request::Fields() const
{
    std::vector<std::pair<CString, CString>> fields;
    CMyStringArray lines;
    lines.Split(body, "\n");
    for (const CString& line : lines) {
        const int equals = line.Find('=');
        // Lines without "=" or with nothing before it are dropped. "a=b=c" gives the name "a" and
        // the value "b=c".
        if (equals > 0)
            fields.emplace_back(line.Left(equals), line.Mid(equals + 1));
    }
    return fields;
}

CString MemberService::Request::Field(const char* name) const
{
    // Parses the body anew on each call. A field that is present but empty gives the same result
    // as an absent one; use Fields to tell them apart.
    for (const auto& [key, value] : Fields())
        if (key == name)
            return value;
    return {};
}

bool MemberService::Start(const std::string& folder)
{
    // The certificates come first because the process is given their paths. If a later step fails,
    // a process already started keeps running until Stop or the destructor.
    if (!m_certs.Create(folder))
        return false;
    const std::string portFile = folder + "/member_service.control";
    if (!m_process.Start("member_service.py", {"--cert", m_certs.serverCert, "--key", m_certs.serverKey,
                                               "--control-port-file", portFile}))
        return false;
    return ReadNumberFile(portFile, m_controlPort);
}

void MemberService::Stop()
{
    m_process.Stop();
    m_controlPort = 0;
}

CString MemberService::Host() const { return FormatString("127.0.0.1:%d", Port()); }

CString MemberService::BaseUrl() const { return "https://" + Host() + "/api"; }

bool MemberService::ControlPost(const std::string& body, CString& reply)
{
    MyHttp http;
    return http.Open(false) && http.Connect(FormatString("http://127.0.0.1:%d/", m_controlPort)) &&
           http.Send(body.c_str(), reply);
}

bool MemberService::Command(const std::string& json)
{
    CString reply;
    // Only this exact reply counts as success; a failed connection and a refused command both come
    // back as false.
    return ControlPost(json, reply) && reply == "result=1\n";
}

bool MemberService::AddAccount(const CString& userName, const CString& password, DWORD userId)
{
    // The user ID goes out as a bare number:
    // {"op":"account","username":"studio","password":"geheim","user":4711}.
    return Command(R"({"op":"account","username":)" + JsonText(userName) + R"(,"password":)" + JsonText(password) +
                   R"(,"user":)" + std::to_string(userId) + "}");
}

bool MemberService::SetMembers(const std::vector<Row>& rows)
{
    std::string list;
    for (const Row& row : rows)
        list += (list.empty() ? "" : ",") + JsonRow(row);
    return Command(R"({"op":"members","rows":[)" + list + "]}");
}

bool MemberService::PutMember(const Row& row) { return Command(R"({"op":"member","row":)" + JsonRow(row) + "}"); }

bool MemberService::DeleteMember(DWORD id)
{
    return Command(R"({"op":"delete_member","id":)" + std::to_string(id) + "}");
}

bool MemberService::SetMemberFields(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ",") + JsonText(name.c_str());
    return Command(R"({"op":"member_fields","names":[)" + list + "]}");
}

bool MemberService::SetGroups(const std::string& kind, const std::vector<std::pair<DWORD, CString>>& entries)
{
    std::string list;
    // Each entry becomes a pair, and the separator carries its opening bracket: [1,"A"],[2,"B"].
    for (const auto& [id, name] : entries)
        list += (list.empty() ? "[" : ",[") + std::to_string(id) + "," + JsonText(name) + "]";
    return Command(R"({"op":"groups","typ":)" + JsonText(kind.c_str()) + R"(,"rows":[)" + list + "]}");
}

bool MemberService::SetOptions(const std::vector<std::pair<CString, CString>>& values)
{
    std::string object;
    for (const auto& [name, value] : values)
        object += (object.empty() ? "" : ",") + JsonText(name) + ":" + JsonText(value);
    return Command(R"({"op":"options","values":{)" + object + "}}");
}

bool MemberService::SetNow(const std::string& time)
{
    return Command(R"({"op":"now","value":)" + JsonText(time.c_str()) + "}");
}

bool MemberService::SetLoginUrl(const CString& url)
{
    return Command(R"({"op":"url","value":)" + JsonText(url) + "}");
}

bool MemberService::Fail(const std::string& script, const std::string& mode, int times, int delayMs)
{
    return Command(R"({"op":"fail","script":)" + JsonText(script.c_str()) + R"(,"mode":)" + JsonText(mode.c_str()) +
                   R"(,"times":)" + std::to_string(times) + R"(,"delay_ms":)" + std::to_string(delayMs) + "}");
}

bool MemberService::FailWithReply(const std::string& script, const std::string& body, int times)
{
    // The body bypasses JsonText, which would convert it from ANSI to UTF-8; as code points, bytes
    // that are not valid text also survive.
    return Command(R"({"op":"fail","mode":"raw","script":)" + JsonText(script.c_str()) + R"(,"body":)" +
                   JsonString(body, true) + R"(,"times":)" + std::to_string(times) + "}");
}

std::vector<std::map<std::string, CString>> MemberService::Records(const std::string& path)
{
    std::vector<std::map<std::string, CString>> records;
    MyHttp http;
    http.m_method = "GET";
    CString reply;
    // A failed request returns an empty list, just as a service with nothing recorded does.
    if (!http.Open(false) || !http.Connect(FormatString("http://127.0.0.1:%d%s", m_controlPort, path.c_str())) ||
        !http.Send("", reply))
        return records;
    // Records of escaped "name=value" lines, each record ended by an empty line.
    CMyStringArray lines;
    lines.Split(reply, "\n");
    std::map<std::string, CString> record;
    for (const CString& line : lines) {
        const int equals = line.Find('=');
        if (equals > 0) {
            // Unescaped only after the split, so that line breaks inside a value, such as those of
            // a request body, do not cut the record apart.
            record[line.Left(equals).str()] = UnescapeText(line.Mid(equals + 1));
        } else if (!record.empty()) {
            // A record is stored only when its closing line arrives; further empty lines add
            // nothing. The clear gives the moved-from map a known empty state.
            records.push_back(std::move(record));
            record.clear();
        }
    }
    return records;
}

std::vector<MemberService::Request> MemberService::Requests(const std::string& script)
{
    std::vector<Request> requests;
    // The values are placed by position and must follow the order of Request's members. A name the
    // record lacks yields an empty text.
    for (auto& record : Records(script.empty() ? "/requests" : "/requests?script=" + script))
        requests.push_back({record["script"].str(), record["path"].str(), record["content-type"].str(),
                            record["user-agent"].str(), record["status"].str(), record["body"],
                            record["connection"].str()});
    return requests;
}

std::vector<std::map<std::string, CString>> MemberService::Bookings() { return Records("/bookings"); }

std::map<CString, CString> MemberService::Options()
{
    std::map<CString, CString> options;
    for (auto& record : Records("/options"))
        options[record["name"]] = record["value"];
    return options;
}

void MemberServiceTest::SetUp()
{
    // The order matters: the base class provides m_folder, Start puts the certificates there, and
    // CaFile and Host are usable only after it. When an ASSERT fails here, GoogleTest skips the
    // test body but still runs TearDown.
    SettingsFolderTest::SetUp();
    ASSERT_TRUE(service.Start(m_folder.string()));
    trustedCa.Trust(service.CaFile());
    CUniStammdaten().WriteGlobal(kMakerHostKey, service.Host());
    ASSERT_TRUE(service.AddAccount(kUserName, kPassword, kUserId));
    InstallCloudOfflineNotice(&offlineNotice);
}

void MemberServiceTest::TearDown()
{
    // The ping thread stops first, before the notice, session and connections are taken away. The
    // notice must be uninstalled because it is a member that dies with the fixture.
    StopApiPingThread();
    InstallCloudOfflineNotice(nullptr);
    GetApiSession().Clear();
    CloseKeptApiConnections();
    service.Stop();
    SettingsFolderTest::TearDown();
}

// Passes the account directly, so a test needs StoreAccount only for code that reads the account
// from the settings.
bool MemberServiceTest::LogIn() { return ApiLogin(kUserName, kPassword, GetApiSession()); }

void MemberServiceTest::StoreAccount(const CString& userName, const CString& password)
{
    Stammdaten settings;
    settings.SetUser(userName);
    settings.SetPw(password);
}
