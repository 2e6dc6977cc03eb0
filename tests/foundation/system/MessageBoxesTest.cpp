/*
 * Checks message boxes and file dialogs against a fake user interface that records each box and
 * supplies the answers. A test sets the wanted answer on the fake, makes the call, then inspects
 * what was recorded or returned.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

#include "foundation/system/FileDialogs.h"
#include "foundation/system/MessageBoxes.h"
#include "platform/SystemError.h"
#include "tests/platform/FakeUiServices.h"

TEST(MessageBoxes, SystemErrorBoxNamesTheErrorAndTheFile)
{
    platform::ScopedFakeUi ui;
    // ShowSystemError takes only the file name and gets the error from the last-error value, so
    // this must be set directly before the call.
    SetLastError(ENOENT);
    ShowSystemError("/srv/vek/daten/data.ini");
    ASSERT_EQ(ui.boxes.size(), 1u);
    const CString& text = ui.boxes[0].text;
    EXPECT_EQ(text.Find("<h1>Dateifehler</h1>"), 0);
    EXPECT_GE(text.Find(platform::GetSystemErrorText(ENOENT)), 0);
    EXPECT_GE(text.Find("<br><br>/srv/vek/daten/data.ini"), 0);
    EXPECT_EQ(ui.boxes[0].style, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(ui.boxes[0].autoCloseSeconds, 0);
}

TEST(MessageBoxes, BoxByIdShowsTheResourceText)
{
    platform::ScopedFakeUi ui;
    ui.boxAnswer = IDYES;
    EXPECT_EQ(ShowMessageBoxById(29020, MB_YESNO, 5), IDYES);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The resource text is shown as stored; its format placeholders are not filled in.
    EXPECT_EQ(ui.boxes[0].text, "%02d:%02d Uhr");
    EXPECT_EQ(ui.boxes[0].autoCloseSeconds, 5);
}

TEST(FileDialogs, ChoiceAndCancel)
{
    platform::ScopedFakeUi ui;
    char before[4096];
    // Choosing a file must not move the process to another working folder, so the folder is
    // compared before and after both dialogs.
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    CString path("start.pdf"), name("unchanged");
    // With no dialogAnswer set the fake acts as a cancelled dialog, and both output strings must
    // keep their old content.
    EXPECT_FALSE(ShowOpenFileDialog("PDF|*.pdf||", path, name));
    EXPECT_EQ(path, "start.pdf");
    EXPECT_EQ(name, "unchanged");
    ui.dialogAnswer = "/home/studio/out/bill.pdf";
    EXPECT_TRUE(ShowSaveFileDialog("PDF|*.pdf||", path, name));
    EXPECT_EQ(path, "/home/studio/out/bill.pdf");
    EXPECT_EQ(name, "bill.pdf");
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
}
