/*
 * Checks a tokenizer with two modes: splitting at a separator string and cutting text into pieces
 * for word wrap. The helper copies the pieces out by index so that a whole result can be compared
 * at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/text/Tokenizer.h"

namespace {

std::vector<CString> Items(const CTokenizer& t)
{
    std::vector<CString> items;
    for (int i = 0; i < t.GetCount(); ++i)
        items.push_back(t[i]);
    return items;
}

} // namespace

TEST(Tokenizer, SplitKeepsEmptyPieces)
{
    struct Case {
        const char* text;
        const char* separator;
        std::vector<CString> items;
    };
    // The separator is matched as a whole string, and n separators give n + 1 pieces, so "----"
    // split at "--" gives three empty ones. Empty text gives one empty piece, and an empty
    // separator leaves the text whole.
    const Case cases[] = {
        { "a..b", ".", { "a", "", "b" } },
        { "a.", ".", { "a", "" } },
        { "", ".", { "" } },
        { "C:\\daten\\x", "", { "C:\\daten\\x" } },
        { "a-b--c", "--", { "a-b", "c" } },
        { "----", "--", { "", "", "" } },
        { "HKEY_CURRENT_USER/Software//Vek", "/", { "HKEY_CURRENT_USER", "Software", "", "Vek" } },
    };
    for (const Case& c : cases) {
        const CTokenizer t(c.text, c.separator);
        EXPECT_EQ(Items(t), c.items) << c.text;
    }
    const CTokenizer t("a;b", ";");
    // An index outside the list gives an empty string.
    EXPECT_EQ(t.GetAt(-1), "");
    EXPECT_EQ(t.GetAt(2), "");
}

TEST(Tokenizer, SplitWordsForWordWrap)
{
    struct Case {
        const char* text;
        std::vector<CString> items;
    };
    // A space, comma or semicolon stays at the end of its piece, and a tag is a piece of its own.
    // Nothing is lost: the pieces joined together give the text again. An unclosed tag takes the
    // rest of the text, spaces included.
    const Case cases[] = {
        { "Hello world.", { "Hello ", "world." } },
        { "a<b>c", { "a", "<b>", "c" } },
        { "a  b", { "a ", " ", "b" } },
        { "<h1>Titel</h1><br>", { "<h1>", "Titel", "</h1>", "<br>" } },
        { "x <unclosed tag", { "x ", "<unclosed tag" } },
        { "a,b;", { "a,", "b;" } },
        { "", {} },
    };
    // One object serves all cases, so each call has to drop the pieces of the one before; the
    // empty text at the end must give 0.
    CTokenizer t;
    for (const Case& c : cases) {
        EXPECT_EQ(t.SplitWords(c.text), int(c.items.size())) << c.text;
        EXPECT_EQ(Items(t), c.items) << c.text;
    }
}
