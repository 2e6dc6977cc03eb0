/*
 * Runs the silent update from the version query through the user's question and the download to
 * the installer's start, against the local server. The message box is faked and answers with
 * ui.boxAnswer, and the download dialog is a callback that downloads without a window. What
 * happened is read from the recorded boxes, from shown, from the server's request list and from
 * the installer's own record. The fixture offers version 140 to a program that is 132, so a test
 * changes just the step it is about.
 */
#include "data/update/OnlineUpdate.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/update/InstallerDownloadDialog.h"
#include "data/update/UpdateHttp.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/Translation.h"
#include "tests/data/update/UpdateServerFixture.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/support/Eventually.h"

namespace {

constexpr UINT kTerminalVersionResource = 100;  // "132"

std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

class OnlineUpdateTest : public UpdateServerTest {
protected:
    void SetUp() override
    {
        UpdateServerTest::SetUp();
        ASSERT_TRUE(ConfigureKey("maker"));
        GetProductDescriptor().versionResource = kTerminalVersionResource;
        Serve("getversion.php", Page("version=140\nsize=30\n"));
    }
    void TearDown() override
    {
        // The callback is kept outside the fixture and may hold its this pointer, so it has to go
        // before the fixture does.
        SetInstallerDownloadDialog(nullptr);
        UpdateServerTest::TearDown();
    }

    // A dialog that downloads as the real one does, without a window, and records what it got.
    void InstallDownloadingDialog()
    {
        SetInstallerDownloadDialog([this](const InstallerDownload& download, CWnd*) {
            // Set before the download, so it tells that the dialog was reached even when the
            // download then fails.
            shown = download;
            std::atomic<int> cancel {0};
            return DownloadToFile(GetMakerHost(), download.path, download.target, nullptr, download.range, cancel);
        });
    }
    // The installer and its good signature on the server.
    void ServeSignedInstaller() const
    {
        const std::string installer = ReadFile(FAKE_INSTALLER);
        Serve("download/vekupd.exe", installer);
        // 140 has to match the version in SetUp's reply, since the signature covers that number
        // too.
        Serve("download/vekupd.exe.sig", SignRelease("maker", 140, installer));
    }
    bool Downloaded() const
    {
        const auto requests = Requests();
        // Looks at the start of the entry only. The blank after the path matters: without it
        // "/download/vekupd.exe.sig" would count as the installer.
        return std::any_of(requests.begin(), requests.end(),
                           [](const std::string& r) { return r.rfind("/download/vekupd.exe ", 0) == 0; });
    }

    platform::ScopedFakeUi ui;
    std::optional<InstallerDownload> shown;
};

TEST_F(OnlineUpdateTest, OnlyANewerVersionThanTheOwnResourceIsAskedFor)
{
    EXPECT_EQ(OwnVersionNumber(), 132);
    Serve("getversion.php", Page("version=132\nsize=30\n"));
    EXPECT_FALSE(SilentInternetUpdate(kInstallerName, nullptr));
    EXPECT_TRUE(ui.boxes.empty()) << "the own version is not offered";

    Serve("getversion.php", Page("version=140\nsize=30\n"));
    InstallDownloadingDialog();
    ui.boxAnswer = IDNO;  // also what the box answers when it closes by itself
    EXPECT_FALSE(SilentInternetUpdate(kInstallerName, nullptr));
    // Two calls were made and one box is there: the one for 140.
    ASSERT_EQ(ui.boxes.size(), 1u);
    CString question;
    LoadText(question, kNewVersionQuestionId);
    EXPECT_EQ(ui.boxes[0].text, question);
    // MB_DEFBUTTON2 presets the second button, No, so pressing Enter alone doesn't agree to the
    // update.
    EXPECT_EQ(ui.boxes[0].style, UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(ui.boxes[0].autoCloseSeconds, 60);
    // After No the dialog isn't reached and the server isn't asked for the installer.
    EXPECT_FALSE(shown.has_value());
    EXPECT_FALSE(Downloaded());

    GetProductDescriptor().versionResource = 29040;  // the framework's default, a missing text
    // Without a version text the number is 0.
    EXPECT_EQ(OwnVersionNumber(), 0);
}

TEST_F(OnlineUpdateTest, YesDownloadsThroughTheDialogAndStartsTheSignedInstaller)
{
    ServeSignedInstaller();
    InstallDownloadingDialog();
    ui.boxAnswer = IDYES;
    ASSERT_TRUE(SilentInternetUpdate(kInstallerName, nullptr));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->path, "download/vekupd.exe");
    EXPECT_EQ(shown->target, GetProgramPath(kInstallerName));
    EXPECT_EQ(shown->range, 30) << "the size of the version reply";
    EXPECT_EQ(ReadFile(GetProgramPath(kInstallerName).str()), ReadFile(FAKE_INSTALLER));
    // Waits for the installer's own process to write its record, and for exactly one start.
    ASSERT_TRUE(Eventually([&] { return RecordedStarts().size() == 1; }));
    const std::vector<std::string> requests {
        "/getversion.php?pid=vek nubilo/1.0",
        "/download/vekupd.exe nubilo/1.0",
        "/download/vekupd.exe.sig nubilo/1.0",
    };
    // The order counts too: the signature is fetched after the download, and no request is made
    // twice.
    EXPECT_EQ(Requests(), requests);
}

TEST_F(OnlineUpdateTest, WithoutAWholeSignedDownloadNothingStarts)
{
    // Yes throughout, so a declined question is never the reason that nothing starts.
    ui.boxAnswer = IDYES;
    ServeSignedInstaller();

    // No dialog installed: nothing is downloaded.
    EXPECT_FALSE(SilentInternetUpdate(kInstallerName, nullptr));
    EXPECT_FALSE(Downloaded());

    // A cancelled download, with a good installer left from an earlier one.
    PlaceInstaller();
    // Returns false and leaves the disk alone. The installer there and the signature on the server
    // belong together, so the failed download alone has to stop the start.
    SetInstallerDownloadDialog([](const InstallerDownload&, CWnd*) { return false; });
    EXPECT_FALSE(SilentInternetUpdate(kInstallerName, nullptr));

    // A download whose signature does not verify.
    Serve("download/vekupd.exe.sig", SignRelease("maker", 140, "other bytes"));
    // Stays installed for the rest of the test, so the cases below differ in the signature alone.
    InstallDownloadingDialog();
    EXPECT_FALSE(SilentInternetUpdate(kInstallerName, nullptr));
    // The download did take place, so the refusal came after it.
    EXPECT_TRUE(Downloaded());

    // An older release, signed as what it is, offered as the newer version.
    const std::string older = ReadFile(FAKE_INSTALLER);
    // The reply still offers 140, so the check expects "140\n" before the bytes while this
    // signature covers "131\n" and the bytes.
    Serve("download/vekupd.exe.sig", SignRelease("maker", 131, older));
    EXPECT_FALSE(SilentInternetUpdate(kInstallerName, nullptr));
    Serve("download/vekupd.exe.sig", Sign("maker", older));
    EXPECT_FALSE(SilentInternetUpdate(kInstallerName, nullptr)) << "a signature over the bytes alone";
    // Nothing clears the record within the test, so this covers all five refusals.
    EXPECT_TRUE(RecordedStarts().empty());
}

} // namespace
