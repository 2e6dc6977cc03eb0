/*
 * Collects rows and, when keyed, looks up each new row's id in a list whose positions match those
 * of the rows. Every way of adding ends in Add, which takes over a finished row.
 */
#include "data/rows/SqlResult.h"

#include <new>

namespace {

// Building happens outside the result, so a row that runs out of memory halfway is discarded
// without a trace.
template <typename Build>
int AddBuilt(SqlResult& result, Build build)
{
    std::unique_ptr<CSqlItem> row;
    try {
        row = std::make_unique<CSqlItem>();
        build(*row);
        return result.Add(std::move(row));
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

} // namespace

int SqlResult::Add(std::unique_ptr<CSqlItem> row)
{
    if (!row)
        return -1;
    if (!m_keyed)
        return m_rows.Add(std::move(row));
    // A missing "id" reads as 0, so rows with ids 5, none, none leave two rows: the third replaces
    // the second.
    const DWORD id = DWORD(row->GetLong("id"));
    const int found = m_ids.Find(id);
    if (found >= 0 && found < m_rows.GetCount()) {
        m_rows.Items()[size_t(found)] = std::move(row);
        return found;
    }
    const int index = m_rows.Add(std::move(row));
    m_ids.Add(id);
    return index;
}

int SqlResult::AddCopy(const CSqlItem& row)
{
    return AddBuilt(*this, [&row](CSqlItem& item) { item = row; });
}

int SqlResult::AddParsed(const CString& line)
{
    return AddBuilt(*this, [&line](CSqlItem& item) { item.Parse(line); });
}

int SqlResult::AddRow(const CMyStringArray& names, const CString& line, const char* separator)
{
    return AddBuilt(*this, [&](CSqlItem& item) { item.ParseRow(names, line, separator); });
}

void SqlResult::Empty()
{
    m_ids.RemoveAll();
    m_serverTime.Clear();
    m_rows.RemoveAll();
}

const CSqlItem& SqlResult::GetRow(int index) const
{
    static const CSqlItem empty;
    const CSqlItem* row = m_rows.GetAt(index);
    return row ? *row : empty;
}
