#include "data/mail/MapiMail.h"

#include <optional>
#include <string>
#include <vector>

#include "foundation/text/Tokenizer.h"
#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "platform/files/NativePath.h"

namespace {

constexpr int kMaxSubject = 255;
constexpr int kMaxAttachments = 5;
constexpr int kToolMissing = 3;  // xdg-email's exit code for a required tool it cannot find

// xdg-email turns its arguments into a mailto URI: a recipient with '?' or '&' would add fields
// to it ("?attach=" a file of this computer), one with '-' first would be read as an option.
bool IsSafeRecipient(const CString& recipient)
{
    if (!recipient.IsEmpty() && recipient[0] == '-') return false;
    for (const char c : recipient.str()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '?' || c == '&' || c == ' ' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

// xdg-email refuses an empty --subject or --body, so empty texts are left out.
std::vector<std::string> ComposeArguments(const CString& recipient, const CString& subject, const CString& body,
                                          const CString& attachments)
{
    std::vector<std::string> arguments{"--utf8"};  // what follows is UTF-8, whatever the locale
    const CString cutSubject = subject.Left(kMaxSubject);
    if (!cutSubject.IsEmpty()) arguments.insert(arguments.end(), {"--subject", platform::AnsiToUtf8(cutSubject.str())});
    if (!body.IsEmpty()) arguments.insert(arguments.end(), {"--body", platform::AnsiToUtf8(body.str())});
    if (!attachments.IsEmpty()) {
        const CTokenizer pieces(attachments, ";");
        int offered = 0;
        for (int i = 0; i < pieces.GetCount() && offered < kMaxAttachments; ++i) {
            const CString path = pieces[i];
            if (path.IsEmpty()) continue;
            arguments.insert(arguments.end(), {"--attach", platform::ToNativePath(path)});
            ++offered;
        }
    }
    if (!recipient.IsEmpty()) arguments.push_back(platform::AnsiToUtf8(recipient.str()));
    return arguments;
}

int ErrorCodeOf(const std::optional<int>& exitStatus)
{
    if (!exitStatus) return MailSender::MAIL_NO_FACILITY;
    if (*exitStatus == 0) return MailSender::MAIL_OK;
    if (*exitStatus == kToolMissing) return MailSender::MAIL_INCOMPLETE;
    return MailSender::MAIL_FAILED;
}

} // namespace

bool MapiSendMail(MailSender& sender, const CString& recipient, const CString& subject, const CString& body,
                  const CString& attachments)
{
    sender.m_errorCode = MailSender::MAIL_OK;
    if (!IsSafeRecipient(recipient)) {
        sender.m_errorCode = MailSender::MAIL_FAILED;
        return false;
    }
    const std::optional<int> exitStatus =
        platform::RunProgramAndWait("xdg-email", ComposeArguments(recipient, subject, body, attachments));
    sender.m_errorCode = ErrorCodeOf(exitStatus);
    return sender.m_errorCode == MailSender::MAIL_OK;
}

bool MapiMailTo(const CString& address)
{
    MailSender sender;
    return MapiSendMail(sender, address, "", "", "");
}
