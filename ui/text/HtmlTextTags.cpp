/*
 * Maps markup tags to their indexes and back through one table, whose order must follow the enum
 * in the header. A lookup walks the table from the front, and a token that matches nothing gets
 * the index of a plain word.
 */
#include "ui/text/HtmlTextTags.h"

#include <array>

namespace {

// The array's length is HTAG_COUNT, so a forgotten string still compiles and leaves an empty entry
// at the end. Entries must be lower case, because the comparison folds the token and not the
// table.
constexpr std::array<std::string_view, HTAG_COUNT> kTags = {
    "",         "<b>",      "</b>",      "<u>",      "</u>",      "<link>",    "</link>",    "<big>",
    "</big>",   "<br>",     "<line>",    "<blue>",   "</blue>",   "<red>",     "</red>",     "<h1>",
    "</h1>",    "<green>",  "</green>",  "<iblue>",  "<igreen>",  "<iyellow>", "<ired>",     "<iwhite>",
    "<right>",  "<grayline>", "<iview>", "<igear>",  "<itablet>", "<gray>",    "</gray>",    "<mark>",
    "</mark>",  "<tab>",    "<br.5>",    "<orange>", "</orange>", "<sign>",    "</sign>",    "<ltgray>",
    "</ltgray>", "<strike>", "</strike>",
};

constexpr char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view lowerB)
{
    if (a.size() != lowerB.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != lowerB[i]) return false;
    return true;
}

} // namespace

std::string_view HtmlTextTagName(int index)
{
    return index > 0 && index < HTAG_COUNT ? kTags[static_cast<size_t>(index)] : std::string_view();
}

int FindHtmlTextTag(std::string_view token)
{
    // The longest tag has 10 characters; every tag starts with "<" and ends with ">".
    if (token.size() < 3 || token.size() > 10 || token.front() != '<' || token.back() != '>') return HTAG_WORD;
    // Index 0 is skipped: its empty text stands for a plain word and is no tag to match.
    for (int i = 1; i < HTAG_COUNT; ++i)
        if (EqualsIgnoringCase(token, kTags[static_cast<size_t>(i)])) return i;
    return HTAG_WORD;
}
