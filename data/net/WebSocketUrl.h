#pragma once
// A parsed "ws://host[:port][/path]" or "wss://host[:port][/path]" (TLS) address and the numeric
// address its host resolves to. A value type, used by one thread at a time.
#include "platform/CString.h"

class WebSocketUrl {
public:
    static constexpr int kDefaultPort = 80;
    static constexpr int kDefaultSecurePort = 443;

    WebSocketUrl() = default;

    // Fills host, path, port and the TLS flag from the URL and forgets an earlier address. The
    // whole URL is taken in lower case and trimmed; "ws://" in front is dropped, "wss://" in front
    // is dropped and asks for TLS; the path is what follows the last "/" (one segment), the port
    // the number after the last ":" (when none follows: 80, or 443 with TLS). Always true.
    bool Parse(const CString& url);
    // Looks the host up (IPv4 and IPv6): the address is the last IPv4 address found, or the last
    // IPv6 address when there is no IPv4 one. False when the host is empty or nothing was found.
    // Blocks while the name is being resolved.
    bool Resolve();
    // "ws://host:port" ("wss://" with TLS), followed by "/path" when there is a path.
    CString ToText() const;

    const CString& GetHost() const { return m_host; }
    const CString& GetPath() const { return m_path; }
    int GetPort() const { return m_port; }
    bool IsSecure() const { return m_secure; }
    // The port the scheme implies (80, or 443 with TLS).
    int GetDefaultPort() const { return m_secure ? kDefaultSecurePort : kDefaultPort; }
    const CString& GetAddress() const { return m_address; }
    bool IsIpv6() const { return m_ipv6; }

private:
    CString m_host;
    CString m_path;
    int m_port { kDefaultPort };
    bool m_secure { false };
    CString m_address;
    bool m_ipv6 { false };
};
