// Loads arbitrary bytes as the member directory's cache file: a damaged file must be refused
// or loaded without reading outside its records, and whatever loads must look members up and
// survive a save and a second load with the same members.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "devices/members/MemberDirectory.h"
#include "foundation/system/Folders.h"

namespace {

const std::string& DataFolder()
{
    static const std::string folder = [] {
        const std::string base = "/tmp/vek-fuzz-member-cache-" + std::to_string(getpid());
        mkdir(base.c_str(), 0700);
        mkdir((base + "/daten").c_str(), 0700);
        SetCurrentFolderForTesting(base.c_str());
        return base + "/daten";
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = DataFolder() + "/" + MemberDirectory::kCacheFileName;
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
