#pragma once
// Prepares a loaded or built menu for owner drawing by the framework: every item gets the packed
// item data of MenuItemData.h (the top-level flag, its kind, the command's image), becomes
// owner-drawn, and has its text translated (at most 199 characters) while the language is not
// German; pop-ups likewise with the top-level flag off. Shared by the child frame's page menus,
// the toolbar's drop-downs and the framework's pop-up menus. UI thread only.
#include "platform/WinTypes.h"

class CMenu;

void PrepareOwnerDrawnMenu(CMenu* menu, BOOL topLevel);
