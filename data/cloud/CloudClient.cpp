/*
 * Sends commands to the cloud server and turns its replies into rows and a result code. Execute
 * frames the command, opens the connection and sends in a loop; ParseReply reads what came back,
 * while OnTransmissionFailure decides whether the loop goes round again. Login is built on
 * Execute. GetErrorText and ShowError read m_resultCode and m_errorMessage, which the next request
 * overwrites, so they must be called before it. The last state and its time live outside the
 * client, survive Reset and keep the same failure from raising box after box.
 */
#include "data/cloud/CloudClient.h"

#include <algorithm>
#include <atomic>
#include <string_view>
#include <vector>

#include "data/cloud/CloudClientSettings.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/system/MessageBoxes.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/text/WriteTextFile.h"
#include "foundation/time/CDateTime.h"
#include "foundation/translation/Translation.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/files/CStdioFile.h"
#include "platform/UiServices.h"

namespace {

constexpr int kCountLineLength = 18;  // "count==" + ten digits + "\n"
constexpr const char* kPingBody = "cmd==ping\n";
constexpr const char* kPasswordKey = "pw==";
constexpr const char* kPasswordMask = "ppppp";
constexpr const char* kFileDataKey = "filedata==";
constexpr ULONGLONG kOfflineMs = 15000;
constexpr UINT kFailureBoxStyle = MB_OKCANCEL | MB_ICONEXCLAMATION;
// The upper limit for GetErrorText; a result code added behind kUploadError needs this moved
// along, or it would show the text of kUploadError.
constexpr int kLastResultCode = CloudClient::kUploadError;

// The process-wide values beside the client.
std::atomic<int> g_lastState{CloudClient::kSuccess};
// Tick count of the last error shown or of going offline; Execute measures the 15 seconds from it.
std::atomic<ULONGLONG> g_offlineTime{0};

struct ServerResult {
    int result;
    int code;
};

const ServerResult kServerResults[] = {
    {1, CloudClient::kSuccess},
    {501, CloudClient::kQueryError},
    {502, CloudClient::kUserNotRegistered},
    {503, CloudClient::kWrongUserOrPassword},
    {504, CloudClient::kConnectError},
    {505, CloudClient::kUploadError},
    {507, CloudClient::kDownloadError},
    {508, CloudClient::kTransmissionError},
    {509, CloudClient::kDriveFull},
    {510, CloudClient::kMaintenance},
    {511, CloudClient::kTooManyFiles},
};

int CodeOfServerResult(int result)
{
    for (const ServerResult& entry : kServerResults)
        if (entry.result == result)
            return entry.code;
    // Results outside the table, and the 0 of a reply without a "result" line, end here, which
    // makes Execute try once more.
    return CloudClient::kUnspecifiedError;
}

// What follows the first "cmd==", the whole body when there is none.
CString CommandPart(const CString& body)
{
    // Shortens the log entry: a login body, whose "cmd==" line comes last, is logged as just
    // "login".
    const int at = body.Find("cmd==");
    return at < 0 ? body : body.Mid(at + 5);
}

CString FailureBoxText()
{
    CString text;
    LoadText(text, CloudClient::kNoConnectionText);
    if (GetProductDescriptor().offlineMode) {
        CString offline;
        LoadText(offline, CloudClient::kOfflineModeText);
        text += "<br><br>" + offline;
    }
    return text;
}

} // namespace

CString EscapeValue(const CString& text)
{
    CString escaped = EscapeText(text);
    // A value must not contain the "==" that separates it from its key: "a=b" gets "&#61;" in
    // place of its "=".
    escaped.Replace("=", "&#61;");
    return escaped;
}

CloudClient::CloudClient()
{
    Reset();
}

void CloudClient::Reset()
{
    // Starts at 1 because the first account text outlives a reset.
    for (int i = 1; i < 5; ++i)
        m_accountTexts[i].Empty();
    m_errorMessage.Empty();
    m_quiet = TRUE;
    m_loggedIn = FALSE;
    m_resultCode = kUnspecifiedError;
    m_http.Close();
    m_http.m_keepOpen = true;
}

