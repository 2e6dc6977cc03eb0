/*
 * Adds a read and a write buffer over CFile and translates line ends between them and the caller.
 * At most one buffer holds data: filling the read buffer first flushes pending writes, and Write
 * first drops unread input and moves the descriptor back. The reader's position therefore differs
 * from the descriptor's, and Seek and GetPosition correct for that. Reads pass through NextByte,
 * where CR LF becomes LF; m_write holds bytes already translated.
 */
#include "platform/files/CStdioFile.h"

#include <cstring>

namespace {

// Both the size of one read and the level at which pending writes are flushed.
constexpr size_t kBufferSize = 64 * 1024;

} // namespace

CStdioFile::CStdioFile(const char* fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

// Must run here: CFile's destructor would close the descriptor without writing m_write.
CStdioFile::~CStdioFile() { Abort(); }

BOOL CStdioFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    // Pending bytes of the previous file go out before its descriptor is replaced.
    Abort();
    m_text = !(openFlags & typeBinary);
    return CFile::Open(fileName, openFlags & ~UINT(typeText | typeBinary), error);
}

void CStdioFile::Close()
{
    if (!IsOpen())
        return;
    try {
        // A failed flush still closes the file, and the caller gets the exception.
        FlushWriteBuffer();
    } catch (...) {
        CFile::Abort();
        m_read.clear();
        m_readPos = 0;
        throw;
    }
    m_read.clear();
    m_readPos = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    if (IsOpen()) {
        try {
            FlushWriteBuffer();
        } catch (const CFileException&) {
            // Abort reports nothing; the bytes that could not be written are lost.
        }
    }
    m_write.clear();
    m_read.clear();
    m_readPos = 0;
    CFile::Abort();
}

bool CStdioFile::FillReadBuffer()
{
    FlushWriteBuffer();
    m_read.resize(kBufferSize);
    const UINT n = CFile::Read(m_read.data(), UINT(m_read.size()));
    // Shrinks to the bytes received. At the end of the file the buffer is empty, so the next call
    // reads again and sees data appended since.
    m_read.resize(n);
    m_readPos = 0;
    return n > 0;
}

void CStdioFile::DropReadBuffer()
{
    // The descriptor stands ahead of the reader by the bytes not yet handed out.
    const size_t unread = m_read.size() - m_readPos;
    m_read.clear();
    m_readPos = 0;
    if (unread > 0)
        CFile::Seek(-LONGLONG(unread), current);
}

void CStdioFile::FlushWriteBuffer()
{
    if (m_write.empty())
        return;
    std::vector<char> pending;
    // Emptied before writing, so that bytes whose write failed are not sent again by a later Close
    // or Abort.
    pending.swap(m_write);
    CFile::Write(pending.data(), UINT(pending.size()));
}

int CStdioFile::PeekByte()
{
    if (m_readPos >= m_read.size() && !FillReadBuffer())
        return -1;
    // The unsigned cast keeps byte 0xFF at 255, apart from the -1 for the end.
    return static_cast<unsigned char>(m_read[m_readPos]);
}

int CStdioFile::NextByte()
{
    const int byte = PeekByte();
    if (byte < 0)
        return -1;
    ++m_readPos;
    // PeekByte may refill the buffer here, so a CR LF split across two fills is still joined. A CR
    // at the very end of the file is returned as it is.
    if (m_text && byte == '\r' && PeekByte() == '\n') {
        ++m_readPos;
        return '\n';
    }
    return byte;
}

BOOL CStdioFile::ReadString(CString& text)
{
    text.Empty();
    std::string& line = text.str();
    int byte = NextByte();
    // Only an end before the first byte gives FALSE. In text mode "a\r\n\r\nb" yields "a", "", "b"
    // and then FALSE.
    if (byte < 0)
        return FALSE;
    for (; byte >= 0 && byte != '\n'; byte = NextByte())
        line.push_back(char(byte));
    return TRUE;
}

char* CStdioFile::ReadString(char* buffer, UINT maxLength)
{
    if (!buffer || maxLength == 0)
        return nullptr;
    UINT n = 0;
    // Leaves room for the NUL: with maxLength 5, "abcdef\n" comes back as "abcd" and then "ef\n".
    while (n + 1 < maxLength) {
        const int byte = NextByte();
        if (byte < 0)
            break;
        buffer[n++] = char(byte);
        if (byte == '\n')
            break;
    }
    buffer[n] = '\0';
    // With maxLength 1 nothing is read and the empty string is returned, even at the end of the
    // file.
    return n > 0 || maxLength == 1 ? buffer : nullptr;
}

void CStdioFile::WriteString(const char* text)
{
    if (text)
        Write(text, UINT(std::strlen(text)));
}

// count applies to translated bytes, so in text mode the file position can advance further than
// the result.
UINT CStdioFile::Read(void* buffer, UINT count)
{
    char* out = static_cast<char*>(buffer);
    UINT n = 0;
    while (n < count) {
        const int byte = NextByte();
        if (byte < 0)
            break;
        out[n++] = char(byte);
    }
    return n;
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (!m_read.empty())
        DropReadBuffer();
    const char* bytes = static_cast<const char*>(buffer);
    for (UINT i = 0; i < count; ++i) {
        // A CR is added even if the caller already wrote one: "\r\n" is stored as CR CR LF.
        if (m_text && bytes[i] == '\n')
            m_write.push_back('\r');
        m_write.push_back(bytes[i]);
    }
    // Checked after the whole text is stored, so one large call can grow the buffer past the
    // limit.
    if (m_write.size() >= kBufferSize)
        FlushWriteBuffer();
}

// Hands the bytes to the system without waiting for the device, unlike CFile::Flush.
void CStdioFile::Flush()
{
    FlushWriteBuffer();
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    FlushWriteBuffer();
    // Makes the offset relative to the reader: with 65536 bytes read and 10 handed out, Seek(5,
    // current) becomes -65521 and lands at 15.
    if (from == current)
        offset -= LONGLONG(m_read.size() - m_readPos);
    m_read.clear();
    m_readPos = 0;
    return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const
{
    // Pending writes count as written, added CRs included, and unread input counts as not yet
    // read.
    return CFile::GetPosition() + m_write.size() - (m_read.size() - m_readPos);
}

ULONGLONG CStdioFile::GetLength() const
{
    const ULONGLONG written = CFile::GetLength();
    // Pending bytes can extend the file: length 100, descriptor at 90 and 30 pending give 120.
    const ULONGLONG end = CFile::GetPosition() + m_write.size();
    return end > written ? end : written;
}

void CStdioFile::SetLength(ULONGLONG length)
{
    // Written first, since a later flush could make the file longer again.
    FlushWriteBuffer();
    CFile::SetLength(length);
}
