// The HTML control's tokens and tags: how SplitToken cuts a text, and ParseTag's table with the
// numbered forms (tab widths scaled for the screen, other numbers not; huge numbers held).
#include <string>
#include <vector>

#include "tests/foundation_gui/BitmapFixtures.h"
#include "ui/text/CNewHtmlCtrl.h"

namespace {

// Runs the control's two static parsing steps on plain strings, without a window. Tokens calls
// SplitToken repeatedly, each call taking one token off the front of the text, and ExpectTags
// hands single tokens to ParseTag and compares the returned table index and number. Tab widths
// depend on the screen's DPI, so the doubled scale is set up after the unscaled cases.
std::vector<std::string> Tokens(const char* text)
{
    std::vector<std::string> tokens;
    CString rest(text);
    // An empty token is the end signal, so for an empty text the body never runs.
    for (CString token = CNewHtmlCtrl::SplitToken(rest); !token.IsEmpty(); token = CNewHtmlCtrl::SplitToken(rest))
        tokens.push_back(token.str());
    EXPECT_TRUE(rest.IsEmpty());
    return tokens;
}

TEST(NewHtmlTokens, WordsKeepTheirBlanksAndTagsEndAtTheirBracketOrABlank)
{
    const struct {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"<b>Preis:   12</b>", {"<b>", "Preis:   ", "12", "</b>"}},
        {"<img 5>", {"<img", " ", "5>"}},  // a blank inside a tag splits it
        {"a<br>b", {"a", "<br>", "b"}},
        {"x<", {"x", "<"}},
        {"<tab45", {"<tab45"}},
        {"<<b>", {"<<b>"}},
        {"  x", {"  ", "x"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

struct TagCase {
    const char* token;
    int index;
    int value;
};

void ExpectTags(const std::vector<TagCase>& cases)
{
    for (const TagCase& c : cases) {
        // No row expects -7, so a match that leaves the number unwritten shows up. For index -1
        // the number is not compared.
        int value = -7;
        EXPECT_EQ(CNewHtmlCtrl::ParseTag(c.token, value), c.index) << c.token;
        if (c.index >= 0) {
            EXPECT_EQ(value, c.value) << c.token;
        }
    }
}

TEST(NewHtmlTokens, TheTwentyFourTagsInAnyCase)
{
    const char* const table[] = {
        "<br>",   "<strong>", "</strong>", "<red>",  "</red>",   "<hr>",       "<yellowline>", "<tabx>",
        "<imgx>", "<bmpx>",   "<h1>",      "</h1>",  "<rtabx>",  "<smallhr>",  "<newlinex>",   "<hbmp>",
        "<button>", "</button>", "<b>",    "</b>",   "<blue>",   "</blue>",    "<green>",      "</green>",
    };
    // The position in the array is the expected index, so the order matters: "<tabx>" stands at 7,
    // the index "<tab45>" yields below.
    for (int i = 0; i < 24; ++i) {
        std::string upper = table[i];
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ExpectTags({{table[i], i, 0}, {upper.c_str(), i, 0}});
    }
    // Tags of the framework markup are words here.
    ExpectTags({{"<u>", -1, 0}, {"<link>", -1, 0}, {"<big>", -1, 0}, {"<tab>", -1, 0}, {"<br", -1, 0}});
}

TEST(NewHtmlTokens, NumberedFormsAtNormalAndDoubleScreenScale)
{
    const std::vector<TagCase> unscaled = {
        {"<tab45>", 7, 45},   {"<TAB45>", 7, 45}, {"<tab0>", -1, 0},   {"<table>", -1, 0},
        {"<img3>", 8, 3},     {"<IMG-1>", 8, -1}, {"<img>", -1, 0},    {"<imgA>", -1, 0},
        {"<bmp310>", 9, 310}, {"<rtab120>", 12, 120}, {"<rtab0>", -1, 0}, {"<newline8>", 14, 8},
        {"<newline0>", -1, 0}, {"<tab12x>", 7, 12},
    };
    ExpectTags(unscaled);

    // 192 is twice the normal 96 DPI: 45 becomes 90 and 120 becomes 240, while the line distance
    // and the image number stay.
    bitmaptest::ScopedScreenDpi doubled(192);
    ExpectTags({{"<tab45>", 7, 90}, {"<rtab120>", 12, 240}, {"<newline8>", 14, 8}, {"<img3>", 8, 3}});
}

TEST(NewHtmlTokens, HugeNumbersAreHeldInsteadOfOverflowing)
{
    constexpr int held = CNewHtmlCtrl::kMaxTagNumber;
    // The number is held before it is scaled, so at double scale the result is twice the limit.
    // 2147483648 is one more than an int can hold.
    ExpectTags({{"<tab99999999999>", 7, held},
                {"<newline99999999999999999999>", 14, held},
                {"<img-99999999999>", 8, -held},
                {"<rtab2147483648>", 12, held}});
    bitmaptest::ScopedScreenDpi doubled(192);
    ExpectTags({{"<tab99999999999>", 7, 2 * held}});
}

} // namespace
