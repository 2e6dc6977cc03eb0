#pragma once
// The label of a command on a bar: its string resource holds the status prompt, a line break and
// the short text; the label is the short text when the line break stands inside the text, else
// the whole text. Translated (LoadText). UI thread.
#include "platform/CString.h"

// False, label unchanged, when the command has no string resource.
bool LoadCommandLabel(UINT command, CString& label);
