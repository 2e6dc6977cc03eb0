#pragma once
// MFC's CStdioFile: a buffered CFile with line reading and writing. In text mode (the default;
// typeBinary switches it off) CR LF reads as LF, a lone CR stays, and every LF is written as
// CR LF. Errors throw CFileException, as CFile's.
// One thread uses a CStdioFile at a time.
#include <vector>

#include "platform/files/CFile.h"

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    // Opens or throws CFileException.
    CStdioFile(const char* fileName, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    void Abort() override;

    // The next line without its LF; false at the end of the file (the text is then empty).
    virtual BOOL ReadString(CString& text);
    // Up to maxLength - 1 bytes of the next line, LF included, NUL-terminated (as fgets);
    // nullptr at the end of the file.
    virtual char* ReadString(char* buffer, UINT maxLength);
    // The text as it stands; line ends are the caller's.
    virtual void WriteString(const char* text);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    void Flush() override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG length) override;

    bool IsTextMode() const { return m_text; }

private:
    int NextByte();  // -1 at the end of the file
    int PeekByte();
    bool FillReadBuffer();
    void DropReadBuffer();
    void FlushWriteBuffer();

    bool m_text { true };
    std::vector<char> m_read;
    size_t m_readPos { 0 };
    std::vector<char> m_write;
};
