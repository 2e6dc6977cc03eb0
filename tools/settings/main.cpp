// vek_settings DATA_INI: writes settings into a terminal's data.ini exactly as the terminal's
// settings store does (its sections, its scrambled form, its atomic replace), for the demo
// launcher. One setting per line on standard input, TAB-separated:
//     global<TAB>KEY<TAB>VALUE            section "GLOBAL"
//     local<TAB>KEY<TAB>VALUE             this computer's section
//     global-scrambled<TAB>KEY<TAB>VALUE  "GLOBAL", stored scrambled (the account, passwords)
// Values are UTF-8 and stored in the ANSI code page. Exit code 0 when every line was written.
#include <cstdio>
#include <iostream>
#include <string>

#include "foundation/bytes/Scrambler.h"
#include "foundation/settings/CUniStammdaten.h"
#include "platform/CodePage.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vek_settings DATA_INI < lines of SECTION<TAB>KEY<TAB>VALUE\n");
        return 2;
    }
    CUniStammdaten store(argv[1]);
    int failures = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty())
            continue;
        const size_t first = line.find('\t');
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) {
            std::fprintf(stderr, "vek_settings: not SECTION<TAB>KEY<TAB>VALUE: %s\n", line.c_str());
            ++failures;
            continue;
        }
        const std::string section = line.substr(0, first);
        const CString key(line.substr(first + 1, second - first - 1));
        const CString value(platform::Utf8ToAnsi(line.substr(second + 1)));
        BOOL written = FALSE;
        if (section == "global")
            written = store.WriteGlobal(key, value);
        else if (section == "local")
            written = store.WriteLocal(key, value);
        else if (section == "global-scrambled")
            written = store.WriteGlobal(key, ScrambleText(value, 0));
        if (!written) {
            std::fprintf(stderr, "vek_settings: %s %s not written\n", section.c_str(), key.GetString());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
