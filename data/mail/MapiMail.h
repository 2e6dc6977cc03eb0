#pragma once
// Mail through the user's mail program: its compose window opens filled in with the recipient,
// subject, body and attachments, and the user sends or cancels the message there; nothing is
// ever sent silently. The mail program is reached through "xdg-email", found on the search path
// of platform/ShellOpen.h and started with an argument list, never through a shell. Nothing is
// shown here: the callers read the result and report a failure themselves.
// UI thread: a call blocks until xdg-email has handed the message to the mail program.
#include "platform/CString.h"

// Why the last MapiSendMail failed.
class MailSender {
public:
    enum : int {
        MAIL_OK = 0,
        MAIL_NO_FACILITY = 1,  // xdg-email is not on the search path or cannot be started
        MAIL_INCOMPLETE = 2,   // xdg-email lacks a tool it needs (no mail program to hand over to)
        MAIL_CANCELLED = 3,    // the user cancelled; xdg-email does not report it, so never set here
        MAIL_FAILED = 4,       // anything else, a recipient refused here among it
    };

    int m_errorCode = MAIL_OK;
};

// The compose window for one recipient (none when the address is empty), with an empty subject
// and body and no attachment. True once the mail program has the message.
bool MapiMailTo(const CString& address);

// The compose window for recipient (none when empty) with the subject (its first 255
// characters), the body and the attachments: full paths separated by ";", of which empty pieces
// are skipped and the first five offered. True once the mail program has the message; otherwise
// sender's error code says why. The recipient may neither read as an option nor add fields to the
// message: one that begins with '-' or holds '?', '&', a blank or a control character is refused
// (error 4) and nothing is started.
bool MapiSendMail(MailSender& sender, const CString& recipient, const CString& subject, const CString& body,
                  const CString& attachments);
