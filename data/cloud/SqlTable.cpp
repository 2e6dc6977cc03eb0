/*
 * Keeps table descriptions by name and writes a table's rows to its cache file. The registry's
 * constructor builds the "files" table from a fixed column list and passes it to AddTable, which
 * stores a copy of its own. The four column lists of a table run in parallel: one index means the
 * same column in each.
 */
#include "data/cloud/SqlTable.h"

#include <new>

#include "data/rows/RowCacheFile.h"
#include "foundation/system/Folders.h"

namespace {

struct BuiltInColumn {
    const char* name;
    DWORD type;
    DWORD size;
    const char* defaultText;
};

const BuiltInColumn kFilesColumns[] = {
    {"id", SqlTable::kTypeInteger, 0, ""},
    {"stamp", SqlTable::kTypeTimeStamp, 0, "0000-00-00 00:00:00"},
    {"name", SqlTable::kTypeText, 100, ""},
    {"prgid", SqlTable::kTypeInteger, 0, "0"},
    {"size", SqlTable::kTypeInteger, 0, "0"},
    {"tmpname", SqlTable::kTypeText, 40, ""},
};

// Needs at least one row, since row 0 sets the count to compare with; WriteCacheFile deals with an
// empty result before it calls this.
bool FieldCountsDiffer(const SqlResult& rows)
{
    const int count = rows.GetRow(0).GetFieldCount();
    for (int i = 1; i < rows.GetCount(); ++i)
        if (rows.GetRow(i).GetFieldCount() != count)
            return true;
    return false;
}

} // namespace

SqlTable::SqlTable()
{
    Clear();
}

void SqlTable::Clear()
{
    m_columnNames.RemoveAll();
    m_columnTypes.RemoveAll();
    m_columnSizes.RemoveAll();
    m_defaults.RemoveAll();
    m_keyNames.RemoveAll();
    m_ids.RemoveAll();
    m_filters.RemoveAll();
    for (DWORD& counter : m_counters)
        counter = 0;
    m_state = 1;
    m_secondTime.Clear();
    m_rows.m_serverTime.Clear();
}

// table must be another object: Clear runs first and would empty the source's columns as well.
void SqlTable::CopyFrom(const SqlTable& table)
{
    Clear();
    m_name = table.m_name;
    m_columnNames.Copy(table.m_columnNames);
    m_columnTypes.Copy(table.m_columnTypes);
    m_columnSizes.Copy(table.m_columnSizes);
    m_defaults.Copy(table.m_defaults);
    m_keyNames.Copy(table.m_keyNames);
    m_ids.Copy(table.m_ids);
    m_rows.m_serverTime = table.m_rows.m_serverTime;
    m_secondTime = table.m_secondTime;
    for (int i = 0; i < 4; ++i)
        m_counters[i] = table.m_counters[i];
    m_state = table.m_state;
}

void SqlTable::AddColumn(const CString& name, DWORD type, DWORD size, const CString& defaultText)
{
    // Checked before the first Add, so the four lists always grow together. A repeated name keeps
    // the type, size and default of its first entry.
    if (m_columnNames.FindNoCase(name) >= 0)
        return;
    m_columnNames.Add(name);
    m_columnTypes.Add(type);
    m_columnSizes.Add(size);
    m_defaults.Add(defaultText);
}

CString SqlTable::GetCacheFilePath() const
{
    return GetDataPath(m_name + "v2.cache");
}

CString SqlTable::GetOldCacheFilePath() const
{
    return GetDataPath(m_name + ".cache");
}

bool SqlTable::WriteCacheFile() const
{
    const CString oldPath = GetOldCacheFilePath();
    if (FileExists(oldPath))
        RemoveFile(oldPath);
    const CString path = GetCacheFilePath();
    // No rows means no file, so rows written earlier do not outlive the table's content.
    if (m_rows.GetCount() == 0) {
        if (FileExists(path))
            RemoveFile(path);
        return true;
    }
    // Field counts of 3, 3 and 4, for example, write nothing and still return true. The older file
    // is gone by then.
    if (FieldCountsDiffer(m_rows))
        return true;
    return WriteRowCacheFile(path, m_stamp, m_rows);
}

SqlTableRegistry::SqlTableRegistry()
{
    AddFilesTable();
}

SqlTableRegistry::~SqlTableRegistry()
{
    DeleteAll();
}

void SqlTableRegistry::AddFilesTable()
{
    SqlTable files;
    files.m_name = SqlTableRegistry::kFilesTable;
    for (const BuiltInColumn& column : kFilesColumns)
        files.AddColumn(column.name, column.type, column.size, column.defaultText);
    AddTable(files);
}

void SqlTableRegistry::DeleteAll()
{
    // Destroys the tables, so pointers obtained from ListTables are invalid afterwards.
    m_tables.clear();
}

void SqlTableRegistry::AddTable(const SqlTable& table)
{
    // Names are compared exactly here, unlike column names: "Files" and "files" are two tables.
    // The first one registered under a name stays.
    if (table.m_name.IsEmpty() || Contains(table.m_name))
        return;
    try {
        // The copy is complete before it enters the map, so running out of memory leaves the
        // registry as it was.
        auto copy = std::make_unique<SqlTable>();
        copy->CopyFrom(table);
        m_tables.emplace(table.m_name, std::move(copy));
    } catch (const std::bad_alloc&) {
        // not registered
    }
}

bool SqlTableRegistry::Contains(const CString& name) const
{
    return m_tables.count(name) != 0;
}

int SqlTableRegistry::ListTables(std::vector<SqlTable*>& tables) const
{
    tables.clear();
    tables.reserve(m_tables.size());
    for (const auto& [name, table] : m_tables)
        tables.push_back(table.get());
    return int(tables.size());
}

SqlTableRegistry& GetSqlTableRegistry()
{
    static SqlTableRegistry registry;
    return registry;
}
