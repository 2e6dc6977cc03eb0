#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>
#include <locale.h>

#include "platform/CodePage.h"

DWORD GetLastError() { return DWORD(errno); }

void SetLastError(DWORD error) { errno = int(error); }

namespace platform {

CString GetSystemErrorText(int error)
{
    // The C locale gives the same English text whatever the user's locale is.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const char* text = cLocale ? strerror_l(error, cLocale) : nullptr;
    CString message = text && *text ? CString(Utf8ToAnsi(text)) : FormatString("Error %d", error);
    if (message.Right(1) != ".")
        message += '.';
    message += "\r\n";
    return message;
}

} // namespace platform
