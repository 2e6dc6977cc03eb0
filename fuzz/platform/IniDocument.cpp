// Profile files come from a shared data folder that anyone may have edited.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/profile/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::IniDocument document(text);
    for (const std::string& section : document.SectionNames())
        for (const std::string& key : document.KeyNames(section))
            if (!document.Get(section, key))
                __builtin_trap();  // every listed key can be read
    document.Set("GLOBAL", "Leser", "1\r\n[x]");
    const platform::IniDocument again(document.ToText());
    if (again.Get("GLOBAL", "Leser").value_or("") != "1  [x]")
        __builtin_trap();
    document.RemoveSection("GLOBAL");
    return 0;
}