bool CloudClient::Execute(const CString& url, const CString& command, SqlResult& result, bool retry)
{
    const ULONGLONG now = ::GetTickCount64();
    // Lets an old failure lapse, so that this request may show boxes again. The state only governs
    // boxes: a request made within the 15 seconds is still sent. A failure recorded without a box
    // leaves the time alone and so may lapse at the very next request.
    if (g_lastState != kSuccess && now - g_offlineTime > kOfflineMs)
        g_lastState = kSuccess;

    // The count covers its own line too, which is possible because the line has a fixed width: the
    // 10 characters of "cmd==ping\n" would give "count==0000000028\n".
    const CString body = FormatString("count==%010lu\n", (unsigned long)(command.GetLength() + kCountLineLength)) + command;
    m_resultCode = kUnspecifiedError;
    m_errorMessage.Empty();

    const bool tls = GetCloudTlsSwitch() != 0;
    // A failed Open or Connect ends the request at once: no repeat, no box, and the shared state
    // is not set to offline.
    if (!m_http.Open(tls)) {
        if (m_log)
            Log(FormatString("HttpClient Open(%s) failed", tls ? "true" : "false"));
        m_resultCode = kNoConnection;
        LogErrorLine();
        return false;
    }
    if (m_log)
        Log(">> " + url);
    if (!m_http.Connect(url)) {
        m_http.Close();
        if (m_log)
            Log(FormatString("Connect to '%s' failed", url.GetString()));
        m_resultCode = kNoConnection;
        LogErrorLine();
        return false;
    }

    // An insert is preceded by a ping, so a connection that died while kept open fails on the ping
    // and is repeated there, before the insert has gone out. After one successful ping, later
    // rounds send the insert alone.
    bool pingFirst = !retry && command.Find("cmd==insert") >= 0;
    std::vector<int> autoCloseSeconds{180, 60};  // used from the end
    bool firstFailure = true;
    for (;;) {
        CString reply;
        bool sent = true;
        if (pingFirst) {
            sent = m_http.Send(kPingBody, reply);
            if (sent) {
                pingFirst = false;
                reply.Empty();
            }
        }
        // After a failed ping the body is not sent; the round goes straight to the failure
        // handling below.
        if (sent && m_http.Send(body, reply)) {
            if (m_log)
                Log(MaskPassword(FormatString("%s%s (%lu ms)\n%s\n\n%s", retry ? "RETRY: " : "", url.GetString(),
                                              (unsigned long)m_http.m_elapsed, CommandPart(body).GetString(),
                                              reply.GetString())));
            const int code = ParseReply(reply, result);
            // The second Execute opens and connects again and passes retry as true, which prevents
            // a third. Its ParseReply empties the result first, so no rows of the first reply
            // remain.
            if ((code == kUnspecifiedError || code == kTransmissionError) && !retry)
                return Execute(url, command, result, true);
            // A box appears only when the code differs from the last one: a query error repeated
            // within the 15 seconds stays silent, but shows again after a success in between. The
            // comparison needs the old state, so g_lastState is set afterwards.
            if (code > kSuccess && code != kDownloadError && code != kTransmissionError && !m_quiet &&
                code != g_lastState) {
                ShowError();
                g_offlineTime = ::GetTickCount64();
            }
            g_lastState = code;
            return code == kSuccess;
        }
        if (OnTransmissionFailure(url, command, reply, firstFailure, autoCloseSeconds) == FailureAnswer::Fail)
            return false;
    }
}

CloudClient::FailureAnswer CloudClient::OnTransmissionFailure(const CString& url, const CString& command, CString& reply,
                                                              bool& firstFailure, std::vector<int>& autoCloseSeconds)
{
    LogErrorLine();
    if (!reply.IsEmpty()) {
        WriteLastReply(url, command, reply);
        reply.Empty();
    }
    // The first failure of a request is repeated without asking, even in quiet mode; firstFailure
    // belongs to Execute's loop, so each request has this one free repeat.
    if (firstFailure) {
        firstFailure = false;
        return FailureAnswer::Retry;
    }
    // This branch leaves g_lastState alone; a new offline period begins only when the user
    // declines below.
    if (m_quiet || g_lastState == kNoConnection) {
        // A lasting failure is "no connection", which has a text to show; the result code 0
        // of an unspecified error has none.
        m_http.Close();
        m_resultCode = kNoConnection;
        return FailureAnswer::Fail;
    }
    // The first box gets 60 seconds, the second 180, and later ones 0 because the list is then
    // empty.
    int seconds = 0;
    if (!autoCloseSeconds.empty()) {
        seconds = autoCloseSeconds.back();
        autoCloseSeconds.pop_back();
    }
    // The box is an OK/Cancel box with other captions, so IDOK means try again; any other answer
    // goes offline.
    if (ShowMessageBoxButtonsById(FailureBoxText(), kRetryCancelCaptions, kFailureBoxStyle, seconds) == IDOK)
        return FailureAnswer::Retry;
    GoOffline();
    return FailureAnswer::Fail;
}

