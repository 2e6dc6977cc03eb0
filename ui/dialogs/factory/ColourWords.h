#pragma once
// The colour words of a "<colored>" button's caption ("<blue>", "<green>", "<red>", "<yellow>",
// "<orange>"): each present word gives the button its light tone as background and its strong
// tone as hover background, with dark hover text; a word later in that list wins over an
// earlier one. The coloured button applies it to its text and colours, then sets the text again
// when a word was found.
#include "platform/CString.h"
#include "platform/gui/WinGdi.h"

struct ButtonColours {
    COLORREF background;
    COLORREF hoverBackground;
    COLORREF hoverText;
};

// Removes every colour word from text; false (colours unchanged) when it held none.
bool ApplyColourWord(CString& text, ButtonColours& colours);

class CColoredButton;
// The same on the button's window text and colours; the text is set again when it held a word.
void ApplyColourWord(CColoredButton& button);
