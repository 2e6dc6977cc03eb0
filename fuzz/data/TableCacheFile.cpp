// A cloud table's cache file as a hostile or damaged disk leaves it: loading must not crash or read
// out of bounds, the table is open afterwards, a file that fails is gone, and the rows it gave can
// be worked on (live changes by their ids).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/cloud/DriveClient.h"
#include "data/cloud/tables/XTable.h"
#include "foundation/json/XJsonValue.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = FuzzDataFolder("TableCacheFile") + "/fuzz.bson";
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    static DriveClient client;
    XTable table(&client);
    table.SetName("fuzz");
    const bool loaded = table.LoadCacheFile();
    if (!table.IsOpen() || (!loaded && FileExists(file.c_str())))
        std::abort();
    const XJsonValue rows = table.CopyRows();
    if (rows.GetCount() != table.GetRowCount())
        std::abort();

    XJsonValue change;
    change.SetString("op", "update");
    change.Set("items", rows);
    table.ApplyChange(change);
    XJsonValue ids;
    for (int i = 0; i < rows.GetCount(); i += 2)
        ids.Append(rows.At(i).Get("id"));
    XJsonValue removal;
    removal.SetString("op", "delete");
    removal.Set("ids", ids);
    table.ApplyChange(removal);
    return 0;
}
