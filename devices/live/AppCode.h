#pragma once
// App check-in codes: "QR" followed by the Base64 form (standard or URL-safe alphabet) of
// "<account user id>.<app user id>.<date and time>". The terminal treats such a code like a
// card ID and looks the member up by the app user id ("parseid"). Any thread.
#include "platform/CString.h"

// True when the text starts with "QR" in any case.
bool IsAppCode(const CString& id);

// The app user id inside a code: the leading "QR" and any further "QR" pairs (any case) are
// skipped, the rest decoded and split at "."; the second of at least three parts. The empty
// text when nothing is left or fewer than three parts come out.
CString ParseAppCode(const CString& code);
