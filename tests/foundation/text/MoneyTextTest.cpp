/*
 * Checks the conversion between integer hundredths and money or percent text, in both directions.
 * The decimal separator and currency code are process-wide values handed out by reference, so a
 * test that assigns them affects later formatting until they are restored.
 */
#include <gtest/gtest.h>

#include <climits>

#include "foundation/text/MoneyText.h"

namespace {

// Restores the process-wide money format after a test changed it.
struct MoneyFormatGuard {
    // As a destructor this also runs when a failed ASSERT leaves the test early.
    ~MoneyFormatGuard()
    {
        GetDecimalSeparator() = ",";
        GetCurrencyCode() = "EUR";
    }
};

} // namespace

TEST(MoneyText, FormatsAmounts)
{
    struct Case {
        int value;
        const char* money;
        const char* percent;
        const char* hundredths;
    };
    // The small negative values matter because -5 / 100 is 0 in integer arithmetic and loses the
    // sign, so the minus has to be written separately. INT_MIN has no positive counterpart in an
    // int, so simply negating it would overflow.
    const Case cases[] = {
        { 1234, "12,34 EUR", "12,34 %", "12.34" },
        { 5, "0,05 EUR", "0,05 %", "0.05" },
        { 0, "0,00 EUR", "0,00 %", "0.00" },
        { -5, "-0,05 EUR", "-0,05 %", "-0.05" },
        { -100, "-1,00 EUR", "-1,00 %", "-1.00" },
        { -1234, "-12,34 EUR", "-12,34 %", "-12.34" },
        { 1230, "12,30 EUR", "12,30 %", "12.30" },
        { INT_MIN, "-21474836,48 EUR", "-21474836,48 %", "-21474836.48" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMoney(c.value), c.money);
        EXPECT_EQ(FormatPercentTwoDecimals(c.value), c.percent);
        EXPECT_EQ(FormatHundredths(c.value), c.hundredths);
    }
    EXPECT_EQ(FormatPercent(12), "12 %");
    // The input is in hundredths of a percent: 1900 is a whole number and is shown as 19 without
    // decimals, while 750 needs them and gives 7,50.
    EXPECT_EQ(FormatPercentHundredths(1900), "19 %");
    EXPECT_EQ(FormatPercentHundredths(750), "7,50 %");
    EXPECT_EQ(FormatPercentHundredths(0), "0 %");
    EXPECT_EQ(FormatPercentHundredths(-50), "-0,50 %");
    EXPECT_EQ(FormatInt(-7), "-7");
}

TEST(MoneyText, FollowsTheConfiguredFormat)
{
    MoneyFormatGuard guard;
    GetCurrencyCode() = "CHF";
    GetDecimalSeparator() = ".";
    EXPECT_EQ(FormatMoney(1234), "12.34 CHF");
    // FormatHundredths writes a dot whatever the separator is; the table above expects the same
    // while a comma is set.
    EXPECT_EQ(FormatHundredths(1234), "12.34");
    // An empty separator is replaced by a comma during formatting, and the replacement is stored,
    // as the getter shows afterwards.
    GetDecimalSeparator() = "";
    EXPECT_EQ(FormatPercentTwoDecimals(1234), "12,34 %");
    EXPECT_EQ(GetDecimalSeparator(), ",");
}

TEST(MoneyText, ParsesHundredths)
{
    struct Case {
        const char* text;
        int hundredths;
    };
    // When both marks occur, the last one is the decimal mark, so "1.234,56" and "1,234.56" both
    // give 123456. One decimal counts as tenths ("12,5" is 1250), and decimals after the second
    // are cut, not rounded ("12,345" is 1234).
    const Case cases[] = {
        { "12,34 EUR", 1234 }, { "1.234,56", 123456 }, { "1,234.56", 123456 }, { "12,5", 1250 },
        { "12", 1200 },        { "12.", 1200 },        { "-0,50", -50 },        { "12,345", 1234 },
        { "", 0 },             { "-12,34", -1234 },    { "0.07", 7 },           { "EUR", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseHundredths(c.text), c.hundredths) << c.text;
}

TEST(MoneyText, MoneyTextReadsBack)
{
    // Covers every cent from -200,00 to 200,00. ASSERT stops at the first mismatch instead of
    // reporting up to 40001 of them.
    for (int x = -20000; x <= 20000; ++x)
        ASSERT_EQ(ParseHundredths(FormatMoney(x)), x);
    for (const int x : { INT_MAX, INT_MIN, 123456789, -987654321 })
        EXPECT_EQ(ParseHundredths(FormatMoney(x)), x);
}

TEST(MoneyText, TrailingNumber)
{
    struct Case {
        const char* text;
        int number;
    };
    // Takes the last run of digits, skipping text after it, and does not read a sign. Only the
    // last nine digits count, which always fit an int: 10123456789 gives 123456789.
    const Case cases[] = {
        { "Room 12", 12 }, { "A12b", 12 },    { "12", 12 },       { "abc", 0 },
        { "", 0 },         { "x10123456789", 123456789 }, { "Kabine 3 ", 3 }, { "-5", 5 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTrailingNumber(c.text), c.number) << c.text;
}
