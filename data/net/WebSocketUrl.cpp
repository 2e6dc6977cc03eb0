/*
 * Splits a web-socket address into its parts, finds a numeric address for the host and writes the
 * parts back as text. Parse must come before Resolve, which looks up m_host.
 */
#include "data/net/WebSocketUrl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/net/HostAddresses.h"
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
        // With "host:" the default port stays.
        if (!port.IsEmpty())
            m_port = ReadLeadingInt(port);
        text = text.Left(colon);
    }
    m_host = text;
    return true;
}

bool WebSocketUrl::Resolve()
{
    // Cleared first so that a failed lookup leaves no earlier address behind.
    m_address.Empty();
    m_ipv6 = false;
    const std::vector<std::string> addresses = AddressesOfHost(m_host.str());
    if (addresses.empty())
        return false;
    // IPv4 ones come first: the last of them, or the last IPv6 one when there is none.
    const auto lastIpv4 = std::find_if(addresses.rbegin(), addresses.rend(),
                                       [](const std::string& address) { return address.find(':') == std::string::npos; });
    // Reaching rend() means that no address without a colon was found.
    m_ipv6 = lastIpv4 == addresses.rend();
    m_address = CString(m_ipv6 ? addresses.back() : *lastIpv4);
    return true;
}

CString WebSocketUrl::ToText() const
{
    CString text = FormatString("%s://%s:%d", m_secure ? "wss" : "ws", m_host.GetString(), m_port);
    if (!m_path.IsEmpty())
        text += "/" + m_path;
    return text;
}
