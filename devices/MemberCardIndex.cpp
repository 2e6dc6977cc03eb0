/*
 * Finds member rows by card text, app code or card number without scanning them all. Build fills
 * three tables of key and row position and sorts them; the lookups then search them by halving.
 * Text keys are hashes, so FindText confirms each candidate against the row itself, while a card
 * number is its own key. The tables hold positions, not rows: lookups need the same rows that
 * Build saw.
 */
#include "devices/MemberCardIndex.h"

#include <algorithm>

#include "devices/CardIdMatching.h"
#include "platform/CodePage.h"

namespace {

const CString kParseId = "parseid";
const CString kAusweis = "ausweis";

} // namespace

// Texts that differ only in case get the same key. The code page decides the lower case of bytes
// above 127, so keys made under different code pages must not be compared.
uint64_t MemberCardIndex::HashNoCase(const CString& text, int codePage)
{
    // FNV-1a over the lower-case bytes, with a final mix so that sorted keys spread well.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text.str()) {
        hash ^= platform::AnsiToLower(static_cast<unsigned char>(c), codePage);
        hash *= 1099511628211ull;
    }
    hash ^= hash >> 29;
    hash *= 0xbf58476d1ce4e5b9ull;
    return hash ^ (hash >> 32);
}

void MemberCardIndex::Build(const SqlResult& rows)
{
    // m_valid is cleared first and set last, so an exception while the tables grow leaves the
    // index invalid instead of half filled.
    Invalidate();
    const int codePage = platform::GetAnsiCodePage();
    const int count = rows.GetCount();
    m_parseIds.reserve(size_t(count));
    m_ausweis.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const CSqlItem& row = rows.GetRow(i);
        const CString& parseId = row.GetString(kParseId);
        if (!parseId.IsEmpty())
            m_parseIds.push_back({HashNoCase(parseId, codePage), i});
        const CString& ausweis = row.GetString(kAusweis);
        if (ausweis.IsEmpty())
            continue;
        m_ausweis.push_back({HashNoCase(ausweis, codePage), i});
        DWORD number = 0;
        if (ReadCardNumber(ausweis, number) && number != 0)
            m_numbers.push_back({number, i});
    }
    for (Table* table : {&m_parseIds, &m_ausweis, &m_numbers})
        std::sort(table->begin(), table->end());
    m_codePage = codePage;
    m_valid = true;
}

void MemberCardIndex::Invalidate()
{
    m_valid = false;
    m_parseIds.clear();
    m_ausweis.clear();
    m_numbers.clear();
}

// After a change of the ANSI code page the stored hashes no longer fit, and the index counts as
// invalid until it is rebuilt.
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
    // Row -1 sorts before every real row, so the search lands on the lowest row with this number.
    const auto it = std::lower_bound(m_numbers.begin(), m_numbers.end(), Entry{number, -1});
    return it != m_numbers.end() && it->key == number ? it->row : -1;
}
