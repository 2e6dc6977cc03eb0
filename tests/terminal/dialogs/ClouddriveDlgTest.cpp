// The web API account dialog against the simulated member service: the test login before OK is
// accepted, what EditCloudAccount stores, the password kept off the screen and the clipboard,
// and the options page's account command. web-api-account-dialog.png in the build folder.
#include "terminal/dialogs/ClouddriveDlg.h"

#include "devices/Stammdaten.h"
#include "devices/webapi/ApiSession.h"
#include "foundation/bytes/Scrambler.h"
#include "foundation/settings/Branding.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/host/Host.h"
#include "platform/gui/host/Snapshot.h"
#include "terminal/dialogs/CloudAccountDialog.h"
#include "tests/devices/MemberServiceFixture.h"
#include "tests/support/TrustedTestCa.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "tests/terminal/dialogs/SettingsDialogFixture.h"

namespace {

using namespace dialogtest;

// Drives the real account dialog with scripted input while a simulated member service answers its
// test logins. Edit starts a script of steps and then calls EditCloudAccount, which returns only
// when the dialog has closed; its result says whether the stored account changed. The tests
// compare that result with the service's request log, the message boxes and the raw and decoded
// settings. The account studio with geheim exists at the service from the start, while the new
// password has to be added by the test that uses it.
constexpr const char* kUser = "studio";
constexpr const char* kPassword = "geheim";
constexpr const char* kNewPassword = "sonne123";

// Joins the settings dialog fixture with a member service of its own. Each test starts with no
// stored account unless it calls StoreAccount.
class ClouddriveDlgTest : public SettingsDialogTest {
protected:
    ClouddriveDlgTest()
    {
        InstallControlFactory();
        InstallCloudAccountDialog();
        EXPECT_TRUE(service.Start(m_folder.string()));
        // The test CA has to be trusted and the maker host pointed at the simulated service before
        // a login, or the request would not get an answer from it.
        trustedCa.Trust(service.CaFile());
        CUniStammdaten().WriteGlobal(kMakerHostKey, service.Host());
        EXPECT_TRUE(service.AddAccount(kUser, kPassword, 4711));
    }
    ~ClouddriveDlgTest() override
    {
        // The session and the two installed factories are process-wide, so they are cleared here;
        // the base fixture is still whole at this point, as its destructor runs later.
        GetApiSession().Clear();
        service.Stop();
        SetCloudAccountDialog(nullptr);
        SetControlFactory(nullptr);
    }

    static void StoreAccount(const CString& user, const CString& password)
    {
        Stammdaten settings;
        settings.SetUser(user);
        settings.SetPw(password);
    }
    // Returns the stored form without unscrambling it. "(none)" stands for a key that is missing,
    // which tells it apart from one stored for an empty text.
    static CString RawValue(const char* key) { return CUniStammdaten().ReadGlobal(key, "(none)"); }

    // EditCloudAccount, as the start-up runs it, with the steps run while the dialog is open.
    bool Edit(std::vector<Step> steps)
    {
        // Taken before the move, which leaves steps without its contents.
        const size_t count = steps.size();
        // Has to exist before the dialog opens, because the next call blocks until the dialog is
        // closed and only the script can close it.
        WaitingScript script(owner, std::move(steps));
        const bool changed = EditCloudAccount(&owner);
        // A step that never ran would otherwise let a test pass without having done its input.
        EXPECT_EQ(script.StepsDone(), count);
        host.Pump();
        return changed;
    }
    static Step Enter(const char* user, const char* password)
    {
        // The pointers are captured by value, but the texts are not copied: they have to live
        // until the step runs, as literals and the constants above do.
        return Do([user, password](HWND d) {
            SetDlgItemText(d, ClouddriveDlg::kUserEditId, user);
            SetDlgItemText(d, ClouddriveDlg::kPasswordEditId, password);
        });
    }
    size_t Logins() { return service.Requests("apilogin.php").size(); }

