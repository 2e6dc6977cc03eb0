/*
 * Checks how a card ID from a reader is compared with the one stored for a member, and how a user
 * ID is taken from an app code. Readers may deliver the same card in other letter case, with
 * mirrored bits, with reversed byte pairs or as a decimal number, so the tests pin down which
 * forms are tried and when.
 */
#include <gtest/gtest.h>

#include "devices/live/AppCode.h"
#include "devices/members/CardIdMatching.h"

TEST(CardIdMatching, ReverseBytePairs)
{
    // Pairs change places but the two characters inside each stay in order: 12 AB 34 CD becomes CD
    // 34 AB 12.
    EXPECT_EQ(ReverseBytePairs("12AB34CD"), "CD34AB12");
    EXPECT_EQ(ReverseBytePairs("00012345"), "45230100");
    EXPECT_EQ(ReverseBytePairs("123"), "123") << "an odd length stays";
    EXPECT_EQ(ReverseBytePairs(""), "");
}

TEST(CardIdMatching, CardNumberOnlyFromDigitsAlone)
{
    struct Case {
        const char* ausweis;
        bool isNumber;
        DWORD value;
    };
    const Case cases[] = {
        {"12345", true, 12345},
        {" 00012345\t", true, 12345},
        {"4294967295", true, 4294967295u},
        {"0000000000004711", true, 4711},
        {"12345ABC", false, 0},   // a card number that merely begins with the digits
        {"12345 9", false, 0},
        {"-12345", false, 0},
        {"4294967296", false, 0}, // beyond 32 bits
        {"", false, 0},
        {"  ", false, 0},
    };
    for (const Case& c : cases) {
        DWORD value = 0;
        EXPECT_EQ(ReadCardNumber(c.ausweis, value), c.isNumber) << c.ausweis;
        if (c.isNumber) {
            // The value is checked only on success; after a refusal the tests expect nothing of
            // it.
            EXPECT_EQ(value, c.value) << c.ausweis;
        }
    }
}

// Mirroring works within each byte: 0a is 00001010, reversed 01010000, which is 50. The order of
// the bytes stays.
TEST(CardIdMatching, CaseAndMirroredBitsOfTenCharacterIds)
{
    // 0a 1b 2c 3d 4e with the bits of each byte mirrored: 50 d8 34 bc 72
    EXPECT_TRUE(MatchesCardId("0A1B2C3D4E", "0a1b2c3d4e"));
    EXPECT_TRUE(MatchesCardId("50D834BC72", "0a1b2c3d4e"));
    EXPECT_TRUE(MatchesCardId("50d834bc72", "0a1b2c3d4e"));
    EXPECT_FALSE(MatchesCardId("0a1b2c3d4f", "0a1b2c3d4e"));
    // Only IDs of exactly 10 characters are compared mirrored.
    EXPECT_FALSE(MatchesCardId("50d834bc", "0a1b2c3d"));
    EXPECT_TRUE(MatchesCardId("0a1b2c3d", "0A1B2C3D"));
    // A member without a card number is never the owner of an empty ID.
    EXPECT_FALSE(MatchesCardId("", ""));
    EXPECT_FALSE(MatchesCardId("", "0a1b2c3d4e"));
}

TEST(CardIdMatching, FormsOfOneReadId)
{
    const CardIdForms hex("0A1B2C3D4E");
    EXPECT_FALSE(hex.IsAppCode());
    EXPECT_EQ(hex.lowered, "0a1b2c3d4e");
    EXPECT_EQ(hex.mirrored.CompareNoCase("50d834bc72"), 0);
    EXPECT_EQ(hex.reversedPairs, "4e3d2c1b0a");
    EXPECT_FALSE(hex.tryNumber) << "longer than 8";

    const CardIdForms digits("00012345");
    EXPECT_EQ(digits.reversedPairs, "45230100");
    EXPECT_TRUE(digits.tryNumber);
    EXPECT_EQ(digits.number, 12345u);

    const CardIdForms odd("123456789");
    // Unlike ReverseBytePairs, which returns an odd-length text unchanged, the form is left empty
    // here. Nine digits are also too long to be tried as a number.
    EXPECT_EQ(odd.reversedPairs, "");
    EXPECT_FALSE(odd.tryNumber);
}

TEST(AppCode, AppUserIdIsTheSecondPart)
{
    // The QR prefix is skipped in any letter case, and the rest is Base64 in either alphabet, with
    // or without padding.
    EXPECT_EQ(ParseAppCode("QRMTIuQWJDNzcuMjAyNC0wNS0wMSAxMDowMDowMA=="), "AbC77");
    EXPECT_EQ(ParseAppCode("qrQrMTIuQWJDNzcuMjAyNC0wNS0wMSAxMDowMDowMA"), "AbC77") << "repeated QR, no padding";
    EXPECT_EQ(ParseAppCode("QRMTIu-_8_Lng="), "\xfb\xff?") << "URL-safe alphabet";
    EXPECT_EQ(ParseAppCode("QRMTIu+/8/Lng="), "\xfb\xff?");
    EXPECT_EQ(ParseAppCode("QRMTIub25seQ=="), "") << "fewer than three parts";
    EXPECT_EQ(ParseAppCode("QR"), "");
    EXPECT_EQ(ParseAppCode("QRQR"), "");
    EXPECT_TRUE(IsAppCode("qR12"));
    EXPECT_FALSE(IsAppCode("Q"));
}
