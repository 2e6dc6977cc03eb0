/*
 * Checks text helpers for escaping, file names, markup, code pages and leading integers. Strings
 * are single-byte ANSI text unless a test says UTF-8, so umlauts appear as one byte such as FC.
 * The escaping tests feed the output of one function into its inverse; the others compare with
 * fixed results.
 */
#include <gtest/gtest.h>

#include "foundation/text/TextHelpers.h"

TEST(TextHelpers, EscapeRoundTripsEveryByte)
{
    EXPECT_EQ(EscapeText(CString("\xe4\n")), "\\xe4\\n");
    EXPECT_EQ(EscapeText(CString("a\t\"b'\\\r\x01\x7f")), "a\\t\\\"b\\'\\\\\\r\\x01\\x7f");
    std::string all;
    // Starts at 1, so the zero byte is left out of the round trip.
    for (int b = 1; b < 256; ++b)
        all += char(b);
    const CString escaped = EscapeText(CString(all));
    for (const char c : escaped.str())
        ASSERT_TRUE(c >= 32 && c < 127) << int(c);
    EXPECT_EQ(UnescapeText(escaped).str(), all);
}

TEST(TextHelpers, UnescapeBadAndCutOffEscapes)
{
    struct Case {
        const char* text;
        std::string result;
    };
    // The results are std::string because one of them is a single zero byte, which a C string
    // could not hold. In the octal case "\101" gives A (65), then "\12" is cut off and loses the
    // backslash and the 1, leaving 2. "\777" is 511, and its low 8 bits are 255.
    const Case cases[] = {
        { "a\\", "a\\" },          // a lone backslash at the end stays
        { "\\x41\\x4", "A4" },      // cut-off hex escape: backslash and x dropped
        { "\\x", "" },
        { "\\101\\12", "A2" },     // octal; cut off after the digit and one more
        { "\\7", "" },
        { "\\777", "\xff" },       // above 255: the low 8 bits
        { "\\q\\n", "\n" },        // unknown escape dropped
        { "\\x4g", "\x04" },       // hex digits read as far as they go
        { "\\xzz", std::string(1, '\0') },
        { "\\'\\\"", "'\"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnescapeText(c.text).str(), c.result) << c.text;
}

TEST(TextHelpers, SafeFileNamesAndLinks)
{
    // Umlauts become two letters, accented e loses its accent, and each unsuitable character
    // becomes its own underscore, so the colon and the space give two.
    EXPECT_EQ(MakeSafeFileName("M\xfcller: Br\xe4une/1"), "Mueller__Braeune_1");
    EXPECT_EQ(MakeSafeFileName("\xc4\xd6\xdc\xdf\xe9\xe8\xf6"), "AeOeUesseeoe");
    EXPECT_EQ(MakeSafeFileName("a*b?c<d>e|f\"g\\h\ti\xa0"), "a_b_c_d_e_f_g_h_i_");
    EXPECT_EQ(MakeLinkMarkup("Hilfe"), "<link>Hilfe</link>");
}

TEST(TextHelpers, CodePagesAndIntegers)
{
    EXPECT_EQ(AnsiToUtf8("Gr\xfc\xdf"), "Gr\xc3\xbc\xc3\x9f");
    EXPECT_EQ(Utf8ToAnsi("Gr\xc3\xbc\xc3\x9f"), "Gr\xfc\xdf");
    EXPECT_EQ(WideToAnsi(AnsiToWide("\x80 5")), "\x80 5");
    EXPECT_EQ(Utf8ToAnsi(""), "");
    EXPECT_EQ(ReadLeadingInteger("  -42abc"), -42);
    EXPECT_EQ(ReadLeadingInteger("+7"), 7);
    EXPECT_EQ(ReadLeadingInteger("x1"), 0);
    // Out-of-range numbers stop at the limit of the result type: int for ReadLeadingInt, 64 bits
    // for ReadLeadingInteger.
    EXPECT_EQ(ReadLeadingInt("99999999999"), INT_MAX);
    EXPECT_EQ(ReadLeadingInteger("-99999999999999999999999"), INT64_MIN);
    EXPECT_EQ(ReadLeadingInteger("50000000000000000000"), INT64_MAX);
    EXPECT_EQ(ReadLeadingInteger("-9223372036854775808"), INT64_MIN);
}
