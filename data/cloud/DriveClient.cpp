/*
 * Logs in to the drive, sends JSON requests and decides after a failure whether to send again.
 * Login and CheckHealth go through Request, whose loop asks HandleStatus when reporting is on;
 * that can call Login and so enter Request again on the same thread, which is why the request lock
 * must be re-entrant. The box methods let go of that lock while the user decides. Texts are
 * guarded by m_fieldsLock, flags and numbers are atomics; where both locks are needed, the request
 * lock comes first.
 */
#include "data/cloud/DriveClient.h"

#include "data/cloud/CloudClientId.h"
#include "data/cloud/DriveLog.h"
#include "data/cloud/DriveOfflineBar.h"
#include "data/cloud/DriveSettings.h"
#include "data/http/WinHttpErrors.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/system/MessageBoxes.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/translation/Translation.h"
#include "platform/Clock.h"

namespace {

constexpr UINT kBoxStyle = MB_YESNOCANCEL | MB_ICONEXCLAMATION;

// A token travels in a header line: a control byte in it would end that line and start another.
bool IsUsableToken(const CString& token)
{
    if (token.IsEmpty())
        return false;
    // Compared as unsigned: where char is signed, a byte such as 0xE4 would be negative and count
    // as a control byte.
    for (const char c : token.str())
        if ((unsigned char)c < 0x20 || c == 0x7f)
            return false;
    return true;
}

// The answer's JSON; an empty value for no answer and for one that does not read as JSON.
void ReadAnswer(const CString& answer, XJsonValue& value)
{
    value = XJsonValue();
    // Emptied again after a failed parse, so nothing half read reaches the caller.
    if (!answer.IsEmpty() && !value.Parse(Utf8ToAnsi(answer)))
        value = XJsonValue();
}

} // namespace

DriveClient::DriveClient()
{
    Reset();
}

DriveClient::~DriveClient()
{
    // Stopped while the other members still exist: m_liveChannel is declared first and so would be
    // destroyed last, after the locks and texts.
    m_liveChannel.Stop();
}

void DriveClient::Reset()
{
    std::lock_guard hold(m_requestLock);
    {
        // This hold ends before the channel is stopped, so the getters need not wait for the stop.
        std::lock_guard fields(m_fieldsLock);
        m_token.Empty();
        m_driveUrl.Empty();
        m_lastError.Empty();
    }
    m_driveId = 0;
    m_lastStatus = 0;
    m_offline = false;
    m_quiet = false;
    m_liveChannel.Stop();
}

void DriveClient::CopyFrom(const DriveClient& other)
{
    if (&other == this)
        return;
    // Copied through locals so that the two field locks are never held together; two clients
    // copying from each other cannot deadlock. Neither request lock is taken, so a running request
    // does not delay the copy.
    CString user, password, token, driveUrl, lastError;
    {
        std::lock_guard fields(other.m_fieldsLock);
        user = other.m_user;
        password = other.m_password;
        token = other.m_token;
        driveUrl = other.m_driveUrl;
        lastError = other.m_lastError;
    }
    {
        std::lock_guard fields(m_fieldsLock);
        m_user = user;
        m_password = password;
        m_token = token;
        m_driveUrl = driveUrl;
        m_lastError = lastError;
    }
    m_driveId = other.m_driveId.load();
    m_lastStatus = other.m_lastStatus.load();
    m_offline = other.m_offline.load();
    m_quiet = other.m_quiet.load();
}

bool DriveClient::SetCredentialsAndLogin(const CString& user, const CString& password)
{
    // Held over all the steps, so no other thread's request runs between the reset, the new
    // account and the login.
    std::lock_guard hold(m_requestLock);
    Reset();
    {
        std::lock_guard fields(m_fieldsLock);
        m_user = user;
        m_password = password;
    }
    DeleteDriveLog();
    return Login();
}

