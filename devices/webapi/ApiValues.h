#pragma once
// Values that travel through the web API in escaped form (the cloud options): the text's
// backslash escapes, with "=" written "&#61;" so that a value never splits its line.
#include "platform/CString.h"

// EscapeText, then every "=" replaced by "&#61;".
CString EscapeApiValue(const CString& text);
// Every "&#61;" replaced by "=", then UnescapeText.
CString UnescapeApiValue(const CString& text);
