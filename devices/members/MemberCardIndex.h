#pragma once
// Lookup tables over the member rows for the card-ID rules: the app user id ("parseid") and
// the card number ("ausweis") by their text ignoring case, and "ausweis" by its decimal value
// where it is digits alone. Each lookup gives what a scan of the rows in row order gives: the
// first matching row. Texts are kept as 64-bit hashes of their lower-case bytes (by the code
// page the index was built with); a hit is confirmed against the row itself, so two texts with
// the same hash never mix.
//
// Built from the rows; after rows were replaced or appended the owner updates it with their
// indices, and after rows were removed or reordered it rebuilds it. One thread at a time.
#include <cstdint>
#include <vector>

#include "data/rows/SqlResult.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class MemberCardIndex {
public:
    // Replaces the tables by those of the rows. May throw std::bad_alloc (the index is then
    // empty and not valid).
    void Build(const SqlResult& rows);
    // The tables for the rows at these indices (replaced or appended since the index was built
    // or last updated) brought up to date, in one pass over the tables. Only for a valid index.
    // May throw std::bad_alloc (the index is then not valid).
    void Update(const SqlResult& rows, const std::vector<int>& changedRows);
    void Invalidate();
    // True when built from the current rows under the code page now in use.
    bool IsValid() const;

    // The first row whose "parseid" equals the code ignoring case; -1 for none or the empty code.
    int FindParseId(const SqlResult& rows, const CString& code) const;
    // The first row whose "ausweis" equals the text ignoring case; -1 for none or the empty text.
    int FindAusweis(const SqlResult& rows, const CString& text) const;
    // The first row whose "ausweis" is digits alone with this value (ReadCardNumber); -1 for 0.
    int FindNumber(DWORD number) const;

private:
    struct Entry {
        uint64_t key;
        int row;
        bool operator<(const Entry& other) const { return key != other.key ? key < other.key : row < other.row; }
    };
    using Table = std::vector<Entry>;

    static uint64_t HashNoCase(const CString& text, int codePage);
    // Appends the entries of one row to the tables, unsorted.
    void AddEntries(const SqlResult& rows, int row);
    void SortTables();
    int FindText(const Table& table, const SqlResult& rows, const CString& field, const CString& text) const;

    Table m_parseIds;
    Table m_ausweis;
    Table m_numbers;
    int m_codePage = 0;
    bool m_valid = false;
};
