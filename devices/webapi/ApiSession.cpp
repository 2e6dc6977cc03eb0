/*
 * Builds request bodies, posts them and reads the answers for one session. Call and Ping first
 * take a copy of the fields and work on it to the end, so a login on another thread cannot change
 * a request half way. Call reports an unreachable service through ShowCloudOffline, while Ping
 * only returns false.
 */
#include "devices/webapi/ApiSession.h"

#include "devices/webapi/ApiPost.h"
#include "devices/webapi/CloudOffline.h"
#include "foundation/text/ParseHelpers.h"

CString ApiRequestBody(const ApiSessionFields& session, const CMyStringArray& lines)
{
    CString body = FormatString("apiid=%d\nuser=%lu\nkey=%s\n", kApiId, static_cast<unsigned long>(session.userId),
                                session.key.GetString());
    // Without this test a request with no parameters would end in an additional empty line.
    const CString parameters = lines.Join("\n", false);
    if (!parameters.IsEmpty())
        body += parameters + "\n";
    return body;
}

namespace {

// True for a line "result=1" (name in any case; what follows a second "=" does not count).
bool IsResultOne(std::string_view line)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    const CString name(line.substr(0, equals));
    std::string_view value = line.substr(equals + 1);
    // Cuts at a second "=", so "result=1=x" is read as "1".
    value = value.substr(0, value.find('='));
    return name.CompareNoCase("result") == 0 && ReadLeadingInteger(value) == 1;
}

} // namespace

ApiSession& ApiSession::operator=(const ApiSession& other)
{
    // Copies out under the other session's lock and stores under this one's. The two locks are
    // never held together, so two sessions assigned to each other cannot deadlock.
    if (this != &other)
        SetFields(other.GetFields());
    return *this;
}

bool ApiSession::IsEmpty() const { return GetFields().IsEmpty(); }

ApiSessionFields ApiSession::GetFields() const
{
    std::lock_guard lock(m_lock);
    return m_fields;
}

DWORD ApiSession::GetUserId() const
{
    std::lock_guard lock(m_lock);
    return m_fields.userId;
}

void ApiSession::SetFields(const ApiSessionFields& fields)
{
    std::lock_guard lock(m_lock);
    // All three fields change under one lock, so a reader never sees the id of one login with the
    // key of another.
    m_fields = fields;
}

bool ApiSession::Call(const CString& script, const CMyStringArray& lines, ApiResult& result) const
{
    result.Clear();
    const ApiSessionFields session = GetFields();
    if (session.IsEmpty())
        return false;
    const CString url = session.baseUrl + "/" + script;
    const CString body = ApiRequestBody(session, lines);
    constexpr int kPasses = 2;
    // The second pass runs only when the first reply held no "result". Parsing clears the result
    // first, so rows of the first reply do not mix with the second's.
    for (int pass = 0; pass < kPasses && !result.m_header.HasField("result"); ++pass) {
        CString reply;
        if (ApiPost(url, body, reply) != kApiPostAnswered) {
            result.Clear();
            ShowCloudOffline();
            return false;
        }
        ParseApiReply(reply, result);
    }
    if (result.m_header.HasField("result"))
        return true;
    // Drops rows and header fields of a reply that lacked "result", so the caller gets no partial
    // data.
    result.Clear();
    return false;
}

bool ApiSession::Ping() const
{
    const ApiSessionFields session = GetFields();
    if (session.IsEmpty())
        return false;
    CString reply;
    if (ApiPost(session.baseUrl + "/ping.php", "ping", reply) != kApiPostAnswered)
        return false;
    const std::string_view text(reply.str());
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (IsResultOne(text.substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

ApiSession& GetApiSession()
{
    static ApiSession session;
    return session;
}
