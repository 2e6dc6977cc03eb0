// The cloud login dialog against the simulated cloud database and cloud drive: OK only after the
// account check, the check's boxes for each refusal, "Prüfen", the fields enabled by the switch,
// the "user:password" split, the password kept off the screen and the clipboard, the links, and
// the installed login dialog working on the caller's copies. cloud-login-*.png in the build
// folder.
#include "ui/dialogs/CUniCloudDlg.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/cloud/CloudClient.h"
#include "data/cloud/CloudClientSettings.h"
#include "data/cloud/CloudTableService.h"
#include "data/cloud/DriveSettings.h"
#include "data/cloud/service/CloudLoginDialog.h"
#include "foundation/bytes/Md5.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/system/ComputerName.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/Translation.h"
#include "platform/ShellOpen.h"
#include "platform/gui/host/Host.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/data/cloud/CloudDatabaseFixture.h"
#include "tests/data/cloud/CloudDriveFixture.h"
#include "tests/platform/TempDir.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ShellOpenStub.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TrustedTestCa.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CNewCheckBox.h"
#include "ui/dialogs/CUniBoxDlg.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/theme/DarkTheme.h"

namespace {

using Step = std::function<void(HWND dialog)>;

constexpr const char* kUser = "anna";
constexpr const char* kPassword = "geheim";

// The values are copied while the box is up, because the box object is gone by the time a test
// looks at them.
struct Box {
    CString text;
    UINT style;
    int autoCloseSeconds;
};

// The dialog with its boxes recorded and answered: a box the dialog owns waits for input, and
// its owner, the dialog, gets the box's WM_ENTERIDLE.
class RecordingCloudDlg : public CUniCloudDlg {
public:
    using CUniCloudDlg::CUniCloudDlg;
    std::vector<Box> boxes;

    // A modal dialog's message loop sends its owner WM_ENTERIDLE with the dialog's handle in
    // lParam once its queue is empty. That is the moment the box is on screen, so it is read here
    // and its first button is posted to it. Without the answer the box would wait for input and
    // the test would hang.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE) {
            const HWND shown = reinterpret_cast<HWND>(lParam);
            // Only a CUniBoxDlg is recorded and answered. Any other window that reports idle falls
            // through to the base class.
            if (auto* box = dynamic_cast<CUniBoxDlg*>(CWnd::FromHandlePermanent(shown))) {
                boxes.push_back({box->m_text, box->m_style, box->m_autoCloseSeconds});
                ::PostMessage(shown, WM_COMMAND, CUniBoxDlg::kButtonIds[0], 0);
                return 0;
            }
        }
        return CUniCloudDlg::WindowProc(message, wParam, lParam);
    }
};

// Holds up to 511 characters and the closing zero. Longer text is cut, which is enough for these
// fields.
std::string Text(HWND window)
{
    char text[512] = {};
    ::GetWindowText(window, text, sizeof text);
    return text;
}

// The lambda copies the pointers and not the characters, so the strings must outlive the run, as
// literals do. The user goes in before the password, because a colon in the user text also writes
// the password field and the explicit password has to come last.
Step Enter(const char* user, const char* password)
{
    return [=](HWND dialog) {
        ::SetDlgItemText(dialog, CUniCloudDlg::kUserId, user);
        ::SetDlgItemText(dialog, CUniCloudDlg::kPasswordId, password);
    };
}
// The command is posted, so the step returns before the dialog handles it. Sent instead, an OK
// that opens a box would run the box's modal loop inside the step.
Step Press(UINT id)
{
    return [=](HWND dialog) { ::PostMessage(dialog, WM_COMMAND, id, 0); };
}

CString Branded(UINT id) { return LoadBrandedText(id); }

