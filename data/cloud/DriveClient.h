#pragma once
// The framework's client of the cloud drive, the maker's REST service in which each account (a
// "drive") keeps its tables and files. It logs in with the account's user name and password
// (POST of {"user","password","from"} to "/drive/login" below the service's base URL, the setting
// of DriveSettings.h), keeps the token and the drive's own URL from the answer, sends every later
// request as UTF-8 JSON to that URL with the token in an "apikey:" header, decides how to react to
// a failed request (try again, log in again, ask the user, go offline), writes the request log
// (DriveLog.h) and starts the drive's live channel after each login.
//
// The token goes only to an "https://" drive URL: a login answer that names another fails the
// login. Certificates are checked (HttpSettings' CA file or the system's store).
//
// Threads: the process-wide client (GetDriveClient) is shared by the user-interface thread and the
// worker of a transfer; temporary clients (the offline bar's reconnect worker, the login dialog)
// are their own. One lock per client (Lock) serialises the requests and what they write; a thread
// that waits for the user in one of the client's boxes lets go of it meanwhile, so callers take
// a request's status from its return value. The fields are read and written under a lock of their
// own, held only for the moment, so that CopyFrom and the getters never wait for a request under
// way. Boxes go through platform/UiServices.h from whichever thread sends; going offline shows
// the offline bar through DriveOfflineBar.h.
//
// The operations on the drive's content (DriveClientItems.cpp) are paths below the drive URL: the
// files of a folder and their download, the tables' schemas, and reading, querying, writing and
// deleting rows. Those that change something, and the file operations, refuse at once while the
// client is offline, and every one fails at once without a drive URL (nobody logged in).
#include <atomic>
#include <mutex>

#include "data/cloud/DriveRequestLock.h"
#include "data/cloud/XLiveSocket.h"
#include "data/http/MyHttp.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/WinTypes.h"

class CDateTime;
class XJsonValue;

class DriveClient {
public:
    // Statuses of the client's own beside the HTTP status of an answer.
    static constexpr int kStatusNoAnswer = 0;
    static constexpr int kStatusNoToken = 403;       // a login answer with status 200 but no usable token
    static constexpr int kStatusNoSession = 500;     // the HTTP session could not be opened
    static constexpr int kStatusNoConnection = 501;  // no answer: the connect failed or timed out
    static constexpr int kStatusOk = 200;
    static constexpr int kStatusLoginExpired = 408;
    static constexpr int kStatusUnauthorized = 401;  // the account is not known or its password wrong
    static constexpr int kStatusNotFound = 404;

    static constexpr UINT kErrorBoxText = 29262;         // box A, "[NUMBER]" the status
    static constexpr UINT kNoConnectionBoxText = 29226;  // box B
    static constexpr UINT kBoxCaptions = 29259;          // "Wiederholen|Offline starten|Abbrechen"
    static constexpr int kNoAnswerBoxSeconds = 10;
    static constexpr DWORD kNoAnswerPauseMs = 500;

    static constexpr const char* kLoginPath = "/drive/login";
    static constexpr const char* kHealthPath = "health";

    // Logged out: the live channel built but not started, the texts empty.
    DriveClient();
    // Stops the live channel first.
    ~DriveClient();
    DriveClient(const DriveClient&) = delete;
    DriveClient& operator=(const DriveClient&) = delete;

    // Logout: drive id 0; token, drive URL and last error text emptied; last status 0; offline and
    // quiet off; the live channel stopped. User and password stay.
    void Reset();
    // Takes over user, password, token, drive URL, drive id, last status, last error text and the
    // offline and quiet flags of other (neither the live channel nor the HTTP client).
    void CopyFrom(const DriveClient& other);
    // Reset, the account stored, the request log deleted, then Login.
    bool SetCredentialsAndLogin(const CString& user, const CString& password);
    // Logs in with the stored account: the live channel stopped, status, error text and token
    // emptied, offline off; false without a request while the service's base URL, the user or the
    // password is empty. A 200 answer without a token, with a token that a header cannot carry or
    // with a drive URL that is not "https://" leaves the client logged out with status 403. On
    // success the token, drive id and drive URL are taken and the live channel started.
    bool Login();
    // GET of the drive URL + "health" (once more after a failure, failures reported); true for
    // status 200 with "success" 1. False at once without a drive URL.
    bool CheckHealth();
    // Sends the value (the body; none when it is empty) with the method to the URL as it is given
    // (the log shows it in lower case; TLS when it names "https:") with the current token and
    // returns the status, also left in the client. value receives the parsed answer, empty when
    // there was none or it was not JSON; a failed answer's "error" becomes the last error text.
    // A failed attempt is sent once more with retryOnce; with report, HandleStatus decides after
    // every failed attempt instead.
    int Request(const CString& url, const char* method, XJsonValue& value, bool retryOnce, bool report);
    // After a failed attempt (0 the first): whether to send the request again, by the last status:
    // no answer: 500 ms and again, later the error box with 10 s to close by itself; 408: a silent
    // login, later the no-connection box; 404 and 429: no; 501: at once, later the no-connection
    // box; any other status the error box. Quiet clients show no box and give up instead. In a box
    // "Wiederholen" sends again and "Offline starten" goes offline.
    bool HandleStatus(int attempt);
    // Offline mode: the flag set, the live channel stopped, the offline bar shown.
    void GoOffline();
    // One entry of the request log, masked (DriveLog.h).
    void Log(const CString& text) const;
    CString GetErrorText() const;
    // Box A's text: 29262 translated, every "[NUMBER]" the status, then "<br><br>" and the last
    // error text.
    CString FormatErrorBoxText(int status) const;

