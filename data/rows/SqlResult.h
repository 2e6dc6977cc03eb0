#pragma once
// The rows of one reply of the framework's text protocols, optionally kept unique by their "id"
// field, with the reply's server time. The users empty a result (Empty) before they fill it.
// One thread at a time.
#include <memory>

#include "data/rows/CSqlItem.h"
#include "foundation/time/CDateTime.h"
#include "foundation/containers/ClassArray.h"
#include "foundation/containers/MyDWordArray.h"
#include "foundation/containers/MyStringArray.h"
#include "platform/CString.h"

class SqlResult {
public:
    // keyed: a row whose "id" is already present replaces the row of that id.
    explicit SqlResult(bool keyed) : m_keyed(keyed) {}
    ~SqlResult() = default;
    SqlResult(const SqlResult&) = delete;
    SqlResult& operator=(const SqlResult&) = delete;

    bool IsKeyed() const { return m_keyed; }

    // Takes the row; returns its index: a new one at the end, or for a keyed result the index
    // of the row it replaced. -1 for a null row.
    int Add(std::unique_ptr<CSqlItem> row);
    // Add of a copy, of a row parsed from "name:=value" pieces, of a row of values under the
    // names; -1 when memory runs out (the result is unchanged).
    int AddCopy(const CSqlItem& row);
    int AddParsed(const CString& line);
    int AddRow(const CMyStringArray& names, const CString& line, const char* separator);

    // Ids, server time and rows emptied.
    void Empty();

    int GetCount() const { return m_rows.GetCount(); }
    // The row; an empty row outside the rows.
    const CSqlItem& GetRow(int index) const;

    CMyDWordArray m_ids;                  // keyed: the "id" of every row, in row order
    CDateTime m_serverTime;               // the reply's "now"; empty when none
    Uni::BasicClassArrayT<CSqlItem> m_rows;
    CSqlItem m_item;                      // for the users: the cloud client's file data of a reply without rows

private:
    bool m_keyed;
};
