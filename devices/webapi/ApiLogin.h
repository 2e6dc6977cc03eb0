#pragma once
// The login to the member service's web API: a POST to "https://" + the maker's host (setting
// "MakerHost", foundation/settings/Branding.h) + "/apilogin.php" with the lines "apiid=8001",
// "username=<name>" (in the escaped form of EscapeApiValue) and "key=<login key>". Its reply
// names the API base address ("url") and the account's numeric id ("user"); the login key then
// serves as the session key. The password itself never leaves the terminal and is written
// nowhere. Any thread.
#include "devices/webapi/ApiSession.h"
#include "platform/CString.h"

inline constexpr const char* kApiLoginSalt = "KDRQNX@3";

// Md5Hex(Md5Hex(password) + salt) over the password's ANSI bytes: 32 lower-case hex digits.
CString MakeApiLoginKey(const CString& password);
CString GetApiLoginUrl();

// Whether the login reply's "url" may serve as the base of every further request: "http://"
// or "https://" (any case) followed by a host, and no blank or control character anywhere.
bool IsUsableBaseUrl(const CString& url);

// Empties the session, then logs in (a reply without "result" is asked for once more). True,
// with the session filled, when the reply holds "result" 1, a usable "url" (http or https, no
// blanks or control characters) and a "user" above 0; otherwise the session stays empty.
bool ApiLogin(const CString& userName, const CString& password, ApiSession& session);
// ApiLogin with the account stored in the settings (Stammdaten::GetUser, GetPw); false
// without a request while either is empty.
bool ApiLoginWithStoredAccount(ApiSession& session);
