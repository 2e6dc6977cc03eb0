/*
 * Reads and writes lines of text in one of three encodings on top of a byte file. Open settles the
 * read encoding from the first bytes and leaves the position at the start of the text, so it must
 * come before ReadString, which picks the matching line reader and converts the result. Writing
 * follows a separate encoding setting, and line ends are translated here because the base file is
 * opened in binary mode.
 */
#include "foundation/text/UniStdioFile.h"

#include "foundation/text/TextHelpers.h"

CUniStdioFile::~CUniStdioFile() = default;

BOOL CUniStdioFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    // The bytes below are read and written as they stand; text mode is applied here, per
    // character of the encoding.
    m_textMode = !(openFlags & typeBinary);
    m_readEncoding = Ansi;
    m_markWritten = false;
    if (!CStdioFile::Open(fileName, (openFlags & ~UINT(typeText)) | typeBinary, error))
        return FALSE;
    // A file opened for writing is not probed for a mark; its read encoding stays Ansi.
    if (openFlags & modeWrite)
        return TRUE;
    unsigned char mark[3] = {};
    const UINT n = Read(mark, 2);
    if (n == 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
        m_readEncoding = Utf16;
        return TRUE;
    }
    // The third byte is read only after EF BB, and a full match leaves the position just behind
    // the mark.
    if (n == 2 && mark[0] == 0xEF && mark[1] == 0xBB && Read(mark + 2, 1) == 1 && mark[2] == 0xBF) {
        m_readEncoding = Utf8;
        return TRUE;
    }
    // No mark was found, so the probed bytes belong to the text and must be read again.
    SeekToBegin();
    return TRUE;
}

bool CUniStdioFile::ReadLineAnsi(CString& text)
{
    text.Empty();
    std::string& line = text.str();
    char byte = 0;
    // Tells an empty line (true, empty text) from the end of the file (false).
    bool any = false;
    while (Read(&byte, 1) == 1) {
        any = true;
        if (byte == '\n') {
            if (m_textMode && !line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        line += byte;
    }
    return any;
}

bool CUniStdioFile::ReadLineUtf16(std::u16string& text)
{
    text.clear();
    unsigned char unit[2];
    bool any = false;
    while (Read(unit, 2) == 2) {
        any = true;
        // Low byte first: 0A 00 is the line feed, while 0A 01 is U+010A and stays in the line.
        const char16_t c = char16_t(unit[0] | (unit[1] << 8));
        if (c == u'\n') {
            if (m_textMode && !text.empty() && text.back() == u'\r')
                text.pop_back();
            return true;
        }
        text += c;
    }
    return any;
}

BOOL CUniStdioFile::ReadString(CString& text)
{
    if (m_readEncoding == Utf16) {
        std::u16string wide;
        const bool read = ReadLineUtf16(wide);
        text = WideToAnsi(wide);
        return read;
    }
    const bool read = ReadLineAnsi(text);
    // Converted once the line is complete, so no character of several bytes is cut; the byte 0A
    // does not occur inside one.
    if (m_readEncoding == Utf8)
        text = Utf8ToAnsi(text);
    return read;
}

void CUniStdioFile::WriteString(const char* text)
{
    const CString ansi(text);
    if (m_writeEncoding == Utf16) {
        WriteUtf16(AnsiToWide(ansi));
        return;
    }
    std::string bytes = (m_writeEncoding == Utf8 ? AnsiToUtf8(ansi) : ansi).str();
    if (m_textMode) {
        std::string translated;
        translated.reserve(bytes.size());
        for (const char c : bytes) {
            if (c == '\n')
                translated += '\r';
            translated += c;
        }
        bytes.swap(translated);
    }
    Write(bytes.data(), UINT(bytes.size()));
}

void CUniStdioFile::WriteUtf16(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2 + 2);
    if (!m_markWritten)
        bytes += "\xFF\xFE";
    const auto put = [&bytes](char16_t c) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    };
    for (const char16_t c : text) {
        if (m_textMode && c == u'\n')
            put(u'\r');
        put(c);
    }
    Write(bytes.data(), UINT(bytes.size()));
    // Set after Write has returned: if it throws, the mark is still due at the next call.
    m_markWritten = true;
}

bool CUniStdioFile::WriteWide(std::u16string_view text)
{
    try {
        WriteUtf16(text);
        return true;
    } catch (const CFileException&) {
        return false;
    }
}
