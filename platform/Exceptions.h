/*
 * Declares a small hierarchy in which each error carries its cause and file name as public data
 * and turns them into text on demand. Catching CException handles them all, because the message
 * functions dispatch to the class that was thrown. Code that throws normally goes through the
 * AfxThrow functions or CFileException::ThrowOsError.
 */
#pragma once
// MFC's exception classes. They are thrown by value and caught by reference
// (catch (const CFileException& e)); all derive from CException and std::exception.
#include <exception>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "CException"; }
    // The error text for a user; false when there is none. help, when given, becomes 0.
    virtual BOOL GetErrorMessage(char* text, UINT maxLength, UINT* help = nullptr) const;
    // Wraps the virtual overload above. A derived class that overrides that one hides this one,
    // which is why such classes repeat it with a using declaration.
    CString GetErrorMessage() const;
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "out of memory"; }
    using CException::GetErrorMessage;
    BOOL GetErrorMessage(char* text, UINT maxLength, UINT* help = nullptr) const override;
};

// Has no user text: GetErrorMessage keeps the base behavior and returns FALSE.
class CInvalidArgException : public CException {
public:
    const char* what() const noexcept override { return "invalid argument"; }
};

class CFileException : public CException {
public:
    // The values index the message table in FileCauseText, so a new cause goes at the end together
    // with its text.
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException() = default;
    // The cause is taken as given and not derived from osError; ThrowOsError does that mapping.
    explicit CFileException(int cause, LONG osError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }

    const char* what() const noexcept override { return "file error"; }
    using CException::GetErrorMessage;
    BOOL GetErrorMessage(char* text, UINT maxLength, UINT* help = nullptr) const override;

    // The cause for an errno value.
    static int OsErrorToException(LONG osError);
    // Derives the cause from osError and keeps both. Being noreturn, it can end a function that
    // returns a value without a return after it.
    [[noreturn]] static void ThrowOsError(LONG osError, const char* fileName = nullptr);

    // An int rather than Cause, so it can hold values outside the enum; these are reported as
    // unspecified.
    int m_cause { none };
    LONG m_lOsError { -1 };  // errno, -1 when none
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    // Scoped to this class, so the same name can have another number in CFileException. The order
    // must match the table in ArchiveCauseText.
    enum Cause {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
        bufferFull,
    };

    explicit CArchiveException(int cause = none, const char* fileName = nullptr)
        : m_cause(cause), m_strFileName(fileName)
    {
    }

    const char* what() const noexcept override { return "archive error"; }
    using CException::GetErrorMessage;
    BOOL GetErrorMessage(char* text, UINT maxLength, UINT* help = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
// Unlike ThrowOsError, this takes the cause from the caller, which suits errors without an errno
// such as endOfFile.
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, const char* fileName = nullptr);