    // The names of the files in the folder (GET "files/<folder>"), after emptying names; false
    // when offline or for a status other than 200.
    bool ListFiles(const CString& folder, CStringArray& names);
    // Downloads folder "/" name (escaped as one piece of the path, "/" and a name of dots only
    // too) into localPath, which is replaced as a whole (a crash leaves the old or the new
    // file), then SetFileTimeFromStamp with the answer's "stamp". A
    // name answered 404 is not asked for again in this process (logged as "-- 404 <name>"). False
    // when offline, for any status but 200, for an answer without "data64" or with one that is
    // not Base64, and when the file cannot be written.
    bool DownloadFile(const CString& folder, const CString& name, const CString& localPath);
    // POST of the schemas to "tables"; the answer (a status per table) replaces them. True for 200.
    bool PostTables(XJsonValue& schemas);
    // The row of the id (GET "items/<table>/<id>"); true for 200 when the row's "id" is that id.
    bool GetItem(const CString& table, DWORD id, XJsonValue& row);
    // The rows of a table (GET "items/<table>" with the query parts "q", "limit" and "fields",
    // each only where it applies), page by page until the answered "found" is reached. On entry
    // result may hold the condition as "q"; on return it holds "now", "rows" and "items" (the
    // rows of every page read, also when a later page fails). pageSize 0 asks for everything at
    // once. False for a status other than 200 and when a page would bring no further rows
    // before "found" is reached.
    bool QueryItems(const CString& table, XJsonValue& result, int pageSize, const CString& fields);
    // PUT (update) or POST (insert) of the rows (an array) to "items/<table>"; the answered
    // "id" and "stamp" of each row are copied into it, as far as the answer goes; answered, where
    // given, receives how many rows the answer lists. False when offline or for a status other
    // than 200.
    bool PutItems(const CString& table, XJsonValue& rows, int* answered = nullptr);
    bool PostItems(const CString& table, XJsonValue& rows, int* answered = nullptr);
    // DELETE of the ids (an array) from "items/<table>"; the answer (the ids deleted) replaces
    // them. True at once, also offline, for no ids; else true for 200 with at least one id.
    bool DeleteItems(const CString& table, XJsonValue& ids);
    // DELETE of "items/<table>" without a body: every row. True for 200.
    bool DeleteAllItems(const CString& table);

    // Whether a download of the relative name (folder "/" encoded name) was answered 404 in this
    // process; false also when the list's lock is not had within 500 ms.
    static bool IsKnownMissing(const CString& relativeName);

    // The client's request lock, for callers that run several requests as one operation.
    std::unique_lock<DriveRequestLock> Lock() { return std::unique_lock(m_requestLock); }

    bool IsOffline() const { return m_offline.load(); }
    void SetOffline(bool offline) { m_offline = offline; }
    // Quiet clients show no boxes: a failed request fails.
    bool IsQuiet() const { return m_quiet.load(); }
    void SetQuiet(bool quiet) { m_quiet = quiet; }
    int GetLastStatus() const { return m_lastStatus.load(); }
    int GetDriveId() const { return m_driveId.load(); }
    CString GetUser() const;
    CString GetToken() const;
    bool HasToken() const;
    // The base of every drive request, ending with "/".
    CString GetDriveUrl() const;
    XLiveSocket& GetLiveChannel() { return m_liveChannel; }
    // Box B ("Wiederholen" IDYES, "Offline starten" IDNO, "Abbrechen"), for a caller that holds no
    // request of the client's.
    static int AskNoConnection();

private:
    struct Account {
        CString user;
        CString password;
    };

    // The status of one box's answer: "Wiederholen" true, "Offline starten" offline and false.
    bool FollowBoxAnswer(int answer);
    int ShowErrorBox(int status, bool noAnswer);
    int ShowNoConnectionBox();
    int ShowBox(const CString& text, UINT style, int autoCloseSeconds);
    void SetLastStatus(int status) { m_lastStatus = status; }
    void SetLastError(const CString& text);
    Account GetAccount() const;
    // The drive URL followed by the path; empty without a drive URL.
    CString DriveUrlOf(const CString& path) const;
    bool WriteItems(const CString& table, const char* method, XJsonValue& rows, int* answered);

    XLiveSocket m_liveChannel;
    MyHttp m_http;
    std::atomic<bool> m_offline {false};
    std::atomic<bool> m_quiet {false};
    CString m_user;
    CString m_password;  // in memory only
    CString m_token;
    CString m_driveUrl;
    std::atomic<int> m_driveId {0};
    std::atomic<int> m_lastStatus {0};
    CString m_lastError;

    DriveRequestLock m_requestLock;  // the requests, the HTTP client and the live channel
    mutable std::mutex m_fieldsLock;  // the texts
};

// The process-wide client, the cloud table service's (CloudTableService.h), built with it on first
// use.
DriveClient& GetDriveClient();

// Adds the relative name to the process-wide list of downloads answered 404 unless it is there;
// false when the list's lock is not had within 500 ms.
bool AddUniqueName(const CString& relativeName);
// Gives a downloaded file the drive's time. Linux keeps no creation time that could be set and
// nothing here reads one: the file's last-write time stays. False when the file's status cannot
// be read.
bool SetFileTimeFromStamp(const CString& path, const CDateTime& stamp);
