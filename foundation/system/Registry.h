#pragma once
// Values in the registry addressed by one path text: the root ("HKEY_CURRENT_USER", any
// other root reads below HKEY_LOCAL_MACHINE), then the key names, separated by "/".
// Any thread.
#include "platform/CString.h"

// The value as text (a number in decimal); the empty text when the path has fewer than two
// pieces, a key or the value is missing.
CString RegReadValue(const CString& keyPath, const CString& valueName);
// Writes a text value below HKEY_CURRENT_USER, creating missing keys below the first one,
// which must exist. False for any other root, a missing first key or a failed write.
bool RegWriteValue(const CString& keyPath, const CString& valueName, const CString& text);
