#pragma once
// Small text tools: code-page conversions at the borders, the backslash
// escapes of the line-oriented protocols, markup links, file names, the clipboard.
// Texts are ANSI bytes (CString); wide texts are UTF-16.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/ParseHelpers.h"
#include "platform/CString.h"

// Whole-text conversions; characters the ANSI code page lacks become '?', malformed
// UTF-8 becomes U+FFFD.
std::u16string AnsiToWide(const CString& text);
CString WideToAnsi(std::u16string_view text);
std::u16string Utf8ToWide(const CString& utf8);
CString WideToUtf8(std::u16string_view text);
CString AnsiToUtf8(const CString& text);
CString Utf8ToAnsi(const CString& utf8);

// Backslash escapes: tab, line feed and carriage return as \t \n \r; quotes and the
// backslash itself escaped; other control bytes, 127 and every byte from 128 as \xhh.
CString EscapeText(const CString& text);
// The reverse; also reads \ooo (octal). Bad or cut-off escapes are dropped, a lone
// backslash at the end is kept. Never reads past the end of the text.
CString UnescapeText(const CString& text);

// Whether the text begins with the prefix, ignoring case by the code page (markup and caption
// tags, address schemes).
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// "<link>text</link>", the link of the framework's markup texts.
CString MakeLinkMarkup(const CString& text);

// Puts the text on the clipboard (through the user interface's clipboard); false when there is
// no user interface or the clipboard refuses it.
bool CopyTextToClipboard(const CString& text);

// A text usable as a file name: umlauts and ß spelt out (Ä -> Ae, ß -> ss), é and è as e,
// blanks, control bytes, the characters "*/:<>?\| and all other high bytes as '_'.
CString MakeSafeFileName(const CString& text);
