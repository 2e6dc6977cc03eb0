#include <gtest/gtest.h>

#include <random>

#include "foundation/bytes/Scrambler.h"

TEST(Scrambler, FormAndRoundTrip)
{
    const CString empty = ScrambleText("", 0);
    EXPECT_EQ(empty.GetLength(), 2);
    EXPECT_EQ(UnscrambleText(empty), "");

    const CString pw = ScrambleText("Geheim!", 0);
    EXPECT_EQ(pw.GetLength(), 2 + 2 * 7);
    for (const char c : pw.str())
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << c;
    EXPECT_EQ(UnscrambleText(pw), "Geheim!");

    // Fixed seeds give fixed forms; the stored account texts depend on that.
    EXPECT_EQ(ScrambleText("abc", 7), ScrambleText("abc", 7));
    EXPECT_NE(ScrambleText("abc", 7), ScrambleText("abc", 8));
}

TEST(Scrambler, EveryByteAtEveryShift)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    for (int seed = 0; seed <= 99; ++seed)
        ASSERT_EQ(UnscrambleText(ScrambleText(CString(all), seed)).str(), all) << seed;
    // The high bytes, and a text long enough to raise the shift far above 255.
    EXPECT_EQ(UnscrambleText(ScrambleText("\xfa\xfb\xfc\xfd\xfe\xff", 99)), "\xfa\xfb\xfc\xfd\xfe\xff");
    std::string longText(2000, 'x');
    std::mt19937 random(3);
    for (size_t i = 0; i < longText.size(); i += 3)
        longText[i] = char(random() % 255 + 1);
    EXPECT_EQ(UnscrambleText(ScrambleText(CString(longText), 0)).str(), longText);
}

TEST(Scrambler, RandomShiftsDifferAndForeignTextPasses)
{
    int differing = 0;
    for (int i = 0; i < 20; ++i) {
        const CString a = ScrambleText("user@studio", 0);
        const CString b = ScrambleText("user@studio", 0);
        differing += a != b;
        EXPECT_EQ(UnscrambleText(a), "user@studio");
    }
    EXPECT_GT(differing, 10);
    // Not made by ScrambleText: no crash, characters outside the alphabet stay.
    EXPECT_NO_THROW(UnscrambleText("x-y#z"));
    EXPECT_NO_THROW(UnscrambleText("Z"));
}