    MemberService service;
    TrustedTestCa trustedCa;
};

TEST_F(ClouddriveDlgTest, AFailedLoginKeepsTheDialogOpenAndStoresNothing)
{
    const struct {
        const char* name;
        const char* password;
        const char* fault;     // of every login request, or none
        const char* loginUrl;  // the base address the service names, or its own
    } cases[] = {
        {"wrong password", "falsch", nullptr, nullptr},
        {"server error", kPassword, "status500", nullptr},
        {"no base address", kPassword, "nourl", nullptr},
        {"connection closed", kPassword, "close", nullptr},
        {"hostile base address", kPassword, nullptr, "javascript:alert(1)"},
    };
    const std::string before = DataIni();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The service is shared by all cases, so the fault and the login address of the case
        // before are undone first.
        ASSERT_TRUE(service.ClearFaults());
        ASSERT_TRUE(service.SetLoginUrl(c.loginUrl ? c.loginUrl : ""));
        if (c.fault) {
            ASSERT_TRUE(service.Fail("apilogin.php", c.fault, -1));
        }
        // Boxes add up over the cases, so each case waits for one more than it started with. In
        // the third case, for example, two are there already and the wait ends at three.
        const size_t boxesBefore = services.Boxes().size();
        bool stillOpen = false;
        EXPECT_FALSE(Edit({
            Enter(kUser, c.password),
            Press(IDOK),
            WaitFor([&] { return services.Boxes().size() > boxesBefore; }),
            Do([&](HWND d) { stillOpen = ::IsWindowVisible(d); }),
            Press(IDCANCEL),
        }));
        // Recorded after the box and before the cancel, so it shows that the failed login itself
        // did not close the dialog.
        EXPECT_TRUE(stillOpen);
        const auto boxes = services.Boxes();
        ASSERT_EQ(boxes.size(), boxesBefore + 1);
        EXPECT_EQ(boxes.back().text, TextFromId(152));
        EXPECT_EQ(boxes.back().style, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(boxes.back().autoCloseSeconds, 0);
        EXPECT_EQ(DataIni(), before);
        EXPECT_TRUE(GetApiSession().IsEmpty()) << "the process-wide session is not touched";
    }
    // A lower bound, as a case may send more than one request; what counts is that the login was
    // really tried.
    EXPECT_GE(Logins(), std::size(cases));
}

TEST_F(ClouddriveDlgTest, TheUnchangedAccountIsTestedButNotStoredAgain)
{
    StoreAccount(kUser, kPassword);
    const std::string before = DataIni();
    std::string shownUser;
    EXPECT_FALSE(Edit({
        Do([&](HWND d) {
            // Copied out while the dialog is open, since its controls are gone once Edit returns.
            shownUser = ItemText(d, ClouddriveDlg::kUserEditId);
            ::RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            EXPECT_TRUE(platform::gui::WriteWindowPng(d, PngPath("web-api-account-dialog.png")));
        }),
        Press(IDOK),
    }));
    EXPECT_EQ(shownUser, kUser);
    // One request shows that OK tests the login even when nothing was typed.
    EXPECT_EQ(Logins(), 1u);
    EXPECT_TRUE(services.Boxes().empty());
    EXPECT_EQ(DataIni(), before);
    EXPECT_TRUE(GetApiSession().IsEmpty());
}

TEST_F(ClouddriveDlgTest, ANewPasswordStoresBothKeysAnew)
{
    // Stored with a starting shift the settings' own writes never pick (they take 0 to 48), so
    // that the rewrite shows in the raw values whatever shift it picks.
    CUniStammdaten().WriteGlobal("user", ScrambleText(kUser, 99));
    CUniStammdaten().WriteGlobal("pw", ScrambleText(kPassword, 99));
    // The service has to know the new password, or the test login would fail and nothing would be
    // stored.
    ASSERT_TRUE(service.AddAccount(kUser, kNewPassword, 4711));
    const CString userBefore = RawValue("user"), passwordBefore = RawValue("pw");
    EXPECT_TRUE(Edit({Enter(kUser, kNewPassword), Press(IDOK)}));
    EXPECT_NE(RawValue("user"), userBefore) << "rewritten, in a new scrambled form";
    EXPECT_NE(RawValue("pw"), passwordBefore);
    Stammdaten settings;
    // Read back through the settings, so the new raw values are shown to unscramble to the right
    // account as well as to differ.
    EXPECT_EQ(settings.GetUser(), kUser);
    EXPECT_EQ(settings.GetPw(), kNewPassword);
    EXPECT_EQ(DataIni().find(kNewPassword), std::string::npos) << "the password is not stored in the clear";
}

TEST_F(ClouddriveDlgTest, BothFieldsEmptyClearTheAccountWithoutALogin)
{
    StoreAccount(kUser, kPassword);
    EXPECT_TRUE(Edit({Enter("", ""), Press(IDOK)}));
    EXPECT_EQ(Logins(), 0u);
    // Clearing writes both keys for an empty text and does not delete them, so the fallback must
    // not come back.
    EXPECT_NE(RawValue("user"), "(none)");
    EXPECT_NE(RawValue("pw"), "(none)");
    Stammdaten settings;
    EXPECT_EQ(settings.GetUser(), "");
    EXPECT_EQ(settings.GetPw(), "");

    // The account is now empty on both sides, so the same OK reports no change and again sends no
    // login.
    EXPECT_FALSE(Edit({Press(IDOK)})) << "an account that stays empty changes nothing";
    EXPECT_EQ(Logins(), 0u);
}

TEST_F(ClouddriveDlgTest, ThePasswordShowsOnlyStarsAndIsNotCopied)
{
    StoreAccount(kUser, kPassword);
    std::string clipboard;
    LRESULT passwordChar = 0;
    EXPECT_FALSE(Edit({
        Do([&](HWND d) {
            HWND password = ::GetDlgItem(d, ClouddriveDlg::kPasswordEditId);
            passwordChar = ::SendMessage(password, EM_GETPASSWORDCHAR, 0, 0);
            // A known text goes in first: if copy or cut put anything on the clipboard, "vorher"
            // would be gone afterwards.
            platform::gui::GetHost()->SetClipboardUtf8("vorher");
            ::SendMessage(password, EM_SETSEL, 0, -1);
            ::SendMessage(password, WM_COPY, 0, 0);
            ::SendMessage(password, WM_CUT, 0, 0);
            platform::gui::GetHost()->GetClipboardUtf8(clipboard);
        }),
        Press(IDCANCEL),
    }));
    // An edit control without masking returns 0 here.
    EXPECT_NE(passwordChar, 0);
    EXPECT_EQ(clipboard, "vorher");
    EXPECT_EQ(Stammdaten().GetPw(), kPassword) << "a cut changes nothing either";
}

TEST_F(ClouddriveDlgTest, TheAccountCommandRestartsOnlyAfterAChange)
{
    StoreAccount(kUser, kPassword);
    std::vector<UINT> commands;
    // Records the id of each command that reaches the frame, which is how the test sees a restart
    // being asked for.
    frame.onMessage = [&](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        return false;
    };
    {
        WaitingScript script(owner, {Press(IDOK)});
        RunCloudAccountSettings(&owner);
    }
    // Lets commands still waiting in the queue arrive, so that the empty list below means none was
    // sent.
    host.Pump();
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(services.Boxes().empty());

    ASSERT_TRUE(service.AddAccount(kUser, kNewPassword, 4711));
    {
        WaitingScript script(owner, {Enter(kUser, kNewPassword), Press(IDOK)});
        RunCloudAccountSettings(&owner);
    }
    host.Pump();
    // The unchanged run added no box, so the single one here belongs to the second run, which also
    // sent exactly one command.
    ASSERT_EQ(services.Boxes().size(), 1u);
    EXPECT_EQ(services.Boxes()[0].text, TextFromId(151));
    EXPECT_EQ(services.Boxes()[0].style, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(commands, std::vector<UINT>{53333});
}

} // namespace
