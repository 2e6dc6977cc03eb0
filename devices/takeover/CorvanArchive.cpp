/*
 * Loads a whole file into memory and decodes integers and strings from those bytes. Every read
 * goes through Take, which checks the bounds and moves the position, so the order of calls has to
 * match the order of the stored fields. Running out of bytes is reported by exception, while
 * ReadCorvanFile reports its outcome as a result code.
 */
#include "devices/takeover/CorvanArchive.h"

#include <cstring>

#include "foundation/system/Folders.h"
#include "platform/files/CFile.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"

namespace Corvan {
namespace {

constexpr DWORD kOpenRetryMs = 500;
constexpr ULONGLONG kOpenWaitMs = 5000;

} // namespace

const char* CorvanArchive::Take(size_t count)
{
    // Compared with the bytes left rather than by adding to the position, so a huge count cannot
    // wrap around. On a throw the position has not moved.
    if (count > GetRemaining())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    const char* data = m_bytes.data() + m_position;
    m_position += count;
    return data;
}

uint8_t CorvanArchive::ReadUInt8() { return static_cast<uint8_t>(*Take(1)); }

uint16_t CorvanArchive::ReadUInt16()
{
    const auto* p = reinterpret_cast<const unsigned char*>(Take(2));
    // Assembled from unsigned bytes, so neither the machine's byte order nor the sign of char
    // matters: 2C 01 gives 0x012C, 300.
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t CorvanArchive::ReadUInt32()
{
    const auto* p = reinterpret_cast<const unsigned char*>(Take(4));
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t CorvanArchive::ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }

size_t CorvanArchive::ReadLongLength(uint16_t word)
{
    if (word < 0xFFFF)
        return word;
    return ReadUInt32();
}

CString CorvanArchive::ReadString()
{
    // The prefix grows with the length: 05 means 5 characters, FF 2C 01 means 300. FF FE FF 03
    // announces 3 UTF-16 characters, that is 6 bytes.
    size_t length = ReadUInt8();
    bool wide = false;
    if (length == 0xFF) {
        const uint16_t word = ReadUInt16();
        if (word == 0xFFFE) {
            wide = true;
            length = ReadUInt8();
            if (length == 0xFF)
                length = ReadLongLength(ReadUInt16());
        } else {
            length = ReadLongLength(word);
        }
    }
    if (!wide)
        return CString(std::string_view(Take(length), length));
    // Dividing the remainder keeps length * 2 from overflowing, and checking first avoids
    // allocating text for a damaged length of up to 4 billion.
    if (length > GetRemaining() / 2)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    const auto* p = reinterpret_cast<const unsigned char*>(Take(length * 2));
    std::u16string text(length, u'\0');
    for (size_t i = 0; i < length; ++i)
        text[i] = char16_t(p[2 * i] | p[2 * i + 1] << 8);
    return CString(platform::Utf16ToAnsi(text));
}

CorvanFileResult ReadCorvanFile(const CString& path, std::string& bytes)
{
    bytes.clear();
    if (!FileExists(path))
        return CorvanFileResult::Missing;
    CFile file;
    const ULONGLONG start = GetTickCount64();
    while (!file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary)) {
        // Tested after a failed attempt, so the file is tried at least once and once more when the
        // wait is over.
        if (GetTickCount64() - start >= kOpenWaitMs)
            return CorvanFileResult::NotOpened;
        Sleep(kOpenRetryMs);
    }
    try {
        char chunk[65536];
        while (const UINT n = file.Read(chunk, sizeof chunk)) {
            // The limit is checked before appending, so bytes never grows past 16 MiB; on this and
            // on a read error the partial content is dropped.
            if (bytes.size() + n > kMaxCorvanFileSize) {
                bytes.clear();
                return CorvanFileResult::ReadFailed;
            }
            bytes.append(chunk, n);
        }
    } catch (const CException&) {
        bytes.clear();
        return CorvanFileResult::ReadFailed;
    }
    return CorvanFileResult::Read;
}

} // namespace Corvan