bool DriveClient::Login()
{
    std::lock_guard hold(m_requestLock);
    m_liveChannel.Stop();
    m_lastStatus = 0;
    {
        std::lock_guard fields(m_fieldsLock);
        m_lastError.Empty();
        // Request reads the token for its header, so emptying it here sends the login without an
        // old "apikey:" line.
        m_token.Empty();
    }
    m_offline = false;

    const CString baseUrl = GetDriveServiceBaseUrl();
    const Account account = GetAccount();
    if (baseUrl.IsEmpty() || account.user.IsEmpty() || account.password.IsEmpty())
        return false;

    XJsonValue value;
    value.SetString("user", account.user);
    value.SetString("password", account.password);
    value.SetString("from", GetCloudClientId());
    // With report off, HandleStatus is not entered, so a login started from there cannot nest
    // further or open a box. The credentials in value are replaced by the answer.
    if (Request(baseUrl + kLoginPath, "POST", value, true, false) != kStatusOk)
        return false;

    const CString token = value.Get("token").GetText();
    const XJsonValue& drive = value.Get("drive");
    const CString driveUrl = drive.Get("url").GetText();
    // The token authorises every later request: it goes to nobody but a drive reached over TLS.
    if (!IsUsableToken(token) || !StartsWithNoCase(driveUrl.str(), "https://")) {
        // Request left 200 here; 403 lets callers tell an unusable login answer from a success.
        m_lastStatus = kStatusNoToken;
        return false;
    }
    const int driveId = drive.Get("id").GetInt();
    {
        std::lock_guard fields(m_fieldsLock);
        m_token = token;
        m_driveUrl = driveUrl;
    }
    m_driveId = driveId;
    m_offline = false;
    m_liveChannel.Start(driveId, token);
    return true;
}

bool DriveClient::CheckHealth()
{
    const CString driveUrl = GetDriveUrl();
    if (driveUrl.IsEmpty())
        return false;
    XJsonValue answer;
    return Request(driveUrl + kHealthPath, "GET", answer, true, true) == kStatusOk &&
           answer.Get("success").GetInt() == 1;
}

int DriveClient::Request(const CString& url, const char* method, XJsonValue& value, bool retryOnce, bool report)
{
    std::lock_guard hold(m_requestLock);
    CString lowerUrl(url);
    lowerUrl.MakeLower();
    if (!m_http.Open(lowerUrl.Find("https:") >= 0)) {
        // No attempt has run yet: nothing is logged and value still holds the caller's request.
        m_lastStatus = kStatusNoSession;
        return kStatusNoSession;
    }
    const int type = value.GetType();
    // Serialised before the loop because ReadAnswer overwrites value; a second attempt sends this
    // same body.
    const CString body = type != JsonType::Empty && type != JsonType::Missing ? value.ToUtf8Text() : CString();
    CString requestLines = FormatString(">> %s %s", method, lowerUrl.GetString());
    if (!body.IsEmpty())
        requestLines += "\n   " + body;

    m_lastStatus = 0;
    SetLastError(CString());
    // The attempt's own status: a login from within HandleStatus leaves the client's.
    int status = 0;
    for (int attempt = 0;;) {
        // True at most for the first attempt. With report on, HandleStatus replaces it after a
        // failure, so retryOnce then has no effect.
        bool again = attempt == 0 && retryOnce;
        Log(requestLines);
        // Made anew for every attempt: a login between two attempts brings a new token.
        const CString token = GetToken();
        const CString header = token.IsEmpty() ? CString() : "apikey:" + token;
        const ULONGLONG start = GetTickCount64();
        const bool complete = m_http.PostJson(url, body, method, header);
        const ULONGLONG elapsed = GetTickCount64() - start;
        status = int(m_http.m_status);
        const CString answer = m_http.GetResponse();
        Log(FormatString("<< %d (%lums) %s\n", status, (unsigned long)elapsed, answer.GetString()));
        // Splits status 0: a timeout or failed connect becomes 501, which HandleStatus repeats at
        // once, while other causes keep 0 and get the pause first.
        if (status == kStatusNoAnswer &&
            (m_http.m_systemError == ERROR_WINHTTP_TIMEOUT || m_http.m_systemError == ERROR_WINHTTP_CANNOT_CONNECT))
            status = kStatusNoConnection;
        // Stored before HandleStatus runs, since that reads the status from m_lastStatus and not
        // from an argument.
        m_lastStatus = status;
        ReadAnswer(answer, value);
        if (status != kStatusOk) {
            SetLastError(value.Get("error").GetText());
            if (report)
                again = HandleStatus(attempt);
            ++attempt;
        }
        // Another round needs all three: PostJson returned false, the status is not 200 and again
        // is set.
        if (complete || status == kStatusOk || !again)
            break;
    }
    // Written again because a nested Login, or another thread's request during a box, may have
    // left its own value: a request that ended with 408 must not read as 200.
    m_lastStatus = status;
    return status;
}

