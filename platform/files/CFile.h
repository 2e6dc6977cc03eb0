#pragma once
// MFC's CFile over a POSIX file descriptor: binary, unbuffered. Errors of Read, Write, Seek,
// SetLength, LockRange and the static operations throw CFileException; Open reports them
// through its result and the optional exception object.
//
// File names are ANSI text with "\" or "/" as separator (see NativePath.h). The share flags
// are accepted and not enforced: processes that share a file coordinate through LockRange.
// One thread uses a CFile at a time.
#include "platform/CString.h"
#include "platform/files/CTime.h"
#include "platform/Exceptions.h"
#include "platform/WinTypes.h"

struct CFileStatus {
    CTime m_ctime;  // creation time where the file system knows it, else the last write
    CTime m_mtime;  // last write
    CTime m_atime;  // last access
    ULONGLONG m_size { 0 };
    BYTE m_attribute { 0 };  // CFile::Attribute bits
    char m_szFullName[_MAX_PATH] {};
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const char* fileName, UINT openFlags);
    // Takes over an open descriptor, closed with the object.
    explicit CFile(int hFile) : m_hFile(hFile) {}
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();
    bool IsOpen() const { return m_hFile != hFileNull; }

    // Returns the bytes read, 0 at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual void Flush();
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG length);

    // A byte-range lock shared by every process that opens the file (it stays with this open
    // file, not with the thread). Fails at once when another holder has an overlapping range.
    virtual void LockRange(ULONGLONG position, ULONGLONG count);
    virtual void UnlockRange(ULONGLONG position, ULONGLONG count);

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    // The file name without its extension.
    CString GetFileTitle() const;
    BOOL GetStatus(CFileStatus& status) const;

    // False when the path does not exist.
    static BOOL GetStatus(const char* fileName, CFileStatus& status);
    // Sets the last-write and last-access times (a zero time leaves that one as it is) and the
    // read-only attribute. The creation time cannot be set here and is ignored. Throws.
    static void SetStatus(const char* fileName, const CFileStatus& status);
    // Throws; as on Windows, an existing target is not replaced.
    static void Rename(const char* oldName, const char* newName);
    static void Remove(const char* fileName);

    int m_hFile { hFileNull };

protected:
    [[noreturn]] void ThrowLastError() const;

    CString m_strFileName;
};
