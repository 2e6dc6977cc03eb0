/*
 * Logs in to the web API and fills a session from the reply. The address, user id and key are
 * gathered in a local record and checked before they are stored, so a failed login leaves the
 * session empty. The stored-account variant only supplies the name and password.
 */
#include "devices/webapi/ApiLogin.h"

#include "devices/webapi/ApiPost.h"
#include "devices/webapi/ApiValues.h"
#include "devices/Stammdaten.h"
#include "foundation/settings/Branding.h"
#include "foundation/bytes/Md5.h"

bool IsUsableBaseUrl(const CString& url)
{
    CString lower = url;
    lower.MakeLower();
    const int schemeLength = lower.Find("https://") == 0 ? 8 : lower.Find("http://") == 0 ? 7 : 0;
    if (schemeLength == 0 || url.GetLength() == schemeLength || url[schemeLength] == '/')
        return false;
    // The cast keeps bytes from 0x80 up from being negative and so counting as control characters.
    for (const char c : url.str())
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return false;
    return true;
}

CString MakeApiLoginKey(const CString& password) { return Md5Hex(Md5Hex(password) + kApiLoginSalt); }

CString GetApiLoginUrl() { return "https://" + GetMakerHost() + "/apilogin.php"; }

bool ApiLogin(const CString& userName, const CString& password, ApiSession& session)
{
    session.Clear();
    const CString key = MakeApiLoginKey(password);
    // The name as staff typed it could end its line or bring lines of its own.
    const CString body = FormatString("apiid=%d\nusername=%s\nkey=%s\n", kApiId, EscapeApiValue(userName).GetString(),
                                      key.GetString());
    const CString url = GetApiLoginUrl();

    ApiResult result;
    constexpr int kPasses = 2;
    // The second pass runs only when a reply came without "result"; a failed post ends the login
    // at once.
    for (int pass = 0; pass < kPasses && !result.m_header.HasField("result"); ++pass) {
        CString reply;
        if (ApiPost(url, body, reply) != kApiPostAnswered)
            return false;
        ParseApiReply(reply, result);
    }
    const CSqlItem& header = result.m_header;
    if (header.GetInt("result") != 1 || !header.HasField("url") || !header.HasField("user"))
        return false;
    ApiSessionFields fields;
    fields.baseUrl = header.GetString("url");
    // Turns negative ids into 0, since -1 as a DWORD would be 4294967295.
    fields.userId = header.GetLong("user") > 0 ? DWORD(header.GetLong("user")) : 0;
    fields.key = key;
    if (fields.IsEmpty() || !IsUsableBaseUrl(fields.baseUrl))
        return false;
    session.SetFields(fields);
    return true;
}

bool ApiLoginWithStoredAccount(ApiSession& session)
{
    Stammdaten settings;
    const CString user = settings.GetUser();
    const CString password = settings.GetPw();
    if (user.IsEmpty() || password.IsEmpty())
        return false;
    return ApiLogin(user, password, session);
}
