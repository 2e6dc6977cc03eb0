#pragma once
// The markers that captions and item texts of the owner-drawn controls carry ("<b>", "<link>"
// ...): markup tags compare without regard to case.
#include "platform/CString.h"

// Removes every occurrence of the tag from the text; true when there was one.
bool RemoveTagNoCase(CString& text, const char* tag);
// Removes the tag when the text starts with it; true when it did.
bool RemoveLeadingTagNoCase(CString& text, const char* tag);
