/*
 * Starts the downloaded installer under real Ed25519 signatures, with a local server handing out
 * the signature and a fake installer that records its own starts. A start needs a usable key, an
 * announced version above the running 132, and a signature over the version's line followed by the
 * exact bytes on disk. Refusals are judged by the return value, by the requests the server saw and
 * by the record staying empty. The SealedFile tests at the end take the sealed copy by itself: its
 * bytes, its bound and the lead placed before it.
 */
#include "data/update/InstallerStart.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/update/InstallerSignature.h"
#include "data/update/SealedFile.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "platform/profile/AppProfile.h"
#include "tests/data/update/UpdateServerFixture.h"
#include "tests/platform/TempDir.h"
#include "tests/support/Eventually.h"
#include "tests/support/RunCommand.h"

namespace {

constexpr int kAnnounced = 140;  // the version the update offers; the program's own is 132

class InstallerStartTest : public UpdateServerTest {
protected:
    void SetUp() override
    {
        // Has to run first: it makes the keys folder and gives the profile its own settings
        // folder, and ConfigureKey writes to both.
        UpdateServerTest::SetUp();
        ASSERT_TRUE(ConfigureKey("maker"));
        GetProductDescriptor().versionResource = 100;  // "132"
    }
    void ServeSignature(const std::string& signature) const { Serve("download/vekupd.exe.sig", signature); }
};

TEST_F(InstallerStartTest, AGoodSignatureStartsTheInstallerOnceAsItIs)
{
    // Blanks, quotes and a command substitution in the folder's name are only characters.
    const std::string folder = Path("Programme 'neu' \"alt\" $(touch injected) ;x");
    std::filesystem::create_directories(folder);
    // Comes before PlaceInstaller, which writes to the program folder set at that moment.
    SetProgramFolder((folder + "/").c_str());
    ServeSignature(SignRelease("maker", kAnnounced, PlaceInstaller()));

    ASSERT_TRUE(StartSignedInstaller(kInstallerName, kAnnounced));
    // The installer runs as a process of its own, so its record appears some time after the call
    // returns. A block counts once its "end" line is there, so the comparison below sees a whole
    // one.
    ASSERT_TRUE(Eventually([&] { return !RecordedStarts().empty(); }));
    const std::vector<std::string> expected {
        "argc=1",
        "arg=" + folder + "/vekupd.exe",
        "cwd=" + folder,
        "NubiloUpdate=" + folder + "/",
    };
    EXPECT_EQ(RecordedStarts(), std::vector<std::vector<std::string>> {expected});
    // A shell running the substitution would have left the file in its working directory, so the
    // test's folder and the program folder are both looked at.
    EXPECT_FALSE(std::filesystem::exists(Path("injected")));
    EXPECT_FALSE(std::filesystem::exists(folder + "/injected"));
    // The signature is the one thing fetched; the installer is taken from the disk.
    EXPECT_EQ(Requests(), std::vector<std::string> {"/download/vekupd.exe.sig nubilo/1.0"});
}

TEST_F(InstallerStartTest, AnySignatureThatDoesNotVerifyStartsNothing)
{
    const std::string installer = PlaceInstaller();
    const std::string good = SignRelease("maker", kAnnounced, installer);
    // The cases below rely on this length: byte 10 exists, and 63 bytes are one too few. It also
    // catches a failed openssl run, which returns an empty text.
    ASSERT_EQ(good.size(), 64u);
    std::string flipped = good;
    // Flips the lowest bit, so the byte surely differs while the length stays 64.
    flipped[10] ^= 1;
    const struct {
        const char* name;
        std::string signature;
        // False leaves the file off the server, which is another case than a file with no bytes in
        // it.
        bool served;
    } cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"for other bytes", SignRelease("maker", kAnnounced, installer + "x"), true},
        {"over the bytes alone", Sign("maker", installer), true},
        {"for an older version", SignRelease("maker", 139, installer), true},
        {"for the version without its line feed", Sign("maker", std::to_string(kAnnounced) + installer), true},
        {"made with another key", SignRelease("stranger", kAnnounced, installer), true},
        {"one bit changed", flipped, true},
        {"cut short", good.substr(0, 63), true},
        {"the good one, longer than the bound", good + std::string(kSignatureLimit, '\0'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the signature of the case before, so each case meets its own or none.
        std::filesystem::remove(Path("server/download/vekupd.exe.sig"));
        if (c.served)
            ServeSignature(c.signature);
        EXPECT_FALSE(StartSignedInstaller(kInstallerName, kAnnounced));
    }
    // From here the signature is the good one, and what varies is the installer on disk or the
    // announced version.
    ServeSignature(good);
    std::filesystem::remove(GetProgramPath(kInstallerName).str());
    EXPECT_FALSE(StartSignedInstaller(kInstallerName, kAnnounced)) << "no installer downloaded";
    WriteFile(GetProgramPath(kInstallerName).str(), installer + "tail");
    EXPECT_FALSE(StartSignedInstaller(kInstallerName, kAnnounced)) << "the installer changed after signing";
    WriteFile(GetProgramPath(kInstallerName).str(), installer);
    // 139 is still above 132, so comparing versions wouldn't refuse it. The signature does: it
    // covers "140\n" and the bytes, not "139\n" and the bytes.
    EXPECT_FALSE(StartSignedInstaller(kInstallerName, 139)) << "announced as another version than signed";

    ServeSignature(SignRelease("maker", kAnnounced, "#!/bin/sh\n"));
    WriteFile(GetProgramPath(kInstallerName).str(), "#!/bin/sh\n");
    // With a valid signature and the execute permission in place, neither can be the reason for
    // the refusal.
    std::filesystem::permissions(GetProgramPath(kInstallerName).str(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(StartSignedInstaller(kInstallerName, kAnnounced))
        << "a signed script does not start: it would need a shell";

    usleep(200 * 1000);  // a start would have recorded itself by now
    // The record isn't cleared between the cases, so this one look covers every refusal above.
    EXPECT_TRUE(RecordedStarts().empty());
}

// A release signed as what it is, the running version or an older one, is not offered as newer.
TEST_F(InstallerStartTest, OnlyAVersionAboveTheRunningOneStarts)
{
    const std::string installer = PlaceInstaller();
    // Each version is signed correctly as itself, which leaves the comparison with 132 as the
    // reason to refuse. 132 itself is the edge: equal is not newer.
    for (const int version : {132, 131, 0, -1}) {
        SCOPED_TRACE(version);
        ServeSignature(SignRelease("maker", version, installer));
        EXPECT_FALSE(StartSignedInstaller(kInstallerName, version));
    }
    // The version is compared before the signature is fetched, so the server sees no request.
    EXPECT_TRUE(Requests().empty());
    usleep(200 * 1000);
    EXPECT_TRUE(RecordedStarts().empty());
}

TEST_F(InstallerStartTest, WithoutAUsableKeyNothingIsFetchedOrStarted)
{
    ServeSignature(SignRelease("maker", kAnnounced, PlaceInstaller()));
    // A well-formed public key of another kind: it reads as PEM but is no Ed25519 key.
    const std::string ecKey = Path("keys/ec.pem");
    ASSERT_EQ(RunCommand({"openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out",
                          ecKey}),
              0);
    ASSERT_EQ(RunCommand({"openssl", "pkey", "-in", ecKey, "-pubout", "-out", ecKey + ".pub"}), 0);
    // In turn no key, a key of the wrong kind, and a text that isn't PEM. Each replaces the good
    // key that SetUp stored.
    for (const std::string& key : {std::string(), ReadFile(ecKey + ".pub"), std::string("maker")}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(platform::GetAppProfile().WriteProfileString(kUpdateProfileSection, kInstallerKeyEntry, key.c_str()));
        EXPECT_FALSE(StartSignedInstaller(kInstallerName, kAnnounced));
    }
    // The signature on the server is good, so an empty list shows that the key is checked before
    // anything is fetched.
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(RecordedStarts().empty());
}

TEST_F(InstallerStartTest, TheKeyReadsWithItsLineBreaksKeptOrTurnedIntoBlanks)
{
    const std::string pem = MakeKey("maker");
    const std::string signature = Sign("maker", "data");
    // The same text with one blank for each line break; both forms have to give the same key.
    std::string blanks = pem;
    for (char& c : blanks)
        if (c == '\n')
            c = ' ';
    for (const std::string& key : {pem, blanks}) {
        EXPECT_TRUE(VerifyInstallerSignature(key.c_str(), "data", signature)) << key;
        // One letter differs from the signed "data", which shows that the key really checks the
        // bytes.
        EXPECT_FALSE(VerifyInstallerSignature(key.c_str(), "date", signature)) << key;
    }
    // Through the registry store the line breaks survive.
    platform::GetAppProfile().SetRegistryKey("Nubilo");
    const bool written = platform::GetAppProfile().WriteProfileString(kUpdateProfileSection, kInstallerKeyEntry,
                                                                      pem.c_str());
    const CString stored = GetInstallerPublicKey();
    // Put back before the assertion, which would leave the test at once and keep the registry
    // store switched on for later tests.
    platform::GetAppProfile().SetRegistryKey("");
    ASSERT_TRUE(written);
    EXPECT_EQ(stored, pem.c_str());
}

TEST(SealedFile, TheCopyCannotBeChangedAndTheOriginalIsReadOnce)
{
    platform::TempDir folder;
    const std::string path = folder / "installer";
    { std::ofstream(path, std::ios::binary) << "original bytes"; }
    SealedFile sealed;
    ASSERT_TRUE(sealed.CopyFrom(path.c_str()));
    { std::ofstream(path, std::ios::binary) << "swapped"; }
    // The file was rewritten after CopyFrom, so the old bytes show that the copy doesn't go back
    // to the path.
    EXPECT_EQ(sealed.Bytes(), "original bytes");
    // Three ways to change the copy have to fail: a write at the current position, a cut to one
    // byte, and a write at a given offset.
    EXPECT_LT(write(sealed.Fd(), "x", 1), 0);
    EXPECT_NE(ftruncate(sealed.Fd(), 1), 0);
    EXPECT_LT(pwrite(sealed.Fd(), "x", 1, 0), 0);
    // Zero asks for no new seal, yet the kernel refuses even that once F_SEAL_SEAL is set.
    EXPECT_NE(fcntl(sealed.Fd(), F_ADD_SEALS, 0), 0) << "no seal can be taken away or added";
    EXPECT_EQ(sealed.Bytes(), "original bytes");

    std::filesystem::create_symlink(path, folder / "link");
    { std::ofstream(folder / "empty"); }
    // The link leads to a file that would be accepted under its own name, so it is refused for
    // being a link. The empty name leaves the folder itself.
    for (const std::string name : {"link", "empty", "missing", ""})
        EXPECT_FALSE(SealedFile().CopyFrom((folder / name).c_str())) << name;
}

TEST(SealedFile, TheLeadLiesRightBeforeTheCopyAndTheSizeIsBounded)
{
    platform::TempDir folder;
    const std::string path = folder / "installer";
    { std::ofstream(path, std::ios::binary) << "original bytes"; }
    // A short lead, one longer than a common 4096-byte memory page, and none.
    for (const std::string& lead : {std::string("140\n"), std::string(5000, 'v'), std::string()}) {
        SealedFile sealed;
        // 14 is the exact length of "original bytes". The lead doesn't count towards the bound, or
        // the one of 5000 bytes would fail here.
        ASSERT_TRUE(sealed.CopyFrom(path.c_str(), 14, lead));
        EXPECT_EQ(sealed.Bytes(), "original bytes");
        EXPECT_EQ(sealed.WithLead(), lead + "original bytes");
    }
    EXPECT_FALSE(SealedFile().CopyFrom(path.c_str(), 13)) << "one byte past the bound";
}

} // namespace
