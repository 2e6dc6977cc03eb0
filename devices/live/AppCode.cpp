/*
 * Recognises app codes by their prefix and gets the app user id out by stripping prefixes,
 * decoding Base64 and splitting at dots. Any step that fails gives the empty text.
 */
#include "devices/live/AppCode.h"

#include <cstring>

#include "foundation/bytes/ByteArray.h"
#include "foundation/text/ParseHelpers.h"

namespace {

constexpr const char* kPrefix = "QR";
constexpr int kPrefixLength = 2;

bool IsPrefixAt(const CString& text, int position)
{
    return text.Mid(position, kPrefixLength).CompareNoCase(kPrefix) == 0;
}

} // namespace

bool IsAppCode(const CString& id) { return IsPrefixAt(id, 0); }

CString ParseAppCode(const CString& code)
{
    int start = kPrefixLength;
    // "QRQRMS4yLjM=" moves start from 2 to 4; the rest decodes to "1.2.3", which gives "2".
    while (start + kPrefixLength <= code.GetLength() && IsPrefixAt(code, start))
        start += kPrefixLength;
    if (start >= code.GetLength())
        return CString();
    ByteArray bytes;
    if (!bytes.FromBase64Url(code.Mid(start)))
        return CString();
    std::string text(bytes.Vector().begin(), bytes.Vector().end());
    text.resize(std::strlen(text.c_str()));  // as a text, the bytes end at a zero byte
    const std::vector<CString> parts = SplitAt(CString(std::move(text)), ".");
    return parts.size() >= 3 ? parts[1] : CString();
}
