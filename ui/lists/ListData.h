#pragma once
// ListData: the row store of the owner-data list. Rows are kept in the order they were added,
// one text per row in every column beside per-row images, colours, keys and flags; the
// display order maps each display position to the stored row shown there, and only sorting
// rewrites it. Display positions are what the list's callers pass; the per-row members are
// indexed by stored row.
//
// The owner fills the members it needs beyond what AddRow sets (other columns' texts, flags,
// colours, second images, keys 2 and 3), keeping every per-row member one entry per stored
// row. One thread at a time (the user-interface thread); Sort uses worker threads of its own
// for dates and returns only when they are done (ColumnSort.h).
#include <cstdint>

#include "foundation/containers/ClassArray.h"
#include "foundation/containers/MyDWordArray.h"
#include "foundation/containers/UniArray.h"
#include "platform/Collections.h"
#include "platform/CString.h"

// The row flag word.
constexpr DWORD kRowBold = 0x001;
constexpr DWORD kRowStruckOut = 0x002;     // in the list's strike column, or in every column
constexpr DWORD kRowColorMask = 0x03C;     // text colour index: 0 none, 1-6 the list's table, 7-15 light grey
constexpr int kRowColorShift = 2;
constexpr DWORD kRowCheckMask = 0x0C0;     // check state 0, 1 or 2
constexpr int kRowCheckShift = 6;
constexpr DWORD kRowIndented = 0x100;

class ListData {
public:
    ListData();
    ~ListData();
    ListData(const ListData&) = delete;
    ListData& operator=(const ListData&) = delete;

    // Deletes every column and empties every per-row member and the display order.
    void Clear();
    // Empties every column's texts, every per-row member and the display order; the columns stay.
    void RemoveAllRows();
    // A new column with an empty text for every stored row; its index, -1 when memory runs out.
    int AddColumn();
    // A new row: the text in column 0 and empty texts in the others, image + 1 (so -1 is no
    // image), key 1 = key, everything else 0, shown at the end of the display order. Returns
    // its display position; -1 while there is no column.
    int AddRow(const CString& text, int image, uint64_t key);

    // The text at the display position; empty outside the rows. A column outside the store
    // raises CInvalidArgException.
    CString GetCellText(int position, int column) const;
    // The row's background colour; 0 for none and outside the rows.
    COLORREF GetRowColor(int position) const;
    // The first display position from start on whose text in the column begins with text,
    // ignoring case by the ANSI code page; no wrap-around. -1 when none, when the column does
    // not exist or when start is not below the row count.
    int FindPrefix(const CString& text, int column, int start) const;
    // Rebuilds the display order from the column's texts by the comparison kind (SortKind,
    // ColumnSort.h); with keys, equal values are ordered by key 1. A column outside the store
    // raises CInvalidArgException, and the display order stays as it was.
    void Sort(int column, int kind, bool withKeys);

    // The rows of the view: the size of the display order.
    int GetRowCount() const { return m_displayOrder.GetSize(); }
    int GetColumnCount() const { return m_columns.GetCount(); }
    // The stored row behind the display position; -1 outside the rows.
    int GetStoredRow(int position) const;

    Uni::BasicClassArrayT<CStringArray> m_columns;  // one text per stored row each
    Uni::ArrayT<uint32_t> m_images;                 // the row image + 1; 0: none
    Uni::ArrayT<uint32_t> m_secondImages;           // the second image + 1; 0: none
    Uni::ArrayT<COLORREF> m_rowColors;              // 0: none
    Uni::ArrayT<uint64_t> m_key1;                   // secondary sort keys
    Uni::ArrayT<uint64_t> m_key2;
    Uni::ArrayT<uint64_t> m_key3;
    Uni::ArrayT<uint32_t> m_rowFlags;               // the row flag word (kRow...)
    CMyDWordArray m_displayOrder;                   // display position -> stored row

private:
    int StoredRowCount() const;
    const CStringArray& ColumnOrThrow(int column) const;
};
