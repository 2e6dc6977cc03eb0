#pragma once
// A parsed "ws://host[:port][/path]" address and the numeric address its host resolves to.
// A value type, used by one thread at a time.
#include "platform/CString.h"

class WebSocketUrl {
public:
    static constexpr int kDefaultPort = 80;

    WebSocketUrl() = default;

    // Fills host, path and port from the URL and forgets an earlier address. The whole URL is
    // taken in lower case and trimmed; "ws://" in front is dropped; the path is what follows the
    // last "/" (one segment), the port the number after the last ":" (80 when none follows).
    // Always true.
    bool Parse(const CString& url);
    // Looks the host up (IPv4 and IPv6): the address is the last IPv4 address found, or the last
    // IPv6 address when there is no IPv4 one. False when the host is empty or nothing was found.
    // Blocks while the name is being resolved.
    bool Resolve();
    // "ws://host:port", followed by "/path" when there is a path.
    CString ToText() const;

    const CString& GetHost() const { return m_host; }
    const CString& GetPath() const { return m_path; }
    int GetPort() const { return m_port; }
    const CString& GetAddress() const { return m_address; }
    bool IsIpv6() const { return m_ipv6; }

private:
    CString m_host;
    CString m_path;
    int m_port { kDefaultPort };
    CString m_address;
    bool m_ipv6 { false };
};
