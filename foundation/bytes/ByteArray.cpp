/*
 * Converts a byte buffer to and from Base64, hexadecimal digits, strings and files. Encoding and
 * decoding share one alphabet, the decoder through a lookup table built from it at compile time.
 * Decoding, SetFromString and ReadFromFile replace the content, while AppendReversed adds to it.
 * The Base64 functions report lack of memory through their result; ReadFromFile lets file
 * exceptions pass to the caller.
 */
#include "foundation/bytes/ByteArray.h"

#include <array>
#include <new>
#include <string>

#include "platform/files/AtomicFile.h"
#include "platform/files/NativePath.h"

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned kChunk = 60000;

// The value of every byte in the Base64 alphabet, both forms ("-" and "_" read as "+" and
// "/"); -1 for every byte outside it.
constexpr std::array<signed char, 256> MakeBase64Values()
{
    std::array<signed char, 256> values {};
    for (auto& v : values)
        v = -1;
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<signed char>(i);
    values['-'] = 62;
    values['_'] = 63;
    return values;
}
constexpr std::array<signed char, 256> kBase64Values = MakeBase64Values();

} // namespace

CString ByteArray::EncodeBase64() const
{
    try {
        std::string text;
        // Four characters for every started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 =
        // 8.
        text.reserve((size_t(GetCount()) + 2) / 3 * 4);
        const unsigned char* b = GetData();
        const size_t n = size_t(GetCount());
        size_t i = 0;
        for (; i + 3 <= n; i += 3) {
            // Three bytes form a 24-bit number that is cut into four 6-bit indexes: 4D 61 6E
            // becomes "TWFu".
            const uint32_t v = (uint32_t(b[i]) << 16) | (uint32_t(b[i + 1]) << 8) | b[i + 2];
            text += kBase64Alphabet[v >> 18];
            text += kBase64Alphabet[(v >> 12) & 63];
            text += kBase64Alphabet[(v >> 6) & 63];
            text += kBase64Alphabet[v & 63];
        }
        // One or two bytes are left over. Missing bytes count as zero bits and "=" fills the
        // group: the single byte 4D gives "TQ==".
        if (i < n) {
            const uint32_t v = (uint32_t(b[i]) << 16) | (i + 1 < n ? uint32_t(b[i + 1]) << 8 : 0);
            text += kBase64Alphabet[v >> 18];
            text += kBase64Alphabet[(v >> 12) & 63];
            text += i + 1 < n ? kBase64Alphabet[(v >> 6) & 63] : '=';
            text += '=';
        }
        return CString(std::move(text));
    } catch (const std::bad_alloc&) {
        return CString();
    }
}

bool ByteArray::FromBase64Url(const CString& text)
{
    RemoveAll();
    try {
        std::vector<unsigned char>& out = Vector();
        // An upper bound for the result: 7 characters give at most 3 + 2 = 5 bytes.
        out.reserve(size_t(text.GetLength()) / 4 * 3 + 2);
        uint32_t group = 0;
        int filled = 0;
        for (const char c : text.str()) {
            if (c == '\0')
                break;
            // The padding character has no value in the table either, so it is skipped like a line
            // break; the count of collected characters alone tells how the text ends.
            const int value = kBase64Values[static_cast<unsigned char>(c)];
            if (value < 0)
                continue;
            group = (group << 6) | uint32_t(value);
            if (++filled == 4) {
                out.push_back(static_cast<unsigned char>(group >> 16));
                out.push_back(static_cast<unsigned char>(group >> 8));
                out.push_back(static_cast<unsigned char>(group));
                group = 0;
                filled = 0;
            }
        }
        // A final group of 2 or 3 characters carries 1 or 2 bytes; its spare low bits drop.
        if (filled >= 2) {
            // Moves the collected bits to where a full group would have them. "TQ" holds 4D0, and
            // shifting by 12 gives 4D0000, whose top byte is 4D. A single leftover character has
            // only 6 bits and yields nothing.
            group <<= 6 * (4 - filled);
            out.push_back(static_cast<unsigned char>(group >> 16));
            if (filled == 3)
                out.push_back(static_cast<unsigned char>(group >> 8));
        }
        return true;
    } catch (const std::bad_alloc&) {
        RemoveAll();
        return false;
    }
}

CString ByteArray::ToHex() const
{
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size_t(GetCount()) * 2);
    for (const unsigned char b : *this) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return CString(std::move(text));
}

// The bytes 1, 2, 3 are appended as 3, 2, 1. The source must not lie in this array, because the
// insertion can move the buffer.
void ByteArray::AppendReversed(const void* bytes, int count)
{
    if (!bytes || count <= 0)
        return;
    const auto* b = static_cast<const unsigned char*>(bytes);
    Vector().insert(Vector().end(), std::reverse_iterator(b + count), std::reverse_iterator(b));
}

void ByteArray::SetFromString(const CString& text) { Vector().assign(text.str().begin(), text.str().end()); }

CString ByteArray::ToString() const { return CString(std::string(begin(), end())); }

bool ByteArray::ReadFromFile(CFile& file)
{
    file.SeekToBegin();
    RemoveAll();
    std::vector<unsigned char>& bytes = Vector();
    for (;;) {
        // The position is kept as an index because the resize may move the buffer.
        const size_t at = bytes.size();
        bytes.resize(at + kChunk);
        const UINT n = file.Read(bytes.data() + at, kChunk);
        bytes.resize(at + n);
        // A short read marks the end. A file of 130000 bytes takes reads of 60000, 60000 and
        // 10000; one of exactly 60000 needs a second read that returns 0.
        if (n < kChunk)
            return true;
    }
}

bool ByteArray::WriteToFile(CFile& file) const
{
    try {
        if (!IsEmpty())
            file.Write(GetData(), UINT(GetCount()));
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

bool ByteArray::SaveToFile(const char* path) const
{
    // The view only borrows the buffer, so nothing is copied here.
    const std::string_view bytes(reinterpret_cast<const char*>(GetData()), size_t(GetCount()));
    return platform::WriteFileAtomically(platform::ToNativePath(path), bytes);
}
