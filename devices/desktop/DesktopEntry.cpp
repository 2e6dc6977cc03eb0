/*
 * Builds the text of a desktop entry. FormatDesktopEntry escapes each variable value, and the
 * program path is first quoted as an Exec argument.
 */
#include "devices/desktop/DesktopEntry.h"

std::string EscapeDesktopValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char ch = value[i];
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case ' ': out += i == 0 ? "\\s" : " "; break;
        default:
            // Without the cast, UTF-8 bytes above 127 could be negative and would be dropped as
            // control characters.
            if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F)
                out += ch;
        }
    }
    return out;
}

std::string QuoteExecArgument(std::string_view argument)
{
    std::string out = "\"";
    for (const char ch : argument) {
        // A '%' is doubled because Exec uses it to introduce field codes.
        if (ch == '"' || ch == '`' || ch == '$' || ch == '\\')
            out += '\\';
        else if (ch == '%')
            out += '%';
        out += ch;
    }
    out += '"';
    return out;
}

std::string FormatDesktopEntry(const DesktopEntry& entry)
{
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    text += "Name=" + EscapeDesktopValue(entry.name) + "\n";
    if (!entry.comment.empty())
        text += "Comment=" + EscapeDesktopValue(entry.comment) + "\n";
    // Quoting comes first, since a reader undoes the value escapes before the quotes: a$b becomes
    // "a\$b" and then "a\\$b".
    text += "Exec=" + EscapeDesktopValue(QuoteExecArgument(entry.program)) + "\n";
    if (!entry.workingFolder.empty())
        text += "Path=" + EscapeDesktopValue(entry.workingFolder) + "\n";
    text += "Terminal=false\n";
    return text;
}
