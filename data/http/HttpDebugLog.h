#pragma once
// The optional trace of the HTTP client's steps: each message is appended to the settings'
// debug log file, followed by a blank line. Secrets never reach it: the callers mask header
// values and URL parts that carry credentials with the helpers below. Callable from any thread.
#include "data/http/HttpSettings.h"
#include "platform/CString.h"

// Appends the message to settings.debugLogFile (empty: "logfile.txt" in the program folder)
// when settings.debugLog is set; write errors are ignored.
void WriteHttpDebugLog(const HttpSettings& settings, const CString& message);

// True for names that carry credentials: they contain "auth", "key", "token", "pass", "pw",
// "secret", "cookie" or "session", in any case.
bool IsSecretName(const CString& name);

// "Name: value" lines (ended by CR LF or LF): values of secret names become "*****".
CString MaskHeaderSecrets(const CString& headers);

// The password of a "user:password@" part and query values of secret names become "*****".
CString MaskUrlSecrets(const CString& url);
