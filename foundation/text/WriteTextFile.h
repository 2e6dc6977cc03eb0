#pragma once
// Writes a text to a file: a plain text file (every LF written as CR LF), or, when the path
// ends in ".zip" (any case), a new ZIP archive whose single deflated entry holds the text's
// bytes and is named after the file without ".zip" (reply.txt.zip holds reply.txt).
// Call from the user-interface thread: a failing ZIP write is reported in a message box.
#include "platform/CString.h"

// True when the text was written. A plain file that cannot be created or written gives
// false without a message.
bool WriteTextFile(const CString& path, const CString& text);
