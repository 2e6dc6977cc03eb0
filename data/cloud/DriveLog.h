#pragma once
// The cloud drive's request log: "<product code>-<computer name>-log.txt", made safe for a file
// name, in the current folder. Every client of the drive writes to it (the process-wide one and the
// temporary copies of other threads); a new account login deletes it. It is a help for the
// maker's support and never holds a password, a token or a file's contents (MaskDriveLogEntry).
#include "platform/CString.h"

CString GetDriveLogPath();

// The entry and a line break appended, the file opened and closed for it; nothing happens when it
// cannot be opened. Any thread; entries of several threads do not mix.
void AppendDriveLog(const CString& entry);
void DeleteDriveLog();

// The entry as the log gets it: the password (unless empty), as typed and as JSON writes it, as
// "****"; the first "token" member's value as "****"; the first "data64" member's value as
// "...(<number of its characters> Bytes)...".
CString MaskDriveLogEntry(const CString& entry, const CString& password);
