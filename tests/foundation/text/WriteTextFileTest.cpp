/*
 * Checks writing a text to a plain file, to a zip archive or to the clipboard. The file name
 * decides between the first two. Archives are verified with the external unzip program, which must
 * be installed, and a fake user interface records message boxes and clipboard text.
 */
#include <gtest/gtest.h>

#include "foundation/text/TextHelpers.h"
#include "foundation/text/WriteTextFile.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

TEST(WriteTextFile, PlainTextFile)
{
    TempFolder folder;
    platform::ScopedFakeUi ui;
    EXPECT_TRUE(WriteTextFile((folder / "x.txt").c_str(), "a\nb\xfc"));
    // A plain file gets CR LF line ends, whereas the archive test below expects its text back byte
    // for byte.
    EXPECT_EQ(TempFolder::ReadBytes(folder / "x.txt"), "a\r\nb\xfc");
    // A plain file that cannot be created is reported by the return value alone; a failed archive
    // also shows a box.
    EXPECT_FALSE(WriteTextFile((folder / "none/x.txt").c_str(), "a"));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(WriteTextFile, ZipArchiveWithOneEntry)
{
    TempFolder folder;
    platform::ScopedFakeUi ui;
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "count==0000000042\nname==M\xfcller\n";
    struct Case {
        const char* file;
        const char* entry;
    };
    // The entry is named after the archive without its .zip ending, which is recognised in upper
    // case too.
    for (const Case c : { Case { "x.txt.zip", "x.txt" }, Case { "X.ZIP", "X" } }) {
        const std::string path = folder / c.file;
        ASSERT_TRUE(WriteTextFile(path.c_str(), CString(text)));
        EXPECT_EQ(RunCommand({ "unzip", "-tq", path }), 0);
        const std::string out = folder / "unpacked";
        ASSERT_EQ(RunCommand({ "unzip", "-qo", path, "-d", out }), 0);
        EXPECT_EQ(TempFolder::ReadBytes(out + "/" + c.entry), text);
        // The text is 2000 copies of 31 bytes, 62000 in all, so the archive must stay below 6200
        // bytes; merely storing the text would fail.
        EXPECT_LT(TempFolder::ReadBytes(path).size(), text.size() / 10); // deflated
    }
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(WriteTextFile((folder / "none/x.zip").c_str(), "a"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].style, MB_OK);
}

TEST(WriteTextFile, ClipboardGoesThroughTheUserInterface)
{
    // This must come before the fake is created, as it checks the result when no user interface is
    // present.
    EXPECT_FALSE(CopyTextToClipboard("no user interface"));
    platform::ScopedFakeUi ui;
    EXPECT_TRUE(CopyTextToClipboard("Kabine 3"));
    EXPECT_EQ(ui.clipboard, "Kabine 3");
    ui.clipboardWorks = false;
    EXPECT_FALSE(CopyTextToClipboard("x"));
}
