#pragma once
// The cloud database's tables as the framework knows them: SqlTable (one table's columns with
// their types, sizes and defaults, its key columns, its rows and time stamps) and
// SqlTableRegistry, the tables by name, which always starts with the built-in table "files".
// GetSqlTableRegistry is the process-wide registry; CloudState (CloudState.h) holds one of its
// own.
//
// WriteCacheFile puts a table's rows into its row cache file "<name>v2.cache" in the data
// folder (the layout of data/rows/RowCacheFile.h) and removes the older "<name>.cache".
// Nothing of this program reads the row cache files.
//
// Plain records without locks: the registry is filled on the user-interface thread; the
// account's cache writing (CloudAccount::SaveTableCaches) reads it at shut-down.
#include <map>
#include <memory>
#include <vector>

#include "data/rows/SqlFilterItem.h"
#include "data/rows/SqlResult.h"
#include "foundation/containers/ClassArray.h"
#include "foundation/containers/MyDWordArray.h"
#include "foundation/containers/MyStringArray.h"
#include "foundation/time/CDateTime.h"
#include "platform/Collections.h"
#include "platform/CString.h"

class SqlTable {
public:
    // Column type codes of the cloud database.
    static constexpr DWORD kTypeInteger = 0;
    static constexpr DWORD kTypeText = 1;
    static constexpr DWORD kTypeTimeStamp = 4;

    // Every list empty, the rows keyed by "id", then Clear.
    SqlTable();
    SqlTable(const SqlTable&) = delete;
    SqlTable& operator=(const SqlTable&) = delete;

    // Empties the columns, key names, ids and filters and resets the counters (the state to 1)
    // and the second time. Name, stamp and rows stay.
    void Clear();
    // Clear, then the other table's name, columns, key names, ids, second time and counters.
    // Its rows, stamp and filters are not taken over.
    void CopyFrom(const SqlTable& table);
    // Appends a column unless one of that name (ignoring case) is there already.
    void AddColumn(const CString& name, DWORD type, DWORD size, const CString& defaultText);
    // Writes the row cache file: true unless the file could not be made. Without rows both
    // files are deleted; rows of differing field counts leave an existing file untouched.
    bool WriteCacheFile() const;

    // The row cache file's path, and that of the older form which writing removes.
    CString GetCacheFilePath() const;
    CString GetOldCacheFilePath() const;

    CString m_name;
    CMyStringArray m_columnNames;
    CMyDWordArray m_columnTypes;     // kType... per column
    CMyDWordArray m_columnSizes;     // text length per column, 0 for other types
    CStringArray m_defaults;         // default value per column, as text
    CMyStringArray m_keyNames;
    CDateTime m_stamp;               // time of the cached rows: the cache file's head and file time
    CDateTime m_secondTime;
    SqlResult m_rows{true};
    CMyDWordArray m_ids;
    DWORD m_counters[4] = {};        // kept for the cloud database client; not read here
    int m_state = 1;
    DWORD m_filterValues[3] = {};
    Uni::BasicClassArrayT<SqlFilterItem> m_filters;
};

class SqlTableRegistry {
public:
    static constexpr const char* kFilesTable = "files";  // the framework's built-in table

    // An empty registry, then the built-in table "files".
    SqlTableRegistry();
    ~SqlTableRegistry();
    SqlTableRegistry(const SqlTableRegistry&) = delete;
    SqlTableRegistry& operator=(const SqlTableRegistry&) = delete;

    // Deletes every table, the built-in one too.
    void DeleteAll();
    // Registers a copy (SqlTable::CopyFrom, so without rows) under the table's name; nothing
    // when the name is empty or registered already, or when memory runs out.
    void AddTable(const SqlTable& table);
    // Whether a table of exactly that name is registered.
    bool Contains(const CString& name) const;
    // The tables in ascending byte order of their names ("Files" before "files"); they stay the
    // registry's. Returns their number.
    int ListTables(std::vector<SqlTable*>& tables) const;

private:
    void AddFilesTable();

    std::map<CString, std::unique_ptr<SqlTable>> m_tables;
};

// The process-wide registry, built on first use, destroyed at exit.
SqlTableRegistry& GetSqlTableRegistry();
