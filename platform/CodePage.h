#pragma once
// The ANSI code page of the process and the conversions at the borders of the program.
// Text inside the program is bytes in the ANSI code page: Windows-1252, or Windows-1250
// while Polish is the language. UTF-8 and UTF-16 appear only where a file or peer needs them.
// Nothing is dropped: invalid input becomes U+FFFD (Unicode) or '?' (ANSI).
#include <string>
#include <string_view>

namespace platform {

constexpr int kCodePageWestern = 1252;
constexpr int kCodePageCentralEurope = 1250;

// Process-wide; safe to read from any thread.
void SetAnsiCodePage(int codePage);  // 1250 or 1252; anything else selects 1252
int GetAnsiCodePage();

char16_t AnsiByteToUnicode(unsigned char byte, int codePage);
// The byte for a code point, or '?' when the code page has none.
unsigned char UnicodeToAnsiByte(char32_t codePoint, int codePage);

std::string AnsiToUtf8(std::string_view ansi, int codePage = GetAnsiCodePage());
std::string Utf8ToAnsi(std::string_view utf8, int codePage = GetAnsiCodePage());
std::u16string AnsiToUtf16(std::string_view ansi, int codePage = GetAnsiCodePage());
std::string Utf16ToAnsi(std::u16string_view utf16, int codePage = GetAnsiCodePage());
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Appends the UTF-8 form of a code point (one to four bytes).
void AppendUtf8(std::string& out, char32_t codePoint);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Case mapping by the code page's rules (single bytes only: "ß" stays).
unsigned char AnsiToUpper(unsigned char byte, int codePage = GetAnsiCodePage());
unsigned char AnsiToLower(unsigned char byte, int codePage = GetAnsiCodePage());
// Compares ignoring case by the code page: <0, 0, >0.
int CompareNoCaseAnsi(std::string_view a, std::string_view b, int codePage = GetAnsiCodePage());

} // namespace platform
