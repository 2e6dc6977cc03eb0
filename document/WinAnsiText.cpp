/*
 * Converts ANSI text to Windows-1252 by going through Unicode one byte at a time. Each input byte
 * gives exactly one output byte, so the length stays the same.
 */
#include "document/WinAnsiText.h"

#include "platform/CodePage.h"

namespace {

struct BaseLetter {
    char16_t letter;
    char base;
};

// The Latin letters of Windows-1250 that Windows-1252 does not have.
constexpr BaseLetter kBaseLetters[] = {
    {u'Ă', 'A'}, {u'ă', 'a'}, {u'Ą', 'A'}, {u'ą', 'a'}, {u'Ć', 'C'}, {u'ć', 'c'}, {u'Č', 'C'},
    {u'č', 'c'}, {u'Ď', 'D'}, {u'ď', 'd'}, {u'Đ', 'D'}, {u'đ', 'd'}, {u'Ę', 'E'}, {u'ę', 'e'},
    {u'Ě', 'E'}, {u'ě', 'e'}, {u'Ĺ', 'L'}, {u'ĺ', 'l'}, {u'Ľ', 'L'}, {u'ľ', 'l'}, {u'Ł', 'L'},
    {u'ł', 'l'}, {u'Ń', 'N'}, {u'ń', 'n'}, {u'Ň', 'N'}, {u'ň', 'n'}, {u'Ő', 'O'}, {u'ő', 'o'},
    {u'Ŕ', 'R'}, {u'ŕ', 'r'}, {u'Ř', 'R'}, {u'ř', 'r'}, {u'Ś', 'S'}, {u'ś', 's'}, {u'Ş', 'S'},
    {u'ş', 's'}, {u'Ţ', 'T'}, {u'ţ', 't'}, {u'Ť', 'T'}, {u'ť', 't'}, {u'Ů', 'U'}, {u'ů', 'u'},
    {u'Ű', 'U'}, {u'ű', 'u'}, {u'Ź', 'Z'}, {u'ź', 'z'}, {u'Ż', 'Z'}, {u'ż', 'z'},
};

char ToWinAnsiByte(char16_t unicode)
{
    const unsigned char byte = platform::UnicodeToAnsiByte(unicode, platform::kCodePageWestern);
    // "?" is also the answer for a character the code page lacks, so it counts as a real result
    // only when the input was a question mark itself.
    if (byte != '?' || unicode == u'?')
        return char(byte);
    for (const BaseLetter& entry : kBaseLetters)
        if (entry.letter == unicode)
            return entry.base;
    return '?';
}

} // namespace

std::string ToWinAnsi(std::string_view ansi, int codePage)
{
    if (codePage == platform::kCodePageWestern)
        return std::string(ansi);
    std::string out;
    out.reserve(ansi.size());
    for (const char ch : ansi) {
        const auto byte = static_cast<unsigned char>(ch);
        // Bytes below 0x80 are copied as they are. From Windows-1250, 0xB3 becomes "ł" and then
        // "l", while 0xF3 is "ó" in both pages and stays 0xF3.
        out += byte < 0x80 ? ch : ToWinAnsiByte(platform::AnsiByteToUnicode(byte, codePage));
    }
    return out;
}
