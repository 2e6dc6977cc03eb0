/*
 * Starts one simulator process with a test certificate and talks to its control routes over HTTPS.
 * The fault helpers all end in Fault, which turns name and text pairs into JSON, and Fault ends in
 * Control, which posts it. Requests goes the other way and parses the simulator's text record of
 * what it saw. Start must come first, since the control URLs need the process's port.
 */
#include "tests/data/cloud/CloudSimulator.h"

#include "data/http/MyHttp.h"
#include "foundation/bytes/ByteArray.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/text/TextHelpers.h"

bool CloudSimulator::Start(const std::string& folder)
{
    TestCertificates certs;
    return certs.Create(folder) && Start(certs);
}

bool CloudSimulator::Start(const TestCertificates& certs)
{
    m_certs = certs;
    return m_process.Start(m_script, {"--cert", m_certs.serverCert, "--key", m_certs.serverKey});
}

void CloudSimulator::Stop()
{
    m_process.Stop();
}

bool CloudSimulator::Control(const std::string& op, const std::string& json)
{
    MyHttp http;
    CString reply;
    // The chain stops at the first step that fails, and the reply is compared as exact text, so
    // any other answer counts as a refusal.
    return http.Open(true) && http.Connect(FormatString("https://127.0.0.1:%d/control/%s", Port(), op.c_str())) &&
           http.Send(json.c_str(), reply) && reply == "{\"result\":1}";
}

bool CloudSimulator::Fault(const std::vector<std::pair<const char*, CString>>& members)
{
    // The simulator reads the texts in Windows-1252.
    XJsonValue value;
    for (const auto& [name, text] : members)
        value.SetString(name, text);
    return Control("fault", value.ToUtf8Text().str());
}

bool CloudSimulator::Fail(const std::string& route, const std::string& mode, int times, int delayMs)
{
    return Fault({{"route", route.c_str()},
                  {"mode", mode.c_str()},
                  {"times", FormatString("%d", times)},
                  {"delay_ms", FormatString("%d", delayMs)}});
}

bool CloudSimulator::FailWithStatus(const std::string& route, int status, const CString& body, int times)
{
    ByteArray bytes;
    bytes.SetFromString(body);
    return Fault({{"route", route.c_str()},
                  {"mode", "status"},
                  {"times", FormatString("%d", times)},
                  {"status", FormatString("%d", status)},
                  {"body_hex", bytes.ToHex()}});
}

bool CloudSimulator::AnswerRaw(const std::string& route, const CString& body, int times)
{
    ByteArray bytes;
    bytes.SetFromString(body);
    return Fault({{"route", route.c_str()},
                  {"mode", "raw"},
                  {"times", FormatString("%d", times)},
                  {"body_hex", bytes.ToHex()}});
}

bool CloudSimulator::Clear()
{
    return Control("clear", "{}");
}

std::vector<CloudSimulator::Request> CloudSimulator::Requests()
{
    std::vector<Request> requests;
    MyHttp http;
    http.m_method = "GET";
    CString reply;
    // A failed fetch gives an empty vector, just as if no request had been seen.
    if (!http.Open(true) || !http.Connect(FormatString("https://127.0.0.1:%d/control/requests", Port())) ||
        !http.Send("", reply))
        return requests;
    // Records of escaped "name=value" lines, each ended by an empty line.
    std::map<std::string, CString> record;
    for (const CString& line : SplitAt(reply, "\n")) {
        const int equals = line.Find('=');
        // Only the first equals sign splits the line, so "path=/a?b=c" gives "path" and "/a?b=c".
        // Unescaping waits until the lines are split, so a line break inside a value cannot end
        // its line early.
        if (equals > 0) {
            record[line.Left(equals).str()] = UnescapeText(line.Mid(equals + 1));
            continue;
        }
        if (record.empty())
            continue;
        // Reading with [] adds a missing name with an empty value, and the braces are evaluated
        // from left to right, so the map copied last holds these five names in any case.
        requests.push_back({record["route"].str(), record["method"].str(), record["path"].str(),
                            record["answer"].str(), record["body"], record});
        // Without this, a field that the next record lacks would keep this record's value.
        record.clear();
    }
    return requests;
}
