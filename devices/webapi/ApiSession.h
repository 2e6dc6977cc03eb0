#pragma once
// The session with the member service's web API: the API base address and the account's
// numeric id that the login reply gave, and the session key (the login key). Requests are
// POSTs of "name=value" lines to base address + "/" + script.
//
// Threads: the login (UI thread, and the reconnect thread while there is no session) rewrites
// the process-wide session while the UI thread, the reconnect thread and the live service read
// it. Its fields are therefore only reached through the operations below, which copy them under
// the session's own lock; a request works on that copy and holds no lock while it waits for the
// network.
#include <mutex>

#include "devices/webapi/ApiResult.h"
#include "foundation/containers/MyStringArray.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

inline constexpr int kApiId = 8001;  // the terminal's application id, first line of every request

struct ApiSessionFields {
    CString baseUrl;  // without a trailing "/", as the login reply's "url" gave it
    DWORD userId = 0;
    CString key;      // 32 lower-case hexadecimal digits

    bool IsEmpty() const { return userId == 0 || baseUrl.IsEmpty() || key.IsEmpty(); }
};

// The body of a request: the lines "apiid=8001", "user=<id>", "key=<key>", then the parameter
// lines (empty ones left out), each ended by LF.
CString ApiRequestBody(const ApiSessionFields& session, const CMyStringArray& lines);

class ApiSession {
public:
    ApiSession() = default;
    ApiSession(const ApiSession& other) : m_fields(other.GetFields()) {}
    ApiSession& operator=(const ApiSession& other);

    // True when the user id is 0 or the base address or the key is empty.
    bool IsEmpty() const;
    ApiSessionFields GetFields() const;
    DWORD GetUserId() const;
    void SetFields(const ApiSessionFields& fields);
    void Clear() { SetFields({}); }

    // One request: the lines "apiid=8001", "user=<id>", "key=<key>", then the parameter lines
    // (empty ones left out), each ended by LF. A reply without "result" is asked for once more.
    // False without a session, when the API cannot be reached (ShowCloudOffline is then called)
    // or when no reply held "result" (the result is then empty); true otherwise, whatever the
    // value of "result".
    bool Call(const CString& script, const CMyStringArray& lines, ApiResult& result) const;
    // "ping.php" with the body "ping" alone: true when a reply line reads "result=1". Sends
    // nothing without a session.
    bool Ping() const;

private:
    mutable std::mutex m_lock;
    ApiSessionFields m_fields;
};

// The process-wide session, empty until a login succeeds.
ApiSession& GetApiSession();
