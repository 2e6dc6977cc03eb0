/*
 * Checks the MD5 code against published digests, on bytes above 0x7F, before and after Final, and
 * against the md5sum command. Md5Hex hashes a whole text in one call, while an Md5 object takes
 * its Updates, then Final, and only then gives a digest.
 */
#include <gtest/gtest.h>

#include <random>

#include "foundation/bytes/Md5.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

TEST(Md5, Rfc1321TestSuite)
{
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "a", "0cc175b9c0f1b6a831c399e269772661" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
          "57edf4a22be3c955ac49da2e2107b67a" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
}

TEST(Md5, HashesAnsiBytes)
{
    // "Kühl" as Windows-1252 bytes and as UTF-8: different passwords to the web API.
    EXPECT_EQ(Md5Hex("K\xfchl"), "a81d5bf61cb71fa551d6e4e2f30e8baa");
    EXPECT_NE(Md5Hex("K\xfchl"), Md5Hex("K\xc3\xbchl"));
    Md5 open;
    // Without Final the digest is empty; Final with no Update gives the digest of zero bytes, the
    // same as for the empty text in the table above.
    EXPECT_EQ(open.HexDigest(), "");
    open.Final();
    EXPECT_EQ(open.HexDigest(), "d41d8cd98f00b204e9800998ecf8427e");
    open.Update("x", 1); // after Final: no effect
    open.Final();
    EXPECT_EQ(open.HexDigest(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, AgreesWithMd5sumAcrossBlockBoundaries)
{
    TempFolder folder;
    std::mt19937 random(7);
    // MD5 appends at least one byte and an 8-byte length to fill 64-byte blocks: 55 bytes still
    // fit in one block, 56 need a second, and 119 and 120 are the same edge one block on.
    for (const size_t length : { 55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u, 100003u }) {
        std::string bytes(length, '\0');
        for (char& c : bytes)
            c = char(random());
        const std::string path = folder / "data";
        TempFolder::WriteBytes(path, bytes);
        ASSERT_EQ(RunCommand({ "sh", "-c", "md5sum " + path + " > " + path + ".sum" }), 0);
        // md5sum prints the 32 hex digits first, then the file name.
        const std::string expected = TempFolder::ReadBytes(path + ".sum").substr(0, 32);

        // In uneven pieces, so that the block buffer is filled from every offset.
        Md5 pieces;
        // step runs from 1 to 71 and back to 1, so the longest table also gets pieces longer than
        // a block; the min cuts the last piece to what is left.
        for (size_t at = 0, step = 1; at < length; at += step, step = step % 71 + 1)
            pieces.Update(bytes.data() + at, std::min(step, length - at));
        pieces.Final();
        EXPECT_EQ(pieces.HexDigest(), expected.c_str()) << length;
        EXPECT_EQ(Md5Hex(CString(bytes)), expected.c_str()) << length;
    }
}
