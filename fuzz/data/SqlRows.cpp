// Parses arbitrary text as reply rows: the first line gives ";"-separated field names, every
// further line is parsed both as "name:=value" pieces and as a row of ";"-separated values.
#include <cstdint>

#include "data/rows/SqlResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(reinterpret_cast<const char*>(data), int(size));
    CMyStringArray lines;
    lines.Split(text, "\n");
    CMyStringArray names;
    names.Split(lines[0], ";");
    SqlResult keyed(true);
    SqlResult plain(false);
    for (int i = 1; i < lines.GetSize(); ++i) {
        keyed.AddParsed(lines[i]);
        plain.AddRow(names, lines[i], ";");
    }
    for (int i = 0; i < plain.GetCount(); ++i) {
        const CSqlItem& row = plain.GetRow(i);
        Uni::ArrayT<CString> fields;
        row.GetFieldNames(fields);
        for (int f = 0; f < fields.GetCount(); ++f)
            row.GetInt(fields[f]);
    }
    return 0;
}
