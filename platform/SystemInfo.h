#pragma once
// This computer's name and the process's current folder, as the Windows calls give them.
#include <string_view>

#include "platform/CString.h"
#include "platform/WinTypes.h"

constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

// The computer name: the host name's first label in upper case, at most 15 characters.
// size: in, the buffer's size; out, the name's length, or the size needed (NUL included) when
// the buffer is too small (then FALSE, errno ERANGE).
BOOL GetComputerName(LPSTR buffer, DWORD* size);
inline BOOL GetComputerNameA(LPSTR buffer, DWORD* size) { return GetComputerName(buffer, size); }

// The current folder in the ANSI code page ("/" separators). Returns its length; when the
// buffer is too small, the size needed (NUL included) and the buffer untouched; 0 on failure.
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
inline DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) { return GetCurrentDirectory(size, buffer); }
BOOL SetCurrentDirectory(LPCSTR path);
inline BOOL SetCurrentDirectoryA(LPCSTR path) { return SetCurrentDirectory(path); }

namespace platform {

// The reduction of a host name to a computer name ("kasse-1.studio.local" -> "KASSE-1").
CString ComputerNameFromHostName(std::string_view hostName);
// The current folder; empty when it cannot be read.
CString GetCurrentFolder();
// The full path of the running program's file; empty when the system cannot give it.
CString GetExecutablePath();

} // namespace platform
