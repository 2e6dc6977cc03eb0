/*
 * Pins down the edge cases of the string and array classes, the description of printf formats and
 * the code page conversions, with fixed inputs and results. The conversion functions get their
 * code page as an argument, but upper and lower case follow a process-wide one. The test that
 * switches it therefore sets 1252 again at its end. Indexes and counts out of range are expected
 * to be clamped or answered with an empty value, not to fail.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "platform/CodePage.h"
#include "platform/Collections.h"
#include "platform/CString.h"
#include "platform/PrintfFormat.h"

TEST(CString, SlicesClampOutOfRange)
{
    const CString s("Sonnenbank");
    EXPECT_EQ(s.Mid(6), "bank");
    EXPECT_EQ(s.Mid(6, 100), "bank");
    // A negative start becomes 0 and the count stays 2, so the result is the first two characters.
    EXPECT_EQ(s.Mid(-3, 2), "So");
    EXPECT_EQ(s.Mid(50), "");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(4), "bank");
    EXPECT_EQ(s.Right(99), "Sonnenbank");
    EXPECT_EQ(s.GetAt(99), '\0');
}

TEST(CString, FindReplaceRemoveTrim)
{
    CString s("  a;b;;c  ");
    EXPECT_EQ(s.Find(';'), 3);
    // The search includes its start index: in "  a;b;;c  " the semicolons are at 3, 5 and 6.
    EXPECT_EQ(s.Find(';', 4), 5);
    EXPECT_EQ(s.Find(";;"), 5);
    EXPECT_EQ(s.ReverseFind(';'), 6);
    // The earliest position in the text decides, not the order of the set: b is at 4, c only at 7.
    EXPECT_EQ(s.FindOneOf("cb"), 4);
    // Trim changes the string itself as well as returning it; the following steps work on the
    // trimmed text.
    EXPECT_EQ(s.Trim(), "a;b;;c");
    // Returns the number of replacements. Three semicolons become six dashes, which is the count
    // Remove reports next.
    EXPECT_EQ(s.Replace(";", "--"), 3);
    EXPECT_EQ(s, "a--b----c");
    EXPECT_EQ(s.Remove('-'), 6);
    EXPECT_EQ(s, "abc");
    CString x("xxhixx");
    EXPECT_EQ(x.Trim('x'), "hi");
}

TEST(CString, TokenizeSkipsEmptyPieces)
{
    const CString s(";a;;b;");
    // Tokenize moves pos past each piece for the next call. Leading and repeated separators yield
    // no empty pieces, so an empty result with pos at -1 marks the end.
    int pos = 0;
    EXPECT_EQ(s.Tokenize(";", pos), "a");
    EXPECT_EQ(s.Tokenize(";", pos), "b");
    EXPECT_EQ(s.Tokenize(";", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CString, CaseFollowsCodePage)
{
    platform::SetAnsiCodePage(1252);
    CString s("\xe4\xf6\xfc\xdf"); // äöüß
    s.MakeUpper();
    // The last byte stays as it is, because ß has no single upper-case character in this code
    // page.
    EXPECT_EQ(s, "\xc4\xd6\xdc\xdf");
    EXPECT_EQ(CString("\xc4rger").CompareNoCase("\xe4RGER"), 0);
    // In 1252 the byte 0xA5 is the yen sign and has no lower case, so the change below proves that
    // the current code page is consulted.
    platform::SetAnsiCodePage(1250);
    CString l("\xa5"); // Ą in 1250
    l.MakeLower();
    EXPECT_EQ(l, "\xb9"); // ą
    platform::SetAnsiCodePage(1252);
}

TEST(CString, FormatNeverHonoursPercentN)
{
    int n = 0;
    CString s;
    s.Format("%d-%s", 42, "x");
    EXPECT_EQ(s, "42-x");
    const char* hostile = "a%nb";
    // The text comes back as it stands and the pointer is not used, so n keeps its 0.
    s.Format(hostile, &n);
    EXPECT_EQ(s, "a%nb");
    EXPECT_EQ(n, 0);
    CString big;
    // The result is far longer than the format, so its length must come from the formatted output.
    big.Format("%0300d", 7);
    EXPECT_EQ(big.GetLength(), 300);
}

TEST(PrintfFormat, DescribesArguments)
{
    // The signature has one letter for each argument in the order read: "%d %s" gives "is". A star
    // takes an int of its own, so "%*d" gives "ii", while "%%" takes nothing. Width and precision
    // are accepted up to 1024.
    struct Case { const char* format; bool ok; const char* signature; };
    const Case cases[] = {
        { "%d %s", true, "is" },
        { "%lu%%%5.2f", true, "lf" },
        { "%*d", true, "ii" },
        { "%lld %zu %c %p", true, "Lzcp" },
        { "%n", false, "" },
        { "%", false, "" },
        { "%q", false, "" },
        { "%1024d %.1024f", true, "if" },
        { "%1025d", false, "" },
        { "%.999999999s", false, "" },
        { "%999999999999999999999d", false, "" },
        { "%ls %lc %hs %zp", true, "SCSP" },
        { "%hhd %hu %jd %td", true, "iizz" },
        // Length modifiers the C library does not know: it prints them and reads no argument.
        { "%hhhd", false, "" },
        { "%lhd", false, "" },
        { "%hld", false, "" },
        { "%lllld", false, "" },
        { "%zzd", false, "" },
        { "%I64d", false, "" },
        { "%Ld", false, "" },
    };
    for (const auto& c : cases) {
        std::string sig;
        EXPECT_EQ(platform::DescribeFormat(c.format, sig), c.ok) << c.format;
        // For a rejected format only the refusal counts; what is left in sig is not checked.
        if (c.ok) {
            EXPECT_EQ(sig, c.signature) << c.format;
        }
    }
    // Compatible means the same argument types in the same order. %d and %i both read an int,
    // while %ls and %s read different kinds of text.
    EXPECT_TRUE(platform::FormatsCompatible("Preis %s (%d)", "Price %s (%i)"));
    EXPECT_FALSE(platform::FormatsCompatible("%s %d", "%d %s"));
    EXPECT_FALSE(platform::FormatsCompatible("%ls", "%s"));
    EXPECT_FALSE(platform::FormatsCompatible("%lc", "%c"));
}

TEST(CodePage, EveryByteRoundTripsThroughUtf8AndUtf16)
{
    for (int cp : { 1252, 1250 }) {
        // Holds all 256 byte values, including zero and those the code page leaves unassigned,
        // such as 0x81 in 1252. These must survive the round trip too.
        std::string all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const std::string utf8 = platform::AnsiToUtf8(all, cp);
        EXPECT_TRUE(platform::IsValidUtf8(utf8));
        EXPECT_EQ(platform::Utf8ToAnsi(utf8, cp), all) << cp;
        EXPECT_EQ(platform::Utf16ToAnsi(platform::AnsiToUtf16(all, cp), cp), all) << cp;
    }
}

TEST(CodePage, KnownMappingsAndInvalidInput)
{
    EXPECT_EQ(platform::AnsiToUtf8("\x80", 1252), "\xe2\x82\xac");   // €
    EXPECT_EQ(platform::AnsiToUtf8("\xb3", 1250), "\xc5\x82");       // ł
    EXPECT_EQ(platform::Utf8ToAnsi("\xc5\x82", 1252), "?");          // no ł in 1252
    // The literal is split because a hex escape would otherwise take the following b as another
    // digit.
    EXPECT_EQ(platform::Utf8ToAnsi("a\xff" "b\xc3", 1252), "a?b?");   // bad bytes replaced, not dropped
    EXPECT_EQ(platform::Utf8ToAnsi("\xc0\xaf", 1252), "??");          // overlong
    EXPECT_EQ(platform::Utf8ToUtf16("\xf0\x9f\x98\x80").size(), 2u);  // surrogate pair
    EXPECT_EQ(platform::Utf16ToUtf8(u"\xd800"), "\xef\xbf\xbd");      // lone surrogate
    // The first two bytes of a three-byte sequence: a text cut off in mid-character is not valid.
    EXPECT_FALSE(platform::IsValidUtf8("\xe2\x82"));
}

TEST(Collections, BadIndexUsesSpareElement)
{
    CStringArray a;
    a.Add("x");
    EXPECT_EQ(a.GetAt(5), "");
    // The write lands in the spare element: the array does not grow, and the next read at 7 gives
    // an empty string, not "lost".
    a[7] = "lost";
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.GetAt(7), "");
    a.InsertAt(0, "w");
    // The array is now w, x. The count of 10 is cut to the one element left from index 1.
    a.RemoveAt(1, 10);
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0], "w");
}

TEST(CString, OrderingComparesTextsAlsoInsidePairsAndTuples)
{
    // Short texts live inside the object, so b's buffer lies below a's: comparing addresses
    // would put b first.
    const CString texts[2] = {"b", "a"};
    const CString& b = texts[0];
    const CString& a = texts[1];
    EXPECT_TRUE(a <= b);
    EXPECT_FALSE(a >= b);
    // The numbers alone would order these the other way, so the text has to be compared first.
    EXPECT_LT(std::make_tuple(a, 1), std::make_tuple(b, 0));
    EXPECT_LT(std::make_pair(CString("x"), 2), std::make_pair(CString("x"), 3));
    EXPECT_TRUE(std::make_tuple(CString("same"), 1) == std::make_tuple(CString("same"), 1));
}
