/*
 * Builds the user-readable texts of the exception classes, maps errno values to file causes and
 * provides the functions that throw. A message starts from the text for the cause, gains the file
 * name in front and, for file errors, the system's own text behind, and is then copied into the
 * caller's buffer. The two text tables are indexed by the cause enums, so table and enum must
 * change together.
 */
#include "platform/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/SystemError.h"

namespace {

// Cuts the message to fit and always terminates it: with maxLength 10, at most 9 characters and
// the zero are written. Without a usable buffer it returns FALSE, but help is set to 0 even then.
BOOL CopyMessage(const CString& message, char* text, UINT maxLength, UINT* help)
{
    if (help)
        *help = 0;
    if (!text || maxLength == 0)
        return FALSE;
    const size_t n = std::min(size_t(message.GetLength()), size_t(maxLength) - 1);
    std::memcpy(text, message.GetString(), n);
    text[n] = '\0';
    return TRUE;
}

const char* FileCauseText(int cause)
{
    // In the order of CFileException::Cause: fileNotFound is 2 and picks the third text.
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred.",
        "The file could not be found.",
        "All or part of the path is invalid.",
        "The permitted number of open files was exceeded.",
        "The file could not be accessed.",
        "There was an attempt to use an invalid file handle.",
        "The current working directory cannot be removed.",
        "There are no more directory entries.",
        "There was an error trying to set the file pointer.",
        "There was a hardware error.",
        "A sharing violation occurred.",
        "A locking violation occurred.",
        "The disk is full.",
        "The end of file was reached.",
    };
    // The cause is a plain int that a thrower can set freely, so values outside the table get the
    // unspecified text.
    return cause >= 0 && cause < int(std::size(texts)) ? texts[cause] : texts[1];
}

const char* ArchiveCauseText(int cause)
{
    // In the order of CArchiveException::Cause, whose numbers differ from the file causes:
    // endOfFile is 3 here and 14 there.
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred.",
        "The archive was opened for reading only.",
        "The end of the file was reached while reading an object.",
        "The archive was opened for writing only.",
        "The file has an invalid format.",
        "An object of an unexpected type was read.",
        "An object with a different version of its class was read.",
        "The archive's buffer is full.",
    };
    return cause >= 0 && cause < int(std::size(texts)) ? texts[cause] : texts[1];
}

} // namespace

// The fallback for classes without a text of their own, such as CInvalidArgException: the buffer
// becomes an empty string and the result is FALSE.
BOOL CException::GetErrorMessage(char* text, UINT maxLength, UINT* help) const
{
    if (help)
        *help = 0;
    if (text && maxLength > 0)
        *text = '\0';
    return FALSE;
}

CString CException::GetErrorMessage() const
{
    char text[1024];
    // The call is virtual, so the text comes from the class actually thrown. It is limited to 1023
    // characters, and a FALSE result becomes an empty string.
    return GetErrorMessage(text, sizeof text) ? CString(text) : CString();
}

BOOL CMemoryException::GetErrorMessage(char* text, UINT maxLength, UINT* help) const
{
    return CopyMessage("Out of memory.", text, maxLength, help);
}

BOOL CFileException::GetErrorMessage(char* text, UINT maxLength, UINT* help) const
{
    CString message = FileCauseText(m_cause);
    if (!m_strFileName.IsEmpty())
        message = FormatString("%s: %s", m_strFileName.GetString(), message.GetString());
    // Both 0 and the default -1 mean that there is no system error to add.
    if (m_lOsError > 0) {
        CString os = platform::GetSystemErrorText(int(m_lOsError));
        // Trailing white space would otherwise end up at the end of the joined message.
        os.TrimRight();
        message += " " + os;
    }
    return CopyMessage(message, text, maxLength, help);
}

// Groups errno values by the cause a user would recognize; several share one, so the exact value
// survives only in m_lOsError.
int CFileException::OsErrorToException(LONG osError)
{
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    // EWOULDBLOCK has the same value as EAGAIN on Linux, so giving it a label as well would not
    // compile.
    case EAGAIN:
    case EDEADLK:
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    case EIO: return hardIO;
    case ESPIPE:
    case EOVERFLOW: return badSeek;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, const char* fileName)
{
    // Throws for any value: an osError of 0 still raises an exception, with the cause none.
    throw CFileException(OsErrorToException(osError), osError, fileName);
}

BOOL CArchiveException::GetErrorMessage(char* text, UINT maxLength, UINT* help) const
{
    CString message = ArchiveCauseText(m_cause);
    if (!m_strFileName.IsEmpty())
        message = FormatString("%s: %s", m_strFileName.GetString(), message.GetString());
    return CopyMessage(message, text, maxLength, help);
}

void AfxThrowMemoryException() { throw CMemoryException(); }

void AfxThrowInvalidArgException() { throw CInvalidArgException(); }

void AfxThrowFileException(int cause, LONG osError, const char* fileName)
{
    throw CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const char* fileName) { throw CArchiveException(cause, fileName); }
