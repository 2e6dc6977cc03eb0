/*
 * Keeps three tables of key and row number, sorted by key and then row, and answers lookups by
 * binary search. Build fills them from all rows, Update exchanges the entries of changed rows, and
 * both set m_valid only as their last step, so an exception on the way leaves the index marked as
 * not valid. The tables hold no texts, so the text lookups need the same rows the index was built
 * from.
 */
#include "devices/members/MemberCardIndex.h"

#include <algorithm>

#include "devices/members/CardIdMatching.h"
#include "platform/CodePage.h"

namespace {

const CString kParseId = "parseid";
const CString kAusweis = "ausweis";

} // namespace

uint64_t MemberCardIndex::HashNoCase(const CString& text, int codePage)
{
    // FNV-1a over the lower-case bytes, with a final mix of the high bits into the low ones.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text.str()) {
        // The cast keeps characters above 0x7F from turning negative where char is signed.
        hash ^= platform::AnsiToLower(static_cast<unsigned char>(c), codePage);
        hash *= 1099511628211ull;
    }
    hash ^= hash >> 29;
    hash *= 0xbf58476d1ce4e5b9ull;
    return hash ^ (hash >> 32);
}

// Empty fields get no entry. A card number of digits alone gets two, one by text and one by value:
// "00123" is found as that text and as 123. The value 0 is left out, in line with FindNumber.
void MemberCardIndex::AddEntries(const SqlResult& rows, int row)
{
    const CSqlItem& member = rows.GetRow(row);
    const CString& parseId = member.GetString(kParseId);
    if (!parseId.IsEmpty())
        m_parseIds.push_back({HashNoCase(parseId, m_codePage), row});
    const CString& ausweis = member.GetString(kAusweis);
    if (ausweis.IsEmpty())
        return;
    m_ausweis.push_back({HashNoCase(ausweis, m_codePage), row});
    DWORD number = 0;
    if (ReadCardNumber(ausweis, number) && number != 0)
        m_numbers.push_back({number, row});
}

void MemberCardIndex::SortTables()
{
    for (Table* table : {&m_parseIds, &m_ausweis, &m_numbers})
        std::sort(table->begin(), table->end());
}

void MemberCardIndex::Build(const SqlResult& rows)
{
    Invalidate();
    // Remembered because the hashes depend on how this code page lowers letters; IsValid compares
    // it with the current one.
    m_codePage = platform::GetAnsiCodePage();
    const int count = rows.GetCount();
    m_parseIds.reserve(size_t(count));
    m_ausweis.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        AddEntries(rows, i);
    SortTables();
    m_valid = true;
}

void MemberCardIndex::Update(const SqlResult& rows, const std::vector<int>& changedRows)
{
    if (!IsValid()) {
        Invalidate();
        return;
    }
    m_valid = false;
    // One flag per row, so an index listed twice in changedRows still gets its entries once. Each
    // index must be below the row count.
    std::vector<bool> changed(size_t(rows.GetCount()));
    for (const int row : changedRows)
        changed[size_t(row)] = true;
    // The old entries of the changed rows go; their new entries are sorted and merged in.
    std::vector<size_t> kept;
    for (Table* table : {&m_parseIds, &m_ausweis, &m_numbers}) {
        // remove_if keeps the order of the remaining entries, so the front part stays sorted, as
        // inplace_merge requires.
        table->erase(std::remove_if(table->begin(), table->end(), [&changed](const Entry& entry) {
            return size_t(entry.row) < changed.size() && changed[size_t(entry.row)];
        }), table->end());
        kept.push_back(table->size());
    }
    for (size_t row = 0; row < changed.size(); ++row)
        if (changed[row])
            AddEntries(rows, int(row));
    size_t k = 0;
    for (Table* table : {&m_parseIds, &m_ausweis, &m_numbers}) {
        // Both loops must visit the tables in the same order, since kept is read by position. If
        // 1000 entries lost 2 and gained 2, middle stands at 998: the tail is sorted alone, then
        // merged.
        const auto middle = table->begin() + std::ptrdiff_t(kept[k++]);
        std::sort(middle, table->end());
        std::inplace_merge(table->begin(), middle, table->end());
    }
    m_valid = true;
}

void MemberCardIndex::Invalidate()
{
    m_valid = false;
    m_parseIds.clear();
    m_ausweis.clear();
    m_numbers.clear();
}

bool MemberCardIndex::IsValid() const { return m_valid && m_codePage == platform::GetAnsiCodePage(); }

int MemberCardIndex::FindText(const Table& table, const SqlResult& rows, const CString& field, const CString& text) const
{
    if (text.IsEmpty())
        return -1;
    const uint64_t key = HashNoCase(text, m_codePage);
    // Entries of one key are in row order, so the first confirmed one is the first row.
    for (auto it = std::lower_bound(table.begin(), table.end(), Entry{key, -1}); it != table.end() && it->key == key; ++it)
        if (rows.GetRow(it->row).GetString(field).CompareNoCase(text) == 0)
            return it->row;
    return -1;
}

int MemberCardIndex::FindParseId(const SqlResult& rows, const CString& code) const
{
    return FindText(m_parseIds, rows, kParseId, code);
}

int MemberCardIndex::FindAusweis(const SqlResult& rows, const CString& text) const
{
    return FindText(m_ausweis, rows, kAusweis, text);
}

int MemberCardIndex::FindNumber(DWORD number) const
{
    if (number == 0)
        return -1;
    // The key is the value itself, so unlike a text hash it needs no check against the row.
    const auto it = std::lower_bound(m_numbers.begin(), m_numbers.end(), Entry{number, -1});
    return it != m_numbers.end() && it->key == number ? it->row : -1;
}
