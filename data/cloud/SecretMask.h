#pragma once
// Masks for the logs of the cloud services, which must never hold a password or a token in the
// clear: a known secret is replaced wherever it stands, and the value of a named JSON member is
// replaced where the secret is not known beforehand (a token in a server's answer).
#include <functional>

#include "platform/CString.h"

// How the text stands inside a string of the UTF-8 JSON that the cloud services exchange, without
// the quotes.
CString JsonStringForm(const CString& text);

// Every occurrence of secret, as typed and in its JSON string form, replaced by mask; the text
// unchanged for an empty secret.
CString MaskSecret(const CString& text, const CString& secret, const char* mask);

// The string value of the first member name that has one ("name" and a colon, blanks allowed
// around it, then the quoted value) replaced by what replacement makes of the value as it stands
// (escapes included); a value without its closing quote runs to the end of the text. The text
// unchanged when no such member is in it.
CString MaskJsonMember(const CString& text, const char* name, const std::function<CString(const CString&)>& replacement);
