#pragma once
// The text of an XDG desktop entry (a ".desktop" file), the form a shell link takes here: a
// program to start, its name and its working folder. Every value is escaped by the desktop
// entry rules, so that no value can end its line, add a key or add an argument to Exec.
#include <string>
#include <string_view>

struct DesktopEntry {
    // UTF-8 texts.
    std::string name;
    std::string comment;
    std::string program;        // the program's path, started without arguments
    std::string workingFolder;  // empty: no Path key
};

// "[Desktop Entry]" with Type=Application and the entry's keys, lines ended by LF.
std::string FormatDesktopEntry(const DesktopEntry& entry);

// A string value: "\" as "\\", LF, CR and TAB as "\n", "\r", "\t", a leading blank as "\s";
// other control characters, which no value may hold, are dropped.
std::string EscapeDesktopValue(std::string_view value);
// One argument of Exec before the value escapes: in double quotes, with '"', '`', '$' and
// '\' escaped by a backslash and '%' doubled, so that it stays one literal argument.
std::string QuoteExecArgument(std::string_view argument);
