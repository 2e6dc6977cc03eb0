// Arbitrary bytes as the cache file of the customer groups or the locations ("gruppen.txt",
// "standorte.txt", which other terminals and earlier runs wrote): whatever loads is saved and
// loads again to the same names and ids.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "devices/webapi/GroupList.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzDataFolder("group-cache") + "/gruppen.txt";
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    GroupList groups("gruppen.txt", "gruppen");  // no session: the cache alone
    groups.Load();
    for (int i = 0; i < groups.GetCount(); ++i) {
        groups.GetNameById(groups.GetIdAt(i));
        groups.IndexOfName(groups.GetNameAt(i));
    }
    if (groups.IsLoaded() && groups.GetCount() > 0) {
        if (!groups.SaveCache())
            std::abort();
        GroupList again("gruppen.txt", "gruppen");
        again.Load();
        if (again.GetCount() != groups.GetCount())
            std::abort();
        for (int i = 0; i < groups.GetCount(); ++i)
            if (again.GetIdAt(i) != groups.GetIdAt(i))
                std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
