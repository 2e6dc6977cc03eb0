/*
 * Takes colour words out of a caption and turns them into background, hover and hover-text
 * colours. The button overload loads a ButtonColours from the button, lets the text overload
 * change it, and writes colours and caption back only when a word was found.
 */
#include "ui/dialogs/factory/ColourWords.h"

#include "ui/controls/CaptionMarkers.h"
#include "ui/controls/options/CColoredButton.h"

namespace {

struct ColourWord {
    const char* word;
    COLORREF light;   // background
    COLORREF strong;  // hover background
};

// COLORREF is 0x00BBGGRR: blue's 0xFFF4EA means red EA, green F4, blue FF.
constexpr ColourWord kColourWords[] = {
    {"<blue>", 0xFFF4EA, 0xFFCCAA},
    {"<green>", 0xF4FFEA, 0xCCFFC2},
    {"<red>", 0xEAEAFF, 0xC8C8FF},
    {"<yellow>", 0xEAFFFF, 0xAAF5F5},
    {"<orange>", 0xB0DBFF, 0x78AAF5},
};

constexpr COLORREF kHoverText = 0x141414;

} // namespace

bool ApplyColourWord(CString& text, ButtonColours& colours)
{
    bool found = false;
    for (const ColourWord& entry : kColourWords) {
        // The loop goes on after a match, so "<red><blue>" loses both words and ends red.
        if (!RemoveTagNoCase(text, entry.word)) continue;
        colours.background = entry.light;
        colours.hoverBackground = entry.strong;
        colours.hoverText = kHoverText;
        found = true;
    }
    return found;
}

void ApplyColourWord(CColoredButton& button)
{
    CString text;
    button.GetWindowText(text);
    ButtonColours colours{button.m_background, button.m_hoverBackground, button.m_hoverTextColor};
    if (!ApplyColourWord(text, colours)) return;
    button.m_background = colours.background;
    button.m_hoverBackground = colours.hoverBackground;
    button.m_hoverTextColor = colours.hoverText;
    button.SetWindowText(text);
}
