/*
 * Checks that the free functions for message boxes, window messages, dialogs and the clipboard
 * pass their calls to the installed interface, and give harmless refusals when there is none. The
 * fake records each box and message and returns the answers set by the test. One process-wide
 * pointer names the installed interface, so an object must be uninstalled or replaced before it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "platform/UiServices.h"
#include "tests/platform/FakeUiServices.h"

TEST(UiServices, WithoutUserInterfaceAnswersAsWithoutMainWindow)
{
    // Holds only if earlier tests took their interface down again, as ScopedFakeUi does in its
    // destructor.
    ASSERT_EQ(platform::GetUiServices(), nullptr);
    // A question that nobody can see counts as cancelled, so callers do not go on as if it had
    // been confirmed.
    EXPECT_EQ(platform::UiMessageBox("<h1>Dateifehler", MB_ICONEXCLAMATION, 0), IDCANCEL);
    EXPECT_FALSE(platform::PostToMainWindow(WM_CARD_ID, 0, 0));
    EXPECT_EQ(platform::SendToMainWindow(WM_JSON_REQUEST, 53357, 0), 0);
    EXPECT_FALSE(platform::HasMainWindow());
    EXPECT_FALSE(platform::IsUiThread());
    EXPECT_EQ(platform::RunOpenFileDialog("PDF|*.pdf||", "a.pdf"), "");
    CString text = "unchanged";
    EXPECT_FALSE(platform::SetClipboardText("x"));
    EXPECT_FALSE(platform::GetClipboardText(text));
}

TEST(UiServices, CallsReachTheInstalledInterface)
{
    platform::ScopedFakeUi ui;
    // Differs from the fake's default IDOK, so the result must have come through the interface;
    // the 7 below serves the same purpose.
    ui.boxAnswer = IDNO;
    ui.sendAnswer = 7;
    ui.dialogAnswer = "/tmp/out.pdf";
    EXPECT_EQ(platform::UiMessageBox("Weiter?", MB_YESNO | MB_DEFBUTTON2, 5), IDNO);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].style, MB_YESNO | MB_DEFBUTTON2);
    EXPECT_EQ(ui.boxes[0].autoCloseSeconds, 5);
    EXPECT_TRUE(platform::PostToMainWindow(WM_LIVE_DATA, 0, 42));
    ASSERT_EQ(ui.posted.size(), 1u);
    // Fixes the number behind the name, so a shift in the message constants is noticed.
    EXPECT_EQ(ui.posted[0].message, WM_USER + 117);
    EXPECT_EQ(platform::SendToMainWindow(WM_JSON_REQUEST, 1, 2), 7);
    EXPECT_EQ(platform::RunSaveFileDialog("PDF|*.pdf||", "", "pdf"), "/tmp/out.pdf");
    CString text;
    EXPECT_TRUE(platform::SetClipboardText("4711"));
    EXPECT_TRUE(platform::GetClipboardText(text));
    EXPECT_EQ(text, "4711");

    // An installed interface without a main window must answer like no interface at all: the box
    // gives IDCANCEL although boxAnswer is still IDNO.
    ui.hasMainWindow = false;
    EXPECT_EQ(platform::UiMessageBox("x", MB_OK), IDCANCEL);
    EXPECT_FALSE(platform::PostToMainWindow(WM_CARD_ID, 0, 0));
    EXPECT_EQ(platform::SendToMainWindow(WM_CARD_ID, 0, 0), 0);
}

TEST(UiServices, CaptionsReachTheInterfaceAndServicesWithoutCaptionsShowTheStylesButtons)
{
    platform::ScopedFakeUi ui;
    // One prepared answer for two boxes: the first takes IDCANCEL, and the second falls back to
    // boxAnswer, still IDOK.
    ui.boxAnswers = {IDCANCEL};
    EXPECT_EQ(platform::UiMessageBox("Nochmals?", MB_OKCANCEL, 60, "Wiederholen|Abbrechen"), IDCANCEL);
    EXPECT_EQ(platform::UiMessageBox("Weiter?", MB_OKCANCEL), IDOK) << "the answers in turn, then boxAnswer";
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].captions, "Wiederholen|Abbrechen");
    EXPECT_EQ(ui.boxes[0].autoCloseSeconds, 60);
    EXPECT_TRUE(ui.boxes[1].captions.IsEmpty());

    // Services that have no captions of their own show the box with the style's buttons.
    struct WithoutCaptions : platform::FakeUiServices {
        int MessageBoxWithCaptions(const CString& text, const CString& captions, UINT style, int seconds) override
        {
            // Skips the fake's override and runs the base version, which drops the captions and
            // ends in the fake's MessageBox. The box is therefore recorded with empty captions.
            return UiServices::MessageBoxWithCaptions(text, captions, style, seconds);
        }
    } plain;
    // Takes the place of ui, which stays alive but gets no calls for now.
    platform::InstallUiServices(&plain);
    plain.boxAnswer = IDNO;
    EXPECT_EQ(platform::UiMessageBox("Speichern?", MB_YESNO, 0, "Speichern|Verwerfen"), IDNO);
    // Must come before the end of the test: plain is destroyed first, and the installed pointer
    // would otherwise still refer to it.
    platform::InstallUiServices(&ui);
    ASSERT_EQ(plain.boxes.size(), 1u);
    EXPECT_EQ(plain.boxes[0].text, "Speichern?");
    EXPECT_TRUE(plain.boxes[0].captions.IsEmpty());
}