// The framework's start as far as the dialog needs it, in a fresh program folder, with the
// cloud database client pointing at its simulator and the drive service at the drive's.
class CloudLoginDialogTest : public uitest::UiTest {
protected:
    // The folder comes first because the certificates are written into it, and the certificates
    // come before the server that uses them. The client is reset once the address and the TLS
    // switch are set, so nothing from an earlier test carries over. If an assertion fails here,
    // the test body is skipped but TearDown still runs.
    void SetUp() override
    {
        std::filesystem::create_directory(folder / "daten");
        SetCurrentFolderForTesting(folder.Path().c_str());
        SetComputerNameForTesting("KASSE-1");
        ASSERT_TRUE(certs.Create(folder.Path()));
        trustedCa.Trust(certs.caFile);
        ASSERT_TRUE(database.Start(certs));
        SetCloudLoginAddress(database.LoginAddress());
        SetCloudTlsSwitch(1);
        ResetCloudClientForTesting();
        // The dialog's check box becomes a CNewCheckBox only with the factory installed, and the
        // test of the switch depends on that class.
        InstallControlFactory();
        owner.CreateTop(RECT{0, 0, 640, 480});
    }
    // Nearly all of this is global state that the next test would inherit. The window goes first,
    // while the factory and the servers still exist, and the clients are reset before the
    // simulators they talk to are stopped.
    void TearDown() override
    {
        owner.DestroyWindow();
        SetCloudLoginDialog(nullptr);
        SetControlFactory(nullptr);
        // A registered record type is what sends the account check to the drive, so one left over
        // from UseDrive would turn later database tests into drive tests.
        GetCloudTableService().RemoveAll();
        GetDriveClient().Reset();
        ResetCloudClientForTesting();
        SetCloudLoginAddress(CString());
        drive.Stop();
        database.Stop();
        SetComputerNameForTesting("");
        SetCurrentFolderForTesting("");
    }

    // A record type registered with the cloud table service: the check goes to the drive.
    void UseDrive()
    {
        ASSERT_TRUE(drive.Start(certs));
        // The host can be written only after the drive has started, since the address is taken
        // from the running simulator.
        ASSERT_TRUE(CUniStammdaten().WriteGlobal(kDriveServiceHostKey, drive.Host()));
        ASSERT_TRUE(drive.AddAccount(kUser, kPassword, "token-anna", 7));
        GetCloudTableService().AddRecordType(std::make_unique<VarData3>(11));
    }

