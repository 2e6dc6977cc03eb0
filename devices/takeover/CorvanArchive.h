#pragma once
// Reader of the sibling product's files, which are MFC archives written on Windows:
// little-endian integers (int32 and uint32 4 bytes, uint16 2, uint8 1) and MFC's archive
// strings: a length prefix, then that many 8-bit characters, no terminator. The prefix is one
// byte below 0xFF; else 0xFF and a uint16 below 0xFFFF; else 0xFF, 0xFFFF and a uint32. The
// uint16 0xFFFE after the first 0xFF marks a UTF-16 string: a second prefix of the same kind
// follows and counts 2-byte characters, which are read into the ANSI code page.
//
// The reader works on the file's bytes in memory and never reads past them: any read beyond
// the end, and any string longer than the bytes left, throws CArchiveException (endOfFile),
// which the loads turn into a failed read. One thread uses a reader at a time.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace Corvan {

class CorvanArchive {
public:
    // The bytes must outlive the reader.
    explicit CorvanArchive(std::string_view bytes) : m_bytes(bytes) {}
    explicit CorvanArchive(std::string&&) = delete;

    int32_t ReadInt32();
    uint32_t ReadUInt32();
    uint16_t ReadUInt16();
    uint8_t ReadUInt8();
    CString ReadString();

    size_t GetPosition() const { return m_position; }
    size_t GetRemaining() const { return m_bytes.size() - m_position; }

    CorvanArchive& operator>>(int& value) { value = ReadInt32(); return *this; }
    CorvanArchive& operator>>(DWORD& value) { value = ReadUInt32(); return *this; }
    CorvanArchive& operator>>(WORD& value) { value = ReadUInt16(); return *this; }
    CorvanArchive& operator>>(BYTE& value) { value = ReadUInt8(); return *this; }
    CorvanArchive& operator>>(CString& value) { value = ReadString(); return *this; }

private:
    const char* Take(size_t count);
    // The length after a prefix's first byte of 0xFF (uint16, or 0xFFFF and uint32).
    size_t ReadLongLength(uint16_t word);

    std::string_view m_bytes;
    size_t m_position { 0 };
};

// How reading one of the sibling's files went.
enum class CorvanFileResult {
    Read,
    Missing,     // the file does not exist
    NotOpened,   // it exists, but could not be opened within the wait
    ReadFailed,  // an error while reading it, or larger than any such file can be
};

// The whole file into bytes. A file that exists but cannot be opened is tried again every
// 500 ms for up to 5000 ms (the monotonic clock of platform/Clock.h).
CorvanFileResult ReadCorvanFile(const CString& path, std::string& bytes);

// Files larger than this are not the sibling's and are not read.
constexpr size_t kMaxCorvanFileSize = 16u << 20;

} // namespace Corvan
