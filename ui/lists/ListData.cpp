/*
 * Keeps the rows in parallel arrays: AddRow appends one entry to every column and per-row member,
 * and the position-based readers turn a display position into a stored row through GetStoredRow
 * before they index anything. Column 0 supplies the stored row count, so a column must exist
 * before rows can be added. Sorting rewrites m_displayOrder alone and leaves the stored data where
 * it is.
 */
#include "ui/lists/ListData.h"

#include <memory>
#include <new>

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "ui/lists/ColumnSort.h"

namespace {

// Folds both texts byte by byte; the unsigned casts keep characters above 127 from turning
// negative. An empty prefix matches any text.
bool BeginsWithNoCase(const CString& text, const CString& prefix, int codePage)
{
    if (text.GetLength() < prefix.GetLength())
        return false;
    for (int i = 0; i < prefix.GetLength(); ++i)
        if (platform::AnsiToLower(static_cast<unsigned char>(text.str()[size_t(i)]), codePage) !=
            platform::AnsiToLower(static_cast<unsigned char>(prefix.str()[size_t(i)]), codePage))
            return false;
    return true;
}

} // namespace

ListData::ListData() { Clear(); }

ListData::~ListData() { Clear(); }

void ListData::Clear()
{
    m_columns.RemoveAll();
    RemoveAllRows();
}

void ListData::RemoveAllRows()
{
    for (CStringArray& column : m_columns.Elements())
        column.RemoveAll();
    m_images.RemoveAll();
    m_secondImages.RemoveAll();
    m_rowColors.RemoveAll();
    m_key1.RemoveAll();
    m_key2.RemoveAll();
    m_key3.RemoveAll();
    m_rowFlags.RemoveAll();
    m_displayOrder.RemoveAll();
}

int ListData::AddColumn()
{
    try {
        // The column gets its full size before the store takes it, so running out of memory here
        // leaves m_columns as it was.
        auto column = std::make_unique<CStringArray>();
        column->SetSize(StoredRowCount());
        return m_columns.Add(std::move(column));
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int ListData::AddRow(const CString& text, int image, uint64_t key)
{
    if (m_columns.IsEmpty())
        return -1;
    // Read before the loop, because appending to column 0 raises the count: with 5 rows stored,
    // the new row is number 5.
    const int row = StoredRowCount();
    for (int c = 0; c < m_columns.GetCount(); ++c)
        m_columns.GetAt(c)->Add(c == 0 ? text : CString());
    // The sum is made in 64 bits so that the largest int does not overflow; image 4 is stored as
    // 5, and -1 as 0.
    m_images.Add(uint32_t(int64_t(image) + 1));
    m_secondImages.Add(0);
    m_rowColors.Add(0);
    m_key1.Add(key);
    m_key2.Add(0);
    m_key3.Add(0);
    m_rowFlags.Add(0);
    return m_displayOrder.Add(DWORD(row));
}

int ListData::GetStoredRow(int position) const
{
    if (position < 0 || position >= m_displayOrder.GetSize())
        return -1;
    return int(m_displayOrder.GetAt(position));
}

CString ListData::GetCellText(int position, int column) const
{
    // The column is checked first, so a wrong one throws even when the position is outside the
    // rows.
    const CStringArray& texts = ColumnOrThrow(column);
    const int row = GetStoredRow(position);
    return row < 0 ? CString() : texts.GetAt(row);
}

COLORREF ListData::GetRowColor(int position) const
{
    const int row = GetStoredRow(position);
    return row < 0 ? 0 : m_rowColors.GetAt(row);
}

int ListData::FindPrefix(const CString& text, int column, int start) const
{
    const CStringArray* texts = m_columns.GetAt(column);
    if (!texts || start >= GetRowCount())
        return -1;
    const int codePage = platform::GetAnsiCodePage();
    // Positions stay within the display order here, so GetStoredRow cannot return -1.
    for (int position = start < 0 ? 0 : start; position < GetRowCount(); ++position)
        if (BeginsWithNoCase(texts->GetAt(GetStoredRow(position)), text, codePage))
            return position;
    return -1;
}

void ListData::Sort(int column, int kind, bool withKeys)
{
    SortColumnTexts(ColumnOrThrow(column), kind, m_key1, withKeys, m_displayOrder);
}

int ListData::StoredRowCount() const { return m_columns.IsEmpty() ? 0 : m_columns.GetAt(0)->GetSize(); }

const CStringArray& ListData::ColumnOrThrow(int column) const
{
    const CStringArray* texts = m_columns.GetAt(column);
    if (!texts)
        AfxThrowInvalidArgException();
    return *texts;
}