    // The dialog run modally with the steps, which must end it.
    INT_PTR Run(RecordingCloudDlg& dialog, std::vector<Step> steps)
    {
        // The count is taken before the steps are moved into the script, as the vector can't be
        // relied on afterwards.
        const size_t count = steps.size();
        // DoModal doesn't return until the dialog ends, so the script has to exist before the
        // call.
        guitest::ModalScript script(owner, std::move(steps));
        const INT_PTR result = dialog.DoModal();
        // A dialog that closes too early leaves steps over. This check catches that even when the
        // result happens to be the expected one.
        EXPECT_EQ(script.StepsRun(), count);
        return result;
    }
    // Takes the simulators' common base, so the same count serves the database and the drive. Each
    // comparison adds 1 or 0.
    size_t Logins(CloudSimulator& simulator)
    {
        size_t logins = 0;
        for (const auto& request : simulator.Requests()) logins += request.route == "login";
        return logins;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the
    // certificates and servers that use files in it.
    platform::TempDir folder;
    TestCertificates certs;
    TrustedTestCa trustedCa;
    CloudDatabase database;
    CloudDrive drive;
    guitest::ProbeWnd owner;
};

TEST_F(CloudLoginDialogTest, WithTheSwitchOffOkClosesAtOnceWithoutARequest)
{
    RecordingCloudDlg dialog(&owner);
    // No account has been added to the database, so a check would be refused and a box recorded. A
    // plain IDOK shows that no check took place.
    EXPECT_EQ(Run(dialog, {Press(IDOK)}), IDOK);
    EXPECT_TRUE(dialog.boxes.empty());
    EXPECT_EQ(dialog.m_enabled, 0);
    EXPECT_EQ(dialog.m_user, "");
    EXPECT_EQ(Logins(database), 0u);
}

TEST_F(CloudLoginDialogTest, AnEmptyFieldTakesTheFocusAndItsBoxKeepsTheDialogOpen)
{
    // With both fields empty the user field is the one complained about, and there is still a
    // single box.
    const struct {
        const char* user;
        const char* password;
        UINT focused;
    } cases[] = {
        {"", kPassword, CUniCloudDlg::kUserId},
        {kUser, "", CUniCloudDlg::kPasswordId},
        {"", "", CUniCloudDlg::kUserId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        RecordingCloudDlg dialog(&owner);
        dialog.m_enabled = 1;
        // The handles are taken while the dialog is open and compared after it has closed. Only
        // their values are used by then, never the windows.
        HWND focus = nullptr, expected = nullptr;
        // The third step runs after the box has been answered, so it sees where the focus ended
        // up. The closing IDCANCEL is needed because the refused OK leaves the dialog open.
        EXPECT_EQ(Run(dialog, {Enter(c.user, c.password), Press(IDOK),
                               [&](HWND d) {
                                   focus = ::GetFocus();
                                   expected = ::GetDlgItem(d, static_cast<int>(c.focused));
                               },
                               Press(IDCANCEL)}),
                  IDCANCEL);
        ASSERT_EQ(dialog.boxes.size(), 1u);
        EXPECT_EQ(dialog.boxes[0].text, Branded(CUniCloudDlg::kMissingText));
        EXPECT_EQ(dialog.boxes[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(dialog.boxes[0].autoCloseSeconds, 0);
        EXPECT_EQ(focus, expected);
    }
    EXPECT_EQ(Logins(database), 0u);
}

TEST_F(CloudLoginDialogTest, AColonAfterTheFirstCharacterOfTheUserSplitsOffThePassword)
{
    // The split is at the first colon that has a character before it: "a:b:c" gives "a" and "b:c".
    // In ":x" the colon comes first, so nothing is split and the old password stays, while "anna:"
    // does split and empties the password.
    const struct {
        const char* typed;
        const char* user;
        const char* password;
    } cases[] = {
        {"anna:geheim", "anna", "geheim"},
        {"a:b:c", "a", "b:c"},
        {":x", ":x", "vorher"},
        {"anna", "anna", "vorher"},
        {"anna:", "anna", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CUniCloudDlg dialog(&owner);
        dialog.m_enabled = 1;
        // A password set beforehand tells a field left alone, "vorher", from one emptied by the
        // split, "".
        dialog.m_password = "vorher";
        ASSERT_TRUE(dialog.Create(CUniCloudDlg::kTemplateId, &owner));
        ::SetDlgItemText(dialog.m_hWnd, CUniCloudDlg::kUserId, c.typed);
        // An edit control notifies its parent while its text is being set, so the split is
        // complete here without pumping messages.
        EXPECT_EQ(Text(::GetDlgItem(dialog.m_hWnd, CUniCloudDlg::kUserId)), c.user);
        EXPECT_EQ(Text(::GetDlgItem(dialog.m_hWnd, CUniCloudDlg::kPasswordId)), c.password);
        // The members follow the typing itself, with no OK pressed.
        EXPECT_EQ(dialog.m_user, c.user);
        EXPECT_EQ(dialog.m_password, c.password);
        dialog.DestroyWindow();
    }
}

TEST_F(CloudLoginDialogTest, TheSwitchEnablesTheFieldsAndThePasswordIsNeitherShownNorCopied)
{
    CUniCloudDlg dialog(&owner);
    // The colon is there on purpose. Values the caller hands in must survive the filling of the
    // fields, and only a later change of the user field is split.
    dialog.m_user = "user:name";
    dialog.m_password = kPassword;
    ASSERT_TRUE(dialog.Create(CUniCloudDlg::kTemplateId, &owner));
    dialog.ShowWindow(SW_SHOW);
    host.Pump();
    const HWND d = dialog.m_hWnd;
    EXPECT_EQ(Text(::GetDlgItem(d, CUniCloudDlg::kUserId)), "user:name") << "the caller's values are shown as they are";
    // Gives the states in the order user, password, check button, read afresh at each call.
    const auto enabled = [&] {
        std::vector<bool> states;
        for (UINT id : {CUniCloudDlg::kUserId, CUniCloudDlg::kPasswordId, CUniCloudDlg::kCheckId})
            states.push_back(::IsWindowEnabled(::GetDlgItem(d, static_cast<int>(id))) != FALSE);
        return states;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));

    // The permanent handle map finds only windows that have a framework object attached, so a
    // standard check box would give null here.
    auto* box = dynamic_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(::GetDlgItem(d, CUniCloudDlg::kSwitchId)));
    ASSERT_NE(box, nullptr) << "the framework's check box";
    RECT r{};
    box->GetWindowRect(&r);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    platform::gui::InjectMouseMove(middle);
    platform::gui::InjectMouseButton(middle, platform::gui::MouseButton::Left, true);
    platform::gui::InjectMouseButton(middle, platform::gui::MouseButton::Left, false);
    // Injected input has to pass through the message queue, so the test pumps until the switch has
    // taken effect before it looks at the fields.
    ASSERT_TRUE(PumpUntil([&] { return dialog.m_enabled == 1; }));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));

    const HWND password = ::GetDlgItem(d, CUniCloudDlg::kPasswordId);
    EXPECT_NE(::SendMessage(password, EM_GETPASSWORDCHAR, 0, 0), 0);
    // Known text goes onto the clipboard first, so that a copy which did happen would show as a
    // change.
    platform::gui::GetHost()->SetClipboardUtf8("vorher");
    ::SendMessage(password, EM_SETSEL, 0, -1);
    ::SendMessage(password, WM_COPY, 0, 0);
    ::SendMessage(password, WM_CUT, 0, 0);
    std::string clipboard;
    platform::gui::GetHost()->GetClipboardUtf8(clipboard);
    EXPECT_EQ(clipboard, "vorher");
    // WM_CUT must not delete the text either, so the field still holds the whole password.
    EXPECT_EQ(Text(password), kPassword);
    dialog.DestroyWindow();
}

// With no record type registered the account is tried with the cloud database client, the
// password as its MD5.
TEST_F(CloudLoginDialogTest, RefusalsOfTheCloudDatabaseShowTheirBoxesAndKeepTheDialogOpen)
{
    // The accounts are stored with the password's MD5 in hex, the form in which the client sends
    // it. The second account has the right password but is marked with "sperren", so its login
    // succeeds and the dialog itself has to refuse it.
    ASSERT_TRUE(database.AddAccount(kUser, Md5Hex(kPassword)));
    ASSERT_TRUE(database.AddAccount("gesperrt", Md5Hex(kPassword), {{"id", "2"}, {"sperren", "1"}}));
    // The dialog logs in with this same shared client, which is why its result code and error text
    // can be read after the run.
    CloudClient& client = GetCloudClient();
    // A success code is not enough to be accepted: both the locked account and the answer without
    // a row end with kSuccess and still show a box.
    const struct {
        const char* name;
        const char* user;
        const char* password;
        int result;         // the server's result for the login (its 502 and 503 are codes 5 and 6), 0: its own
        const char* mode;   // a fault of the login, or none
        int code;
        CString box;        // empty: the client's own text
    } cases[] = {
        {"wrong password", kUser, "falsch", 0, nullptr, CloudClient::kWrongUserOrPassword,
         Branded(CUniCloudDlg::kWrongAccountText)},
        {"user not registered", kUser, kPassword, 502, nullptr, CloudClient::kUserNotRegistered,
         Branded(CUniCloudDlg::kWrongAccountText)},
        {"locked drive", "gesperrt", kPassword, 0, nullptr, CloudClient::kSuccess, Branded(CUniCloudDlg::kLockedText)},
        {"no connection", kUser, kPassword, 0, "close", CloudClient::kNoConnection, CString()},
        {"query error", kUser, kPassword, 501, nullptr, CloudClient::kQueryError, CString()},
        {"success without a row", kUser, kPassword, 1, nullptr, CloudClient::kSuccess,
         "<h1><red>" + Branded(CloudClient::kErrorTitleText) + "</red></h1><br><br>" + Branded(29972)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fault set up for one case must not reach the next. The accounts added above have to
        // survive this call, since the locked case logs in with one of them.
        ASSERT_TRUE(database.Clear());
        if (c.result) {
            ASSERT_TRUE(database.FailWithResult("login", c.result, -1));
        }
        if (c.mode) {
            ASSERT_TRUE(database.Fail("login", c.mode, -1));
        }
        RecordingCloudDlg dialog(&owner);
        dialog.m_enabled = 1;
        bool open = false;
        // The third step runs once the box has gone and finds the dialog still on screen. IDCANCEL
        // then ends it.
        EXPECT_EQ(Run(dialog, {Enter(c.user, c.password), Press(IDOK), [&](HWND d) { open = ::IsWindowVisible(d); },
                               Press(IDCANCEL)}),
                  IDCANCEL);
        EXPECT_TRUE(open);
        ASSERT_EQ(dialog.boxes.size(), 1u);
        // The client's text depends on its last login, so it can be fetched only after the run.
        const CString expected = c.box.IsEmpty() ? client.GetErrorText(false) : c.box;
        EXPECT_EQ(dialog.boxes[0].text, expected);
        EXPECT_EQ(dialog.boxes[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(dialog.boxes[0].autoCloseSeconds, 0);
        EXPECT_EQ(client.m_resultCode, c.code);
        // In these cases the expected text comes from the client itself. Looking up the code's own
        // text in it keeps the comparison from passing on an empty or unrelated message.
        if (c.box.IsEmpty()) {
            EXPECT_NE(expected.Find(Branded(CloudClient::kResultTextBase + static_cast<UINT>(c.code))), -1)
                << "the code's own text";
        }
        const auto requests = database.Requests();
        ASSERT_FALSE(requests.empty());
        // The line breaks on both sides make this match a whole line of the request: the MD5 of
        // the password as typed, even when it is the wrong one.
        EXPECT_NE(requests.back().body.Find(CString("\npw==") + Md5Hex(c.password) + "\n"), -1);
    }
}

TEST_F(CloudLoginDialogTest, CheckingGoodCredentialsShowsSuccessAndOkThenCloses)
{
    ASSERT_TRUE(database.AddAccount(kUser, Md5Hex(kPassword)));
    RecordingCloudDlg dialog(&owner);
    dialog.m_enabled = 1;
    bool open = false;
    // The dialog must still be open after the check's box, otherwise the last step could not press
    // OK.
    EXPECT_EQ(Run(dialog, {Enter(kUser, kPassword), Press(CUniCloudDlg::kCheckId),
                           [&](HWND d) { open = ::IsWindowVisible(d); }, Press(IDOK)}),
              IDOK);
    EXPECT_TRUE(open);
    // One box for two logins: the check reports its success, while the OK that follows closes
    // without a message.
    ASSERT_EQ(dialog.boxes.size(), 1u);
    EXPECT_EQ(dialog.boxes[0].text, Branded(CUniCloudDlg::kCheckedText));
    EXPECT_EQ(dialog.boxes[0].style, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(dialog.boxes[0].autoCloseSeconds, 0);
    EXPECT_EQ(Logins(database), 2u) << "the check and OK each log in";
    EXPECT_EQ(dialog.m_user, kUser);
    EXPECT_EQ(dialog.m_password, kPassword);
}

// With a record type registered the account is tried with a drive client of its own.
TEST_F(CloudLoginDialogTest, WithRecordTypesTheDriveChecksTheAccountWithAClientOfItsOwn)
{
    UseDrive();
    // The same title and text the database test expects for a success without a row. Here it
    // stands in the box when the drive's error answer carries no text of its own.
    const CString unknown = "<h1><red>" + Branded(CloudClient::kErrorTitleText) + "</red></h1><br><br>" + Branded(29972);
    // For status 500 the "error" text of the answer is shown as it is, so "kaputt" is the whole
    // box. For 404 the answer's text is ignored and the box is the one for a wrong password.
    const struct {
        const char* name;
        const char* password;
        int status;        // answered to the login, 0: the drive's own answer
        const char* body;
        CString box;       // empty: accepted
    } cases[] = {
        {"wrong password", "falsch", 0, "", Branded(CUniCloudDlg::kWrongAccountText)},
        {"404", kPassword, 404, "{\"error\":\"not found\"}", Branded(CUniCloudDlg::kWrongAccountText)},
        {"server error", kPassword, 500, "{\"error\":\"kaputt\"}", "kaputt"},
        {"server error without a text", kPassword, 500, "{}", unknown},
        {"good account", kPassword, 0, "", CString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(drive.Clear());
        if (c.status) {
            ASSERT_TRUE(drive.FailWithStatus("login", c.status, c.body, -1));
        }
        RecordingCloudDlg dialog(&owner);
        dialog.m_enabled = 1;
        const bool accepted = c.box.IsEmpty();
        std::vector<Step> steps = {Enter(kUser, c.password), Press(IDOK)};
        // An accepted account closes the dialog on OK, so a cancel step would never run and Run
        // would report a step short.
        if (!accepted) steps.push_back(Press(IDCANCEL));
        EXPECT_EQ(Run(dialog, std::move(steps)), accepted ? IDOK : IDCANCEL);
        EXPECT_GE(Logins(drive), 1u);
        // With a record type registered the check must go to the drive alone, although the
        // database simulator is running too.
        EXPECT_EQ(Logins(database), 0u);
        if (accepted) {
            EXPECT_TRUE(dialog.boxes.empty());
        } else {
            ASSERT_EQ(dialog.boxes.size(), 1u);
            EXPECT_EQ(dialog.boxes[0].text, c.box);
            EXPECT_EQ(dialog.boxes[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
        }
        EXPECT_FALSE(GetDriveClient().HasToken()) << "the service's client is not touched";
    }
}

TEST_F(CloudLoginDialogTest, TheLinksOpenTheMakersHostOnlyAsAWebAddress)
{
    ShellOpenStub stub;
    // Declared after the stub, so the path is put back before the stub goes.
    platform::ScopedShellOpenPath path(stub.Folder());
    CUniCloudDlg dialog(&owner);
    ASSERT_TRUE(dialog.Create(CUniCloudDlg::kTemplateId, &owner));
    const struct {
        const char* makerHost;
        const char* opened;  // nullptr: nothing opens
    } cases[] = {
        {"maker.example", "https://maker.example"},
        {"http://maker.example/drive", "http://maker.example/drive"},
        {"file:///etc/passwd", nullptr},
        {"maker.example --new-window", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.makerHost);
        // The host is written after the dialog was created, so each click has to read the setting
        // anew.
        ASSERT_TRUE(CUniStammdaten().WriteGlobal(kMakerHostKey, c.makerHost));
        for (UINT link : {CUniCloudDlg::kInfoLinkId, CUniCloudDlg::kOrderLinkId}) {
            dialog.SendMessage(WM_COMMAND, link, 0);
            // When nothing should open, the whole wait is spent, so it is kept at 200. The 3000 is
            // an upper limit for a call that is expected.
            const auto call = stub.TakeCall(c.opened ? 3000 : 200);
            if (!c.opened) {
                EXPECT_FALSE(call);
                continue;
            }
            ASSERT_TRUE(call);
            // The address arrives as one single argument, with nothing before or after it.
            EXPECT_EQ(*call, (std::vector<std::string>{c.opened}));
        }
    }
    dialog.DestroyWindow();
}

TEST_F(CloudLoginDialogTest, TheInstalledDialogWorksOnTheCopiesAndGivesTrueOnlyOnOk)
{
    InstallCloudLoginDialog();
    // Only "bert" with "neu" exists, so the accepted OK further down also proves that the split
    // user and password were the ones checked.
    ASSERT_TRUE(database.AddAccount("bert", Md5Hex("neu")));
    CloudLogin login{false, "anna", "alt"};
    {
        // The typed text changes the dialog's own fields before the cancel, so the untouched login
        // afterwards shows that the dialog had only copies.
        guitest::ModalScript script(owner, {[](HWND d) {
                                                EXPECT_EQ(Text(::GetDlgItem(d, CUniCloudDlg::kUserId)), "anna");
                                                ::SetDlgItemText(d, CUniCloudDlg::kUserId, "bert:neu");
                                            },
                                            Press(IDCANCEL)});
        EXPECT_FALSE(RunCloudLoginDialog(login, &owner));
    }
    EXPECT_EQ(login.user, "anna");
    EXPECT_EQ(login.password, "alt");

    // With the switch on, OK has to pass the account check before the new values are handed back.
    login.enabled = true;
    {
        guitest::ModalScript script(owner, {[](HWND d) { ::SetDlgItemText(d, CUniCloudDlg::kUserId, "bert:neu"); },
                                            Press(IDOK)});
        EXPECT_TRUE(RunCloudLoginDialog(login, &owner));
        EXPECT_EQ(script.StepsRun(), 2u);
    }
    EXPECT_TRUE(login.enabled);
    EXPECT_EQ(login.user, "bert");
    EXPECT_EQ(login.password, "neu");
}

// The dialog as staff see it, in the terminal's look, on a small and a large screen: in German
// with the switch on, in English with it off: cloud-login-<language>-<width>.png.
struct Screen {
    int width;
    int height;
};
// GoogleTest finds this by name and prints a failing parameter as "800x600" instead of its raw
// bytes.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.width << "x" << screen.height; }

class CloudLoginDialogSample : public uitest::UiTest, public ::testing::WithParamInterface<Screen> {
protected:
    // The host's screen gets the parameter's size before any window is made, so centring and
    // layout work with that size.
    CloudLoginDialogSample() : uitest::UiTest(SIZE{GetParam().width, GetParam().height})
    {
        InstallControlFactory();
        ApplyDarkTheme();
        SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
        owner.CreateTop(RECT{0, 0, GetParam().width, GetParam().height});
    }
    // The language and the translation table are global, so they are put back for the tests that
    // follow.
    ~CloudLoginDialogSample() override
    {
        owner.DestroyWindow();
        SetControlFactory(nullptr);
        SetCurrentLanguage(0);
        GetTranslationTable().Clear();
    }

    guitest::ProbeWnd owner;
};

TEST_P(CloudLoginDialogSample, InGermanAndEnglish)
{
    // German comes first because it needs no table. The English pass changes the global language
    // and would otherwise spoil it.
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        if (english) {
            // The language and its table are set before the dialog is created, so that its
            // captions can come out in English.
            SetCurrentLanguage(2);
            ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
        }
        CUniCloudDlg dialog(&owner);
        // The switch differs by language, so the two pictures show both the enabled and the
        // disabled fields. The last check on the password field follows the same rule.
        dialog.m_enabled = english ? 0 : 1;
        dialog.m_user = "studio-sonne";
        dialog.m_password = kPassword;
        ASSERT_TRUE(dialog.Create(CUniCloudDlg::kTemplateId, &owner));
        dialog.CenterWindow();
        dialog.ShowWindow(SW_SHOW);
        host.Pump();
        const HWND d = dialog.m_hWnd;
        EXPECT_EQ(Text(::GetDlgItem(d, CUniCloudDlg::kSwitchId)),
                  english ? "<b>Use Nubilo Clouddrive" : "<b>Nubilo-Clouddrive verwenden");
        // The literal is split after \xFC because "f" and "e" are hex digits too, and the escape
        // would otherwise take them in.
        EXPECT_EQ(Text(::GetDlgItem(d, CUniCloudDlg::kCheckId)), english ? "Check" : "Pr\xFC" "fen");
        EXPECT_EQ(Text(::GetDlgItem(d, CUniCloudDlg::kPasswordId)), kPassword);
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(d, CUniCloudDlg::kPasswordId)) != FALSE, !english);
        const std::string name = std::string(VEK_BINARY_DIR) + "/cloud-login-" + (english ? "en" : "de") + "-" +
                                 std::to_string(GetParam().width) + ".png";
        EXPECT_TRUE(platform::gui::WriteWindowPng(d, name));
        dialog.DestroyWindow();
    }
}

// The width alone names the test and the picture, so two screens of the same width would clash in
// both.
INSTANTIATE_TEST_SUITE_P(Screens, CloudLoginDialogSample, ::testing::Values(Screen{800, 600}, Screen{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

} // namespace
