#pragma once
// CUniStdioFile: a line-oriented text file in the ANSI code page, UTF-8 or UTF-16LE. Reading
// recognises the encoding by its byte-order mark (FF FE: UTF-16LE, EF BB BF: UTF-8, anything
// else: ANSI from the first byte) and hands out every line in the ANSI code page. Writing
// uses the write encoding (UTF-16LE unless set), with the mark FF FE before the first
// UTF-16 text.
//
// In text mode (the default) CR LF reads as LF and LF is written as CR LF, in every encoding
// (for UTF-16 on whole characters, never on single bytes). Lines are read whole, whatever
// their length. One thread uses a file at a time; errors throw CFileException, as CStdioFile's.
#include <string>
#include <string_view>

#include "platform/files/CStdioFile.h"

class CUniStdioFile : public CStdioFile {
public:
    enum Encoding { Utf16 = 0, Ansi = 1, Utf8 = 2 };

    CUniStdioFile() = default;
    ~CUniStdioFile() override;

    BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr) override;
    // The next line by the read encoding, in the ANSI code page, without its line feed; false
    // at the end of the file (the text is then empty).
    BOOL ReadString(CString& text) override;
    using CStdioFile::ReadString;
    // Writes the text by the write encoding; line ends are the caller's.
    void WriteString(const char* text) override;

    // The line readers under ReadString: bytes as they stand, and UTF-16 characters.
    bool ReadLineAnsi(CString& text);
    bool ReadLineUtf16(std::u16string& text);
    // The UTF-16LE writer under WriteString: the mark before the first text, then the text.
    bool WriteWide(std::u16string_view text);

    int GetReadEncoding() const { return m_readEncoding; }
    int GetWriteEncoding() const { return m_writeEncoding; }
    void SetWriteEncoding(int encoding) { m_writeEncoding = encoding; }

private:
    void WriteUtf16(std::u16string_view text);  // throws CFileException

    int m_readEncoding = Ansi;
    bool m_markWritten = false;
    int m_writeEncoding = Utf16;
    bool m_textMode = true;
};
