// A chosen picture taken into the picture folder: replaced whole, never copied onto itself, and
// nothing left behind when it cannot be copied.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "foundation/system/Folders.h"
#include "terminal/dialogs/PictureFolderCopy.h"
#include "tests/platform/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Copies real files inside a temporary folder to check how a chosen picture gets into the picture
// folder. The constructor makes the folders bilder (the target) and usb (the source) and sets the
// temporary folder as the current one; the destructor resets that. The tests look at the result
// and also count the entries of bilder, so a leftover temporary file would be noticed.
class PictureFolderCopyTest : public ::testing::Test {
protected:
    PictureFolderCopyTest()
    {
        fs::create_directories(base / "bilder");
        fs::create_directories(base / "usb");
        SetCurrentFolderForTesting((base.Path() + "/").c_str());
    }
    ~PictureFolderCopyTest() override { SetCurrentFolderForTesting(""); }

    // The stream is a temporary and closes at the end of the statement, so the content is written
    // before the next call reads it.
    static void Write(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // The empty braces are the end iterator; subfolders count as well as files.
    long Entries(const char* folder) const { return std::distance(fs::directory_iterator(base / folder), {}); }

    platform::TempDir base;
};

TEST_F(PictureFolderCopyTest, ReplacesAPictureOfTheSameNameWhole)
{
    const std::string target = base / "bilder/strand.jpg";
    Write(target, "alt");
    ::chmod(target.c_str(), 0640);
    std::string big(300 * 1024, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values. A copy that stops at a zero
    // byte or changes line ends would differ.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    Write(base / "usb/strand.jpg", big);

    EXPECT_TRUE(CopyIntoPictureFolder((base / "usb/strand.jpg").c_str()));
    EXPECT_EQ(Read(target), big) << "more than one buffer's worth";
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640)) << "the old file's rights";
    EXPECT_EQ(Entries("bilder"), 1) << "no temporary file is left";
}

TEST_F(PictureFolderCopyTest, TheFileItselfIsNotCopiedOntoItself)
{
    const std::string target = base / "bilder/bild.jpg";
    Write(target, "bild");
    // The link gives the same file another path, which a plain comparison of the path texts would
    // miss.
    fs::create_symlink(base / "bilder", base / "verweis");
    for (const std::string& path : {target, base / "verweis/bild.jpg", base / "bilder/./bild.jpg"}) {
        SCOPED_TRACE(path);
        const fs::file_time_type before = fs::last_write_time(target);
        EXPECT_TRUE(CopyIntoPictureFolder(path.c_str()));
        EXPECT_EQ(Read(target), "bild");
        // A rewrite with the same content would pass the check above; the unchanged time rules it
        // out.
        EXPECT_EQ(fs::last_write_time(target), before);
        EXPECT_EQ(Entries("bilder"), 1);
    }
}

TEST_F(PictureFolderCopyTest, WhatCannotBeCopiedLeavesThePictureFolderAsItWas)
{
    // With one file there beforehand, a count of 1 means nothing was added and nothing removed.
    Write(base / "bilder/vek_sky.jpg", "himmel");
    fs::create_directories(base / "usb/ordner.jpg");
    Write(base / "usb/fehlt-nicht.jpg", "x");
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"a missing file", base / "usb/fehlt.jpg"},
        {"a folder", base / "usb/ordner.jpg"},
        {"no file name", base / "usb/.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(CopyIntoPictureFolder(c.path.c_str()));
        EXPECT_EQ(Entries("bilder"), 1);
    }
    // Without the target folder the copy has to fail and must not create it.
    fs::remove_all(base / "bilder");
    EXPECT_FALSE(CopyIntoPictureFolder((base / "usb/fehlt-nicht.jpg").c_str())) << "no picture folder";
    EXPECT_FALSE(fs::exists(base / "bilder"));
}

} // namespace
