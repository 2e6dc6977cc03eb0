// Language files of both kinds, line by line, then lookups and formats through the table.
#include <cstdint>
#include <string>

#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"

// Splits the input at line feeds, loads the lines into the shared table under each of two names,
// and looks up the first eight at most as keys. Table and language outlive a call, so both are
// reset at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    CStringArray lines;
    size_t start = 0;
    for (size_t end; (end = input.find('\n', start)) != std::string::npos; start = end + 1)
        lines.Add(CString(input.substr(start, end - start).c_str()));
    // The rest counts as a line even when empty: "a\n" gives "a" and "".
    lines.Add(CString(input.substr(start).c_str()));

    TranslationTable& table = GetTranslationTable();
    for (const char* name : {"lang_vek_de.ini", "lang_mylib.ini"}) {
        SetCurrentLanguage(2);
        table.LoadLines(lines, name);
        for (int i = 0; i < lines.GetSize() && i < 8; ++i)
            (void)table.Lookup(lines[i], 2);
        (void)LoadFormattedText(29020, 9, 30);
        (void)LoadFormattedText(29022, "error", "path");
    }
    SetCurrentLanguage(0);
    table.Clear();
    return 0;
}
