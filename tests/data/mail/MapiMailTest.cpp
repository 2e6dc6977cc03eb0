// Mail through the mail program against a recording xdg-email on the shell seam's search path:
// the arguments each call gives it, what it refuses before starting anything, how xdg-email's
// exit codes become the sender's error code, and that no child is left behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "data/mail/MapiMail.h"
#include "platform/ShellOpen.h"
#include "tests/support/ShellOpenStub.h"

namespace {

using Arguments = std::vector<std::string>;

// The one call the stub recorded, after making sure its process is gone: reaped, not a zombie.
std::optional<Arguments> TheOneCall(ShellOpenStub& mailer)
{
    const std::vector<std::string> records = mailer.Records();
    if (records.size() != 1) {
        ADD_FAILURE() << records.size() << " calls of xdg-email";
        return std::nullopt;
    }
    const pid_t child = std::stoi(records.front());
    const pid_t waited = ::waitpid(child, nullptr, WNOHANG);
    const int error = errno;
    EXPECT_TRUE(waited == -1 && error == ECHILD) << "the child was left for someone else to reap";
    return mailer.TakeCall(0);
}

TEST(MapiSendMail, FillsXdgEmailsArgumentsAndReadsItsExitCode)
{
    const std::string longSubject(300, 's');
    const struct {
        const char* what;
        const char* recipient;
        std::string subject;
        const char* body;
        const char* attachments;
        int exitCode;  // of the recording xdg-email; -1: there is none on the search path
        bool sent;
        int error;
        std::optional<Arguments> arguments;  // none: nothing was started
    } cases[] = {
        {"everything", "info@example.org", "Beleg", "Zeile 1\nZeile 2", "/home/kiosk/tmp\\Beleg.pdf;/tmp/b c.pdf", 0,
         true, 0,
         Arguments{"--utf8", "--subject", "Beleg", "--body", "Zeile 1\nZeile 2", "--attach",
                   "/home/kiosk/tmp/Beleg.pdf", "--attach", "/tmp/b c.pdf", "info@example.org"}},
        {"a long subject", "a@example.org", longSubject, "", "", 0, true, 0,
         Arguments{"--utf8", "--subject", longSubject.substr(0, 255), "a@example.org"}},
        {"umlauts", "a@example.org", "Gr\xFC\xDF" "e", "", "", 0, true, 0,
         Arguments{"--utf8", "--subject", "Gr\xC3\xBC\xC3\x9F" "e", "a@example.org"}},
        {"six attachments and empty pieces", "", "", "", "/a;;/b;/c;/d;/e;/f;", 0, true, 0,
         Arguments{"--utf8", "--attach", "/a", "--attach", "/b", "--attach", "/c", "--attach", "/d", "--attach", "/e"}},
        {"no recipient, no texts", "", "", "", "", 0, true, 0, Arguments{"--utf8"}},
        {"a field in the recipient", "a@b?attach=x", "x", "", "/x", 0, false, 4, std::nullopt},
        {"a second field", "a@b&attach=x", "x", "", "", 0, false, 4, std::nullopt},
        {"an option as recipient", "-x", "x", "", "", 0, false, 4, std::nullopt},
        {"a blank in the recipient", "a@b c", "", "", "", 0, false, 4, std::nullopt},
        {"a line feed in the recipient", "a@b\n", "", "", "", 0, false, 4, std::nullopt},
        {"no xdg-email", "a@example.org", "x", "", "", -1, false, 1, std::nullopt},
        {"a tool missing", "a@example.org", "x", "", "", 3, false, 2,
         Arguments{"--utf8", "--subject", "x", "a@example.org"}},
        {"the action failed", "a@example.org", "x", "", "", 4, false, 4,
         Arguments{"--utf8", "--subject", "x", "a@example.org"}},
        {"a missing attachment", "a@example.org", "", "", "/nonexistent.pdf", 2, false, 4,
         Arguments{"--utf8", "--attach", "/nonexistent.pdf", "a@example.org"}},
    };
    MailSender sender;  // one for all: each call sets its error code afresh
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShellOpenStub mailer(c.exitCode < 0 ? "xdg-open" : "xdg-email", c.exitCode < 0 ? 0 : c.exitCode);
        platform::ScopedShellOpenPath path("/nonexistent:" + mailer.Folder());
        EXPECT_EQ(MapiSendMail(sender, c.recipient, c.subject.c_str(), c.body, c.attachments), c.sent);
        EXPECT_EQ(sender.m_errorCode, c.error);
        if (c.arguments) {
            EXPECT_EQ(TheOneCall(mailer), c.arguments);
        } else {
            EXPECT_TRUE(mailer.Records().empty()) << "something was started";
        }
    }
}

TEST(MapiMailTo, OneRecipientAndNothingElse)
{
    ShellOpenStub mailer("xdg-email");
    platform::ScopedShellOpenPath path(mailer.Folder());
    EXPECT_TRUE(MapiMailTo("info@example.org"));
    EXPECT_EQ(TheOneCall(mailer), (Arguments{"--utf8", "info@example.org"}));

    EXPECT_FALSE(MapiMailTo("info@example.org?attach=/etc/passwd"));
    EXPECT_TRUE(mailer.Records().empty()) << "a refused address started nothing";

    ShellOpenStub failing("xdg-email", 4);
    platform::ScopedShellOpenPath failingPath(failing.Folder());
    EXPECT_FALSE(MapiMailTo("info@example.org"));
}

} // namespace
