/*
 * Turns a text into its scrambled form and back. ScrambleText shifts each byte by a running
 * amount, writes it as hexadecimal and substitutes each character by position; UnscrambleText
 * undoes these steps in reverse order. Both take the next shift from the plain byte through
 * NextShift, so a change there has to suit both directions.
 */
#include "foundation/bytes/Scrambler.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>
#include <string_view>

#include "foundation/text/ParseHelpers.h"

namespace {

// Changing this alphabet makes every stored account unreadable.
constexpr std::string_view kAlphabet = "0M2SYU1IG4EOPR835FCZLNBDT79WHAK6XJQV";
static_assert(kAlphabet.size() == 36);

int RandomStartingShift()
{
    static std::mutex lock;
    static std::minstd_rand random(static_cast<unsigned>(std::time(nullptr)));
    // The generator is shared by all threads and changes with each draw, hence the lock.
    const std::lock_guard guard(lock);
    return int(random() % 49);
}

// After each byte: below 6 the shift grows; from 6 on it shrinks after A, E, a and e and grows
// after everything else.
int NextShift(int shift, unsigned char byte)
{
    if (shift < 6)
        return shift + 1;
    return byte == 'A' || byte == 'E' || byte == 'a' || byte == 'e' ? shift - 1 : shift + 1;
}

// Non-hex characters count as 0.
int HexValue(char c)
{
    return std::max(HexDigitValue(c), 0);
}

} // namespace

CString ScrambleText(const CString& text, int seed)
{
    static const char hex[] = "0123456789abcdef";
    int shift = seed >= 1 && seed <= 99 ? seed : RandomStartingShift();
    std::string out = FormatString("%02d", shift).str();
    for (const char* p = text.GetString(); *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        int v = byte + shift;
        // Wraps into 1 to 255, so no zero byte arises: 250 with shift 10 is 260 and becomes 5.
        if (v >= 256)
            v = (v - 256) % 255 + 1;
        out += hex[v >> 4];
        out += hex[v & 15];
        shift = NextShift(shift, byte);
    }
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = kAlphabet[(size_t(HexValue(out[i])) + i) % kAlphabet.size()];
    return CString(std::move(out));
}

CString UnscrambleText(const CString& text)
{
    std::string digits = text.str();
    for (size_t i = 0; i < digits.size(); ++i) {
        const size_t a = kAlphabet.find(digits[i]);
        if (a == std::string_view::npos)
            continue;
        // Adding 36 first keeps the unsigned subtraction from going below zero.
        const int e = int((a + kAlphabet.size() - i % kAlphabet.size()) % kAlphabet.size());
        if (e < 16)
            digits[i] = "0123456789abcdef"[e];
    }
    // An odd length gets a "0" so that the last digit still forms a pair.
    if (digits.size() % 2)
        digits += '0';
    if (digits.size() < 2)
        return CString();
    int shift = ReadLeadingInt(digits.substr(0, 2).c_str());
    std::string out;
    out.reserve(digits.size() / 2 - 1);
    for (size_t i = 2; i + 1 < digits.size(); i += 2) {
        const int v = HexValue(digits[i]) * 16 + HexValue(digits[i + 1]);
        const int d = v - shift;
        // Undoes the wrap: 5 with shift 10 gives -5, and 255 - 5 = 250.
        const auto byte = static_cast<unsigned char>(d > 0 ? d : 255 - (-d) % 255);
        out += char(byte);
        shift = NextShift(shift, byte);
    }
    return CString(std::move(out));
}
