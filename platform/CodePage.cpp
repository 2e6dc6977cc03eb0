/*
 * Converts text between the two ANSI code pages, UTF-8 and UTF-16, one code point at a time: a
 * decoder reads a code point and advances the position, then an encoder or table lookup appends
 * the result. Towards ANSI, values below 0x80 pass through unchanged and the rest are searched in
 * a sorted reverse table. The conversions do not read the process-wide code page themselves; it
 * reaches them as a default argument.
 */
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace platform {
namespace {
#include "platform/CodePageTables.inc"

std::atomic<int> g_codePage { kCodePageWestern };

struct Tables {
    const char16_t* toUnicode;
    const unsigned char* upper;
    const unsigned char* lower;
};

// Any value other than 1250 selects the Western tables, the same fallback as in SetAnsiCodePage.
const Tables& TablesFor(int codePage)
{
    static const Tables western { kCp1252ToUnicode, kCp1252Upper, kCp1252Lower };
    static const Tables central { kCp1250ToUnicode, kCp1250Upper, kCp1250Lower };
    return codePage == kCodePageCentralEurope ? central : western;
}

// Reverse map of the upper half (0x80-0xFF), sorted by code point.
using Reverse = std::array<std::pair<char16_t, unsigned char>, 128>;
Reverse MakeReverse(const char16_t* toUnicode)
{
    // The code point is the first member of each pair, so the default pair order is the one the
    // binary search in UnicodeToAnsiByte needs.
    Reverse r;
    for (int i = 0; i < 128; ++i)
        r[i] = { toUnicode[128 + i], static_cast<unsigned char>(128 + i) };
    std::sort(r.begin(), r.end());
    return r;
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at pos; invalid or overlong input yields U+FFFD and consumes one byte.
char32_t DecodeUtf8(std::string_view s, size_t& pos)
{
    // Callers must pass pos < s.size(); the loops below test this before each call.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    // The top bits of the lead byte give the length and its low bits start the value. For E2 82
    // AC, len is 3 and cp grows from 0x2 to 0x82 to 0x20AC.
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
    else { ++pos; return kReplacement; }
    // A sequence cut off by the end of the text costs one byte per call, so its remaining bytes
    // are decoded separately.
    if (pos + len > s.size()) { ++pos; return kReplacement; }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        // Skipping just the lead byte keeps a good character behind a broken one: C3 41 gives
        // U+FFFD and then 'A'.
        if ((b & 0xC0) != 0x80) { ++pos; return kReplacement; }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The smallest value that needs each length, indexed by len. C0 80 decodes to 0, which is
    // below 0x80, so it is refused as overlong; surrogate values are refused because UTF-8 has no
    // form for them.
    static constexpr char32_t kMin[5] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return kReplacement; }
    pos += len;
    return cp;
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // U+1F600 leaves 0xF600 here: the upper ten bits give D83D and the lower ten give DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Decodes one UTF-16 unit or surrogate pair; a lone surrogate yields U+FFFD.
char32_t DecodeUtf16(std::u16string_view s, size_t& pos)
{
    const char16_t u = s[pos++];
    if (u < 0xD800 || u > 0xDFFF)
        return u;
    // pos is already past the first unit. The second is consumed only if it is a low surrogate, so
    // the unit after a lone high surrogate is still decoded by itself.
    if (u <= 0xDBFF && pos < s.size() && s[pos] >= 0xDC00 && s[pos] <= 0xDFFF)
        return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (s[pos++] - 0xDC00);
    return kReplacement;
}

} // namespace

// The range of cp picks the length, and six bits go into each trailing byte: U+20AC becomes E2 82
// AC. The value is not checked here; the decoders above deliver no surrogates and nothing beyond
// U+10FFFF.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void SetAnsiCodePage(int codePage)
{
    g_codePage = codePage == kCodePageCentralEurope ? kCodePageCentralEurope : kCodePageWestern;
}

int GetAnsiCodePage() { return g_codePage; }

char16_t AnsiByteToUnicode(unsigned char byte, int codePage) { return TablesFor(codePage).toUnicode[byte]; }

unsigned char UnicodeToAnsiByte(char32_t cp, int codePage)
{
    if (cp < 0x80)
        return static_cast<unsigned char>(cp);
    // Built once, on the first call that gets past the ASCII test; the language makes this
    // initialization thread-safe.
    static const Reverse western = MakeReverse(kCp1252ToUnicode);
    static const Reverse central = MakeReverse(kCp1250ToUnicode);
    const Reverse& r = codePage == kCodePageCentralEurope ? central : western;
    // This must come before the cast to char16_t below: U+120AC would be cut to 0x20AC and match
    // the euro sign.
    if (cp > 0xFFFF)
        return '?';
    // The bytes in the table start at 128, so a key with byte 0 sorts before any entry of the same
    // code point and the search lands on the first one.
    auto it = std::lower_bound(r.begin(), r.end(), std::pair<char16_t, unsigned char>(char16_t(cp), 0));
    return it != r.end() && it->first == cp ? it->second : '?';
}

std::string AnsiToUtf8(std::string_view ansi, int codePage)
{
    const auto* table = TablesFor(codePage).toUnicode;
    std::string out;
    // A guess for mostly ASCII text; the string grows when more characters need two or three
    // bytes.
    out.reserve(ansi.size() + ansi.size() / 8);
    for (char c : ansi)
        AppendUtf8(out, table[static_cast<unsigned char>(c)]);
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8, int codePage)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();)
        out += static_cast<char>(UnicodeToAnsiByte(DecodeUtf8(utf8, pos), codePage));
    return out;
}

std::u16string AnsiToUtf16(std::string_view ansi, int codePage)
{
    const auto* table = TablesFor(codePage).toUnicode;
    std::u16string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        out += table[static_cast<unsigned char>(c)];
    return out;
}

std::string Utf16ToAnsi(std::u16string_view utf16, int codePage)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t pos = 0; pos < utf16.size();)
        out += static_cast<char>(UnicodeToAnsiByte(DecodeUtf16(utf16, pos), codePage));
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input: a sequence never yields more UTF-16 units than it has bytes, and a bad
    // byte yields one.
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();)
        AppendUtf16(out, DecodeUtf8(utf8, pos));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t pos = 0; pos < utf16.size();)
        AppendUtf8(out, DecodeUtf16(utf16, pos));
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t start = pos;
        if (DecodeUtf8(bytes, pos) == kReplacement) {
            // A literal U+FFFD (EF BF BD) is valid; a replacement for bad input consumed one byte.
            if (pos - start != 3)
                return false;
        }
    }
    return true;
}

unsigned char AnsiToUpper(unsigned char byte, int codePage) { return TablesFor(codePage).upper[byte]; }
unsigned char AnsiToLower(unsigned char byte, int codePage) { return TablesFor(codePage).lower[byte]; }

// Orders by the value of the lowercase byte, not by the alphabet of a language. When one text is a
// prefix of the other, the shorter comes first: "A" against "ab" gives -1.
int CompareNoCaseAnsi(std::string_view a, std::string_view b, int codePage)
{
    const auto* lower = TablesFor(codePage).lower;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // char may be signed, so without the cast bytes from 0x80 up could index before the table.
        const int ca = lower[static_cast<unsigned char>(a[i])];
        const int cb = lower[static_cast<unsigned char>(b[i])];
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace platform
