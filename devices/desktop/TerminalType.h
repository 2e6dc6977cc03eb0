#pragma once
// What this terminal drives, as start-up reads it from the setting "TerminalTyp", and the
// picture the terminal page shows when no picture of its own is set. Any thread.
#include "platform/CString.h"

enum TerminalType : int {
    kSunbedTerminal = 0,
    kDrinksTerminal = 1,
};

// 0 sunbed control until start-up sets it.
int GetTerminalType();
void SetTerminalType(int type);

// The default picture's file name in the picture folder for a terminal of the type
// (kSunbedTerminal ...): "orangejuice.jpg" on any type but 0, "vek_sky.jpg" on a sunbed terminal.
CString GetDefaultBackground(int terminalType);
// The file of the picture the terminal page shows: pictureName (the setting "JpgName") in the
// picture folder, or the default picture of a terminal of the type when the name is empty.
CString GetBackgroundPicturePath(const CString& pictureName, int terminalType);
