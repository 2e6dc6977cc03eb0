/*
 * Decides whether a link text may be opened and builds its address in a local copy, so the
 * caller's output is written only on success. WebLinkAddress completes the word, requires http or
 * https, refuses blanks and control characters, and has NamesAHost check the authority.
 * WebHostAddress supplies a missing scheme and then takes the same path.
 */
#include "ui/text/WebLinkAddress.h"

#include <string_view>

#include "foundation/text/ParseHelpers.h"
#include "foundation/text/TextHelpers.h"

namespace {

bool HasBlankOrControl(std::string_view text)
{
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return true;
    }
    return false;
}

// The authority (between "//" and the first "/", "?" or "#") names a host: whatever user
// information stands before the last "@", and a port of digits after the host.
bool NamesAHost(std::string_view authority)
{
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        // A bracketed host contains colons itself, so its port is looked for after the bracket:
        // "[::1]:80" splits into "[::1]" and ":80", while "[]" has close at 1 and is refused.
        if (close == std::string_view::npos || close == 1) return false;
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
        if (!port.empty() && port.front() != ':') return false;
    } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon);
    }
    if (host.empty()) return false;
    // Drops the colon; a port left empty, as in "host:", passes the digit check.
    if (!port.empty()) port.remove_prefix(1);
    for (const char c : port)
        if (!IsDigit(c)) return false;
    return true;
}

} // namespace

bool WebLinkAddress(const CString& word, CString& address)
{
    std::string text = word.str();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (StartsWithNoCase(text, "www.")) text.insert(0, "http://");
    std::string_view rest = text;
    if (StartsWithNoCase(rest, "http://")) rest.remove_prefix(7);
    else if (StartsWithNoCase(rest, "https://")) rest.remove_prefix(8);
    else return false;
    if (HasBlankOrControl(text)) return false;
    if (!NamesAHost(rest.substr(0, rest.find_first_of("/?#")))) return false;
    address = CString(text.c_str(), static_cast<int>(text.size()));
    return true;
}

bool WebHostAddress(const CString& host, CString& address)
{
    if (host.IsEmpty()) return false;
    const bool hasScheme = host.str().find("://") != std::string::npos;
    return WebLinkAddress(hasScheme ? host : CString("https://") + host, address);
}