bool DriveClient::HandleStatus(int attempt)
{
    std::lock_guard hold(m_requestLock);
    // Copied once, as Login and requests sent during an open box change m_lastStatus.
    const int status = m_lastStatus;
    switch (status) {
    case kStatusNoAnswer:
        if (attempt == 0) {
            Sleep(kNoAnswerPauseMs);
            return true;
        }
        if (IsQuiet())
            return false;
        Log(FormatString("-- WinErrorCode: %lu", (unsigned long)m_http.m_systemError));
        return FollowBoxAnswer(ShowErrorBox(status, true));
    case kStatusLoginExpired:
        // The first expiry logs in without asking; if that login fails, control goes straight on
        // to the quiet check and the box.
        if (attempt == 0 && Login())
            return true;
        if (IsQuiet())
            return false;
        switch (ShowNoConnectionBox()) {
        case IDYES:
            // The expired token is renewed before the request is repeated; a failed login ends the
            // request.
            return Login();
        case IDNO:
            GoOffline();
            return false;
        default:
            return false;
        }
    case 404:
    case 429:
        return false;
    case kStatusNoConnection:
        if (attempt == 0)
            return true;
        if (IsQuiet())
            return false;
        return FollowBoxAnswer(ShowNoConnectionBox());
    default:
        if (IsQuiet())
            return false;
        return FollowBoxAnswer(ShowErrorBox(status, false));
    }
}

bool DriveClient::FollowBoxAnswer(int answer)
{
    // Any answer but IDYES ends the request; IDNO also switches the client offline, IDCANCEL
    // leaves the mode as it is.
    if (answer == IDYES)
        return true;
    if (answer == IDNO)
        GoOffline();
    return false;
}

CString DriveClient::FormatErrorBoxText(int status) const
{
    CString text;
    translation_detail::LoadGermanText(text, kErrorBoxText);  // TranslateText translates it
    TranslateText(text, "[NUMBER]", FormatString("%d", status));
    return text + "<br><br>" + GetErrorText();
}

int DriveClient::ShowErrorBox(int status, bool noAnswer)
{
    // Without an answer from the drive, the third button, cancel, is preselected and the box gets
    // its time limit.
    return ShowBox(FormatErrorBoxText(status), kBoxStyle | (noAnswer ? MB_DEFBUTTON3 : 0),
                   noAnswer ? kNoAnswerBoxSeconds : 0);
}

int DriveClient::ShowNoConnectionBox()
{
    // Must let go of every level this thread holds, since Request and HandleStatus each hold the
    // lock here; otherwise other threads' requests would wait until the user answers.
    DriveRequestLock::Released whileAsking(m_requestLock);
    return AskNoConnection();
}

int DriveClient::AskNoConnection()
{
    CString text;
    LoadText(text, kNoConnectionBoxText);
    return ShowMessageBoxButtonsById(text, kBoxCaptions, kBoxStyle, 0);
}

int DriveClient::ShowBox(const CString& text, UINT style, int autoCloseSeconds)
{
    // The text was built before this release, so another request's error during the box does not
    // change what it shows.
    DriveRequestLock::Released whileAsking(m_requestLock);
    return ShowMessageBoxButtonsById(text, kBoxCaptions, style, autoCloseSeconds);
}

void DriveClient::GoOffline()
{
    std::lock_guard hold(m_requestLock);
    m_offline = true;
    m_liveChannel.Stop();
    // Flag and channel change under the lock; only the bar is shown without it. Declared after
    // hold, this object ends first, so the lock is held again when hold unlocks it.
    DriveRequestLock::Released whileShowing(m_requestLock);
    ShowDriveOfflineBar();
}

void DriveClient::Log(const CString& text) const
{
    // The mask needs the password; a copy keeps m_fieldsLock free while the entry is written.
    CString password;
    {
        std::lock_guard fields(m_fieldsLock);
        password = m_password;
    }
    AppendDriveLog(MaskDriveLogEntry(text, password));
}

CString DriveClient::GetErrorText() const
{
    // The returned copy is made before the lock ends, so a concurrent write cannot touch it; the
    // other text getters work alike.
    std::lock_guard fields(m_fieldsLock);
    return m_lastError;
}

CString DriveClient::GetUser() const
{
    std::lock_guard fields(m_fieldsLock);
    return m_user;
}

CString DriveClient::GetToken() const
{
    std::lock_guard fields(m_fieldsLock);
    return m_token;
}

bool DriveClient::HasToken() const
{
    std::lock_guard fields(m_fieldsLock);
    return !m_token.IsEmpty();
}

CString DriveClient::GetDriveUrl() const
{
    std::lock_guard fields(m_fieldsLock);
    return m_driveUrl;
}

void DriveClient::SetLastError(const CString& text)
{
    // m_fieldsLock is not recursive: calling this while holding it would deadlock.
    std::lock_guard fields(m_fieldsLock);
    m_lastError = text;
}

DriveClient::Account DriveClient::GetAccount() const
{
    // Both texts are read under one hold, so a concurrent account change cannot pair one account's
    // user with another's password.
    std::lock_guard fields(m_fieldsLock);
    return {m_user, m_password};
}