void CloudClient::GoOffline()
{
    m_resultCode = kNoConnection;
    // Set before the state, so that whoever sees kNoConnection finds the matching time with it.
    g_offlineTime = ::GetTickCount64();
    g_lastState = kNoConnection;
    m_http.Close();
    platform::PostToMainWindow(kOfflineMessage, 0, 0);
}

int CloudClient::ParseReply(const CString& reply, SqlResult& result)
{
    result.Empty();
    result.m_item.Clear();
    m_resultCode = kUnspecifiedError;
    m_errorMessage.Empty();

    CString lines = reply;
    CString fileData;
    // File data runs to the end of the reply and may contain line ends or "==", so it is cut off
    // before the rest is split into lines.
    const int fileDataAt = reply.Find(kFileDataKey);
    if (fileDataAt >= 0) {
        fileData = reply.Mid(fileDataAt + int(std::char_traits<char>::length(kFileDataKey)));
        lines = reply.Left(fileDataAt);
    }
    // "names" and "data" lines count only when the word occurs somewhere in the reply. The names
    // line must come before its data lines, as AddRow pairs each row with the names read so far.
    const bool hasNames = reply.Find("names") >= 0;

    CMyStringArray names;
    int serverResult = 0;
    // Lines by hand: a reply may hold zero bytes, which end the text for the C-string helpers.
    const std::string_view text(lines.str());
    // The last line needs no line end: end then becomes the size and start passes it, which ends
    // the loop. A reply that does end in "\n" gives one more empty line, skipped for lack of a
    // separator.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const CString line(text.substr(start, end - start));
        start = end + 1;
        // Split at the first "==", so a value may contain more of them: "a==b==c" gives key "a"
        // and value "b==c". A line without a key is skipped.
        const int separator = line.Find("==");
        if (separator < 1)
            continue;
        const CString key = line.Left(separator);
        const CString value = line.Mid(separator + 2);
        if (hasNames && key == "names") {
            names.Split(value, ",");
        } else if (hasNames && key == "data") {
            result.AddRow(names, value, "\t");
        } else if (key.CompareNoCase("item") == 0) {
            result.AddParsed(value);
        } else if (key.CompareNoCase("result") == 0) {
            serverResult = ReadLeadingInt(value);
        } else if (key.CompareNoCase("now") == 0) {
            result.m_serverTime.Parse(value);
        } else if (key.CompareNoCase("errormsg") == 0) {
            m_errorMessage = value;
        } else if (key.CompareNoCase("ids") == 0) {
            // The ids line becomes a row of its own with the single column "ids", so callers read
            // it like other rows.
            auto row = std::make_unique<CSqlItem>();
            row->SetString("ids", value);
            result.Add(std::move(row));
        }
    }
    if (fileDataAt >= 0) {
        // The result's own row stands in for a first row when the reply brought none.
        CSqlItem* first = result.m_rows.GetAt(0);
        (first ? *first : result.m_item).SetString("filedata", fileData);
    }
    m_resultCode = CodeOfServerResult(serverResult);
    return m_resultCode;
}

bool CloudClient::Login(const CString& user, const CString& password, CSqlItem& item)
{
    item.Clear();
    const CString command = FormatString("user==%s\npw==%s\nver==%d\ncmd==login", EscapeValue(user).GetString(),
                                         EscapeValue(password).GetString(), m_protocolVersion);
    SqlResult result(false);
    // A reply with result 1 but no row also counts as a failed login. Success leaves m_loggedIn as
    // it was; only failure changes it.
    if (Execute(GetCloudLoginAddress(), command, result, false) && result.GetCount() > 0) {
        item = result.GetRow(0);
        return true;
    }
    m_loggedIn = FALSE;
    return false;
}

