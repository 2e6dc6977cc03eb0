// Loads arbitrary bytes as the member directory's cache file: a damaged file must be refused
// or loaded without reading outside its records, and whatever loads must look members up and
// survive a save and a second load with the same members.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "devices/members/MemberDirectory.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzDataFolder("member-cache") + "/" + MemberDirectory::kCacheFileName;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    MemberDirectory directory;
    if (directory.LoadCache() && directory.GetCount() > 0) {
        directory.FindByCardId("0a1b2c3d4e");
        directory.FindByCardId(directory.GetRow(0).GetString("ausweis"));
        directory.FindByAusweisNumber(1);
        if (!directory.SaveCache())
            std::abort();
        MemberDirectory again;
        if (!again.LoadCache() || again.GetCount() != directory.GetCount())
            std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
