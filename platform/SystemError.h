#pragma once
// The error numbers of the operating system (errno) under their Windows names, and their texts.
#include "platform/CString.h"
#include "platform/WinTypes.h"

// The calling thread's last error: errno.
DWORD GetLastError();
void SetLastError(DWORD error);

namespace platform {

// The system's message for an errno value in the ANSI code page, worded as a sentence and
// ending with CR LF as Windows gives it ("No such file or directory.\r\n"); never empty.
CString GetSystemErrorText(int error);

} // namespace platform