CString CloudClient::ErrorBoxText(const CString& text)
{
    return FormatString("<h1><red>%s</red></h1><br><br>%s", LoadBrandedText(kErrorTitleText).GetString(),
                        text.GetString());
}

CString CloudClient::GetErrorText(bool plain) const
{
    if (m_resultCode == kUnspecifiedError || m_resultCode == kSuccess)
        return CString();
    // Keeps a code outside the enumeration on an existing text. For example, kNoConnection loads
    // string 29972 + 2 = 29974.
    const int code = std::clamp(m_resultCode, 0, kLastResultCode);
    const CString text = LoadBrandedText(kResultTextBase + UINT(code));
    CString shown = plain ? text : ErrorBoxText(text);
    if (!m_errorMessage.IsEmpty())
        shown += "<br><br>" + m_errorMessage;
    return shown;
}

void CloudClient::ShowError()
{
    // Before login nothing is shown, whatever the code; GetErrorText still delivers the text then.
    if (m_loggedIn && m_resultCode > kSuccess)
        platform::UiMessageBox(GetErrorText(false), MB_ICONINFORMATION, 0);
}

void CloudClient::WriteLastReply(const CString& url, const CString& command, const CString& reply) const
{
    // Text mode writes every line end as CR LF. The command's password would be a usable
    // credential in the shared data folder: it is masked as in the protocol log.
    const CString text = ">> " + url + "\n" + MaskPassword(command) + "\n\n" +
                         FormatString("<< %lu", (unsigned long)m_http.m_status) + "\n" + reply + "\n";
    WriteTextFile(GetDataPath("lastreply.txt"), text);
}

void CloudClient::LogErrorLine()
{
    if (!m_log)
        return;
    CDateTime now;
    now.SetNow();
    Log(FormatString("%s   http-error: %d   win-error: %d\n", now.FormatSql().GetString(), int(m_http.m_failureStep),
                     int(m_http.m_systemError)));
}

void CloudClient::Log(const CString& entry) const
{
    try {
        CStdioFile file;
        // Opened without truncation and closed after each entry, so entries add up across
        // requests.
        if (!file.Open(GetCurrentFolderPath("sqlprot.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite))
            return;
        file.SeekToEnd();
        // Masked here as well, because entries such as the URL line arrive unmasked.
        file.WriteString(MaskPassword(entry) + "\n");
        file.Close();
    } catch (const CFileException&) {
        // the protocol is a help for the maker's support; the request goes on without it
    }
}

CString CloudClient::MaskPassword(const CString& text) const
{
    CString masked = text;
    // Two passes: the known password is replaced wherever it stands, then each "pw==" line loses
    // its value even when no account password is set.
    const CString& password = m_accountTexts[1];
    if (!password.IsEmpty())
        masked.Replace(password, kPasswordMask);
    // The value of every "pw==" line: the login's password hash.
    const int keyLength = int(std::char_traits<char>::length(kPasswordKey));
    // Only a key at the start of a line counts, so "xpw==" is passed over. The search resumes
    // behind the key just handled, which keeps the loop moving although the text is rebuilt:
    // "pw==1234\nver==2" becomes "pw==ppppp\nver==2".
    for (int at = masked.Find(kPasswordKey); at >= 0; at = masked.Find(kPasswordKey, at + keyLength)) {
        if (at > 0 && masked[at - 1] != '\n')
            continue;
        int end = masked.Find('\n', at);
        if (end < 0)
            end = masked.GetLength();
        masked = masked.Left(at + keyLength) + kPasswordMask + masked.Mid(end);
    }
    return masked;
}

CloudClient& GetCloudClient()
{
    static CloudClient client;
    return client;
}

int GetCloudLastState()
{
    // The value does not lapse by itself: after the 15 seconds it still reads kNoConnection until
    // the next Execute clears it.
    return g_lastState;
}

void ResetCloudClientForTesting()
{
    // Reset touches neither the two shared values nor the log switch, so they are set back
    // separately.
    g_lastState = CloudClient::kSuccess;
    g_offlineTime = 0;
    CloudClient& client = GetCloudClient();
    client.Reset();
    client.m_log = FALSE;
}
