#pragma once
// Member rows as a "member.php" reply lists them, for tests of the member directory.
#include <initializer_list>

#include "data/rows/SqlResult.h"
#include "foundation/containers/MyStringArray.h"

// rows: one "v1;v2;..." text per member under the names (";"-separated).
inline void FillRows(SqlResult& result, const char* names, std::initializer_list<const char*> rows)
{
    CMyStringArray fields;
    fields.Split(names, ";");
    for (const char* row : rows)
        result.AddRow(fields, row, ";");
}

constexpr const char* kMemberFields = "id;ausweis;parseid;standort;typ;grp";
