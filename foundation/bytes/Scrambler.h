#pragma once
// The scrambled form in which account names and passwords are stored in the settings: not
// readable at a glance, and reversible by anybody with this code. It is not encryption.
//
// A text of n bytes scrambles to 2 + 2n characters of a fixed 36-character alphabet: the
// starting shift as two decimal digits, then every byte shifted and written as two
// hexadecimal digits, each character then substituted by its position.
#include "platform/CString.h"

// seed 0 picks a random starting shift from 0 to 48; a seed from 1 to 99 is the starting
// shift itself (any other seed counts as 0). The text ends at its first zero byte.
CString ScrambleText(const CString& text, int seed = 0);
// The plain text again. Never fails: characters outside the alphabet pass through, and a
// text that was not made by ScrambleText gives bytes without meaning.
CString UnscrambleText(const CString& text);
