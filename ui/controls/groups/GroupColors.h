#pragma once
// The colours of a group (numbers 1 to 7) in the group button bar and the group panels: the panel
// fill, its outline and the hover fill of a button, from the row tints (ui/theme/TintColors.h).
// Group 6 and numbers without a colour of their own hover in the given common hover colour.
#include "platform/WinTypes.h"

struct GroupColors {
    COLORREF fill;
    COLORREF outline;
    COLORREF hover;
    bool commonHover;  // the hover is the common one
};

GroupColors GroupColorsOf(int group, COLORREF commonHover);
