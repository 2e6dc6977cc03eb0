#include "data/net/WebSocketUrl.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include "foundation/text/ParseHelpers.h"

bool WebSocketUrl::Parse(const CString& url)
{
    m_host.Empty();
    m_path.Empty();
    m_address.Empty();
    m_ipv6 = false;

    CString text(url);
    text.Trim();
    text.MakeLower();
    m_secure = text.Left(6) == "wss://";
    if (m_secure)
        text = text.Mid(6);
    else if (text.Left(5) == "ws://")
        text = text.Mid(5);
    m_port = GetDefaultPort();
    const int slash = text.ReverseFind('/');
    if (slash >= 0) {
        m_path = text.Mid(slash + 1);
        text = text.Left(slash);
    }
    const int colon = text.ReverseFind(':');
    if (colon >= 0) {
        const CString port = text.Mid(colon + 1);
        if (!port.IsEmpty())
            m_port = ReadLeadingInt(port);
        text = text.Left(colon);
    }
    m_host = text;
    return true;
}

bool WebSocketUrl::Resolve()
{
    m_address.Empty();
    m_ipv6 = false;
    if (m_host.IsEmpty())
        return false;
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(m_host, FormatString("%d", m_port), &hints, &found) != 0)
        return false;
    CString ipv4;
    CString ipv6;
    char text[INET6_ADDRSTRLEN] = {};
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
                ipv4 = text;
        } else if (entry->ai_family == AF_INET6) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
            if (inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text))
                ipv6 = text;
        }
    }
    freeaddrinfo(found);
    m_ipv6 = ipv4.IsEmpty();
    m_address = m_ipv6 ? ipv6 : ipv4;
    return !m_address.IsEmpty();
}

CString WebSocketUrl::ToText() const
{
    CString text = FormatString("%s://%s:%d", m_secure ? "wss" : "ws", m_host.GetString(), m_port);
    if (!m_path.IsEmpty())
        text += "/" + m_path;
    return text;
}
