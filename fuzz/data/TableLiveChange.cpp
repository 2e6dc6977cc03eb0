// Live table changes as another client (or a hostile channel) sends them: applying one must not
// crash, a refused change changes nothing, no change adds more rows than it brings, and the rows
// stay one per id.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "data/cloud/tables/XTable.h"
#include "data/cloud/tables/XTableArray.h"
#include "foundation/json/XJsonValue.h"

namespace {

std::unique_ptr<XTable> Table(const char* name, const char* rows)
{
    auto table = std::make_unique<XTable>();
    table->SetName(name);
    XJsonValue value;
    value.Parse(rows);
    table->MergeRows(value);
    return table;
}

bool OneRowPerName(const XJsonValue& rows)
{
    std::set<std::string> names;
    for (int i = 0; i < rows.GetCount(); ++i)
        if (!names.insert(rows.At(i).GetName().str()).second)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(reinterpret_cast<const char*>(data), int(size));
    XJsonValue change;
    if (!change.Parse(text))
        return 0;
    XTableArray tables;
    tables.AddTable(Table("kunden", "[{\"id\":1,\"name\":\"Anna\"},{\"id\":2},{\"id\":3,\"stamp\":\"2026-01-01\"}]"));
    tables.AddTable(Table("geraete", "[{\"id\":7}]"));
    XTable& table = tables.FindTable(change.Get("class").GetText());
    const XJsonValue before = table.CopyRows();

    const bool applied = tables.ApplyLiveChange(change);
    const XJsonValue after = table.CopyRows();
    if (!applied && after.ToText() != before.ToText())
        std::abort();
    if (after.GetCount() > before.GetCount() + change.Get("items").GetCount())
        std::abort();
    if (!OneRowPerName(after))
        std::abort();
    return 0;
}
