#pragma once
// Text helpers for web replies and requests.
#include "platform/CString.h"

// The text between the first "<body>" (exactly so: case counts) and the next "</body>", which
// is looked for from the body's second character on; empty when either tag is missing.
CString BodyText(const CString& text);

// The ANSI bytes with ASCII letters, digits, ".", "/", ":" and "_" kept and every other byte
// written as "%" and two lower-case hexadecimal digits, for a URL's path or query.
CString UrlEncode(const CString& text);
