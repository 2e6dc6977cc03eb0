#pragma once
// Text for the standard fonts of the own PDF writer, whose encoding is WinAnsiEncoding (the
// Windows-1252 code page). Text in Windows-1252 passes unchanged; text in another ANSI code
// page (Windows-1250 while Polish is the language) is mapped character by character, letters
// that WinAnsiEncoding lacks to their base letter ("ł" to "l"), anything else to "?".
#include <string>
#include <string_view>

std::string ToWinAnsi(std::string_view ansi, int codePage);
