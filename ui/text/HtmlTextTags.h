#pragma once
// The tags of the markup that CHtmlTextCtrl lays out, by their index in the tag table. Index 0
// stands for a plain word; a token that is no tag of the table is shown as a word. Tags are
// compared without regard to case.
#include <string_view>

enum HtmlTextTag : int {
    HTAG_WORD = 0,
    HTAG_BOLD, HTAG_BOLD_END, HTAG_UNDERLINE, HTAG_UNDERLINE_END,
    HTAG_LINK, HTAG_LINK_END, HTAG_BIG, HTAG_BIG_END,
    HTAG_BREAK, HTAG_LINE, HTAG_BLUE, HTAG_BLUE_END, HTAG_RED, HTAG_RED_END,
    HTAG_HEADING, HTAG_HEADING_END, HTAG_GREEN, HTAG_GREEN_END,
    HTAG_SQUARE_BLUE, HTAG_SQUARE_GREEN, HTAG_SQUARE_YELLOW, HTAG_SQUARE_RED, HTAG_SQUARE_WHITE,
    HTAG_RIGHT, HTAG_GRAY_LINE, HTAG_VIEW, HTAG_GEAR, HTAG_TABLET,
    HTAG_GRAY, HTAG_GRAY_END, HTAG_MARK, HTAG_MARK_END, HTAG_TAB, HTAG_HALF_BREAK,
    HTAG_ORANGE, HTAG_ORANGE_END, HTAG_SIGN, HTAG_SIGN_END, HTAG_LIGHT_GRAY, HTAG_LIGHT_GRAY_END,
    HTAG_STRIKE, HTAG_STRIKE_END,
    HTAG_COUNT
};
static_assert(HTAG_COUNT == 43);

// The tag's text ("<b>" ...); the empty text for HTAG_WORD and indexes out of range.
std::string_view HtmlTextTagName(int index);
// The index of the tag (ignoring case), or HTAG_WORD when the token is none of them.
int FindHtmlTextTag(std::string_view token);
