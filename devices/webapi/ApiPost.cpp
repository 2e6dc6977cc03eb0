#include "devices/webapi/ApiPost.h"

#include <memory>
#include <mutex>
#include <vector>

#include "data/http/MyHttp.h"

namespace {

// The clients whose connection is open, newest last; each is used by one post at a time.
class KeptClients {
public:
    // A client with a kept connection to the URL's scheme, host and port when there is one,
    // else a new one.
    std::unique_ptr<MyHttp> Take(const CString& origin)
    {
        std::lock_guard guard(m_lock);
        for (auto it = m_idle.rbegin(); it != m_idle.rend(); ++it) {
            if (it->origin == origin) {
                std::unique_ptr<MyHttp> http = std::move(it->http);
                m_idle.erase(std::next(it).base());
                return http;
            }
        }
        return Fresh();
    }

    static std::unique_ptr<MyHttp> Fresh()
    {
        auto http = std::make_unique<MyHttp>();
        http->m_keepOpen = true;
        return http;
    }

    void Give(const CString& origin, std::unique_ptr<MyHttp> http)
    {
        std::unique_ptr<MyHttp> oldest;  // closed outside the lock
        std::lock_guard guard(m_lock);
        if (m_idle.size() >= kMaxKept) {
            oldest = std::move(m_idle.front().http);
            m_idle.erase(m_idle.begin());
        }
        m_idle.push_back({origin, std::move(http)});
    }

    void Clear()
    {
        std::vector<Entry> idle;
        std::lock_guard guard(m_lock);
        idle.swap(m_idle);
    }

private:
    static constexpr size_t kMaxKept = 2;
    struct Entry {
        CString origin;
        std::unique_ptr<MyHttp> http;
    };
    std::mutex m_lock;
    std::vector<Entry> m_idle;
};

KeptClients& Kept()
{
    static KeptClients kept;
    return kept;
}

// Scheme, host and port of the URL: what a kept connection must match.
CString OriginOf(const CString& url)
{
    const int scheme = url.Find("://");
    const int slash = url.Find('/', scheme < 0 ? 0 : scheme + 3);
    return slash < 0 ? url : url.Left(slash);
}

} // namespace

int ApiPost(const CString& url, const CString& body, CString& reply)
{
    reply.Empty();
    CString lower = url;
    lower.MakeLower();
    const bool tls = lower.Find("https:") >= 0;

    const CString origin = OriginOf(lower);
    std::unique_ptr<MyHttp> http = Kept().Take(origin);
    constexpr int kTries = 2;
    bool answered = false;
    for (int i = 0; i < kTries && !answered; ++i) {
        // After no answer at all the connection may be gone: the next try starts anew.
        if (i > 0 && http->m_status == 0)
            http = KeptClients::Fresh();
        if (!http->Open(tls) || !http->Connect(url))
            return kApiPostFailed;
        answered = http->Send(body, reply);
    }
    // Only a connection that completed its exchange is worth keeping.
    if (http->m_status != 0)
        Kept().Give(origin, std::move(http));
    return answered ? kApiPostAnswered : kApiPostFailed;
}

void CloseKeptApiConnections()
{
    Kept().Clear();
}
