#pragma once
// The framework's cloud database client. A command of "key==value" lines goes out as the body of
// a POST to the server script (over TLS by default, certificates checked), framed by a first line
// "count==%010lu" with the whole body's length; the reply, "key==value" lines again, becomes a
// SqlResult and a result code (ResultCode). The HTTP session and connection stay open between
// requests. A failed transmission is repeated once at once, a reply with result 0 or 10 once by a
// second Execute; while the quiet switch is 0 a lasting failure asks the user (box 29226, retry or
// cancel, closing by itself after 60, then 180 seconds) and cancel takes the client offline: it
// then posts message 1131 to the main window and counts as offline for 15 s.
//
// One process-wide client (GetCloudClient). It belongs to the user-interface thread (the cloud
// login); it holds no lock. Its boxes go through platform/UiServices.h.
//
// Files: "lastreply.txt" in the data folder keeps the exchange of the last failed transmission
// that brought a reply (the password masked); with the log switch set, "sqlprot.txt" in the
// current folder gets every request, reply and error (the password masked). Nothing sets the
// log switch.
#include <vector>

#include "data/http/MyHttp.h"
#include "data/rows/CSqlItem.h"
#include "data/rows/SqlResult.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CloudClient {
public:
    // Outcome of a request; the text shown for code c is string kResultTextBase + c.
    enum ResultCode : int {
        kUnspecifiedError = 0,
        kSuccess = 1,
        kNoConnection = 2,
        kNoAccess = 3,
        kQueryError = 4,
        kUserNotRegistered = 5,
        kWrongUserOrPassword = 6,
        kConnectError = 7,
        kDownloadError = 8,
        kFileTooLarge = 9,
        kTransmissionError = 10,
        kDriveFull = 11,
        kMaintenance = 12,
        kTooManyFiles = 13,
        kUploadError = 14,
    };
    static constexpr UINT kResultTextBase = 29972;
    static constexpr UINT kErrorTitleText = 29142;
    static constexpr UINT kNoConnectionText = 29226;
    static constexpr UINT kOfflineModeText = 29228;
    static constexpr UINT kRetryCancelCaptions = 29238;
    static constexpr UINT kOfflineMessage = 1131;  // posted to the main window on going offline
    static constexpr int kProtocolVersion = 2;

    CloudClient();
    CloudClient(const CloudClient&) = delete;
    CloudClient& operator=(const CloudClient&) = delete;

    // Account texts but the first and the error message emptied, quiet, logged out, result code
    // 0, the HTTP connection closed and set to stay open.
    void Reset();
    // Sends the command (lines "key==value", the last "cmd==<name>", no line end after it) to the
    // URL; result receives the reply's rows. True when the reply's result was 1.
    bool Execute(const CString& url, const CString& command, SqlResult& result, bool retry);
    // Empties the result (ids, server time, rows), the result code and the error message, reads
    // the reply into them and returns the code. Any bytes are safe to pass.
    int ParseReply(const CString& reply, SqlResult& result);
    // The login command with the account at the login address (CloudClientSettings.h). True with
    // the account's row in item when the server accepted it; false leaves item empty, clears the
    // logged-in flag and leaves the reason in m_resultCode.
    bool Login(const CString& user, const CString& password, CSqlItem& item);
    // The text of the last result code, empty for 0 and 1; plain without the heading. The
    // server's error message follows it.
    CString GetErrorText(bool plain) const;
    // A box text: the cloud's error title as its heading over text.
    static CString ErrorBoxText(const CString& text);
    // While logged in, a result code above 1 in an information box.
    void ShowError();

    // The Part's fields, in order.
    BOOL m_log = FALSE;                // every request and error into "sqlprot.txt"
    MyHttp m_http;
    CString m_accountTexts[5];         // the second is the password masked in the logs
    BOOL m_quiet = TRUE;               // no boxes; a lasting failure fails the request
    BOOL m_loggedIn = FALSE;
    int m_resultCode = kUnspecifiedError;
    CString m_errorMessage;            // the last reply's "errormsg"
    int m_protocolVersion = kProtocolVersion;

private:
    enum class FailureAnswer { Retry, Fail };

    FailureAnswer OnTransmissionFailure(const CString& url, const CString& command, CString& reply,
                                        bool& firstFailure, std::vector<int>& autoCloseSeconds);
    void GoOffline();
    void WriteLastReply(const CString& url, const CString& command, const CString& reply) const;
    void LogErrorLine();
    void Log(const CString& entry) const;
    CString MaskPassword(const CString& text) const;
};

// The process-wide client, built (and reset) on first use, destroyed at exit.
CloudClient& GetCloudClient();

// A value as it travels in a command: backslash escapes (EscapeText), then "=" as "&#61;".
CString EscapeValue(const CString& text);

// The result code of the last finished request, or kNoConnection while the client is offline
// (for 15 s after it went offline; the next request then tries again).
int GetCloudLastState();
// Back to online, the client reset and its log switch off, for tests that follow one that went
// offline.
void ResetCloudClientForTesting();
