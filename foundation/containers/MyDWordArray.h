#pragma once
// MFC number arrays with the framework's helpers: search (linear and in sorted order),
// sorting, comma lists. Elements compare as unsigned 32-bit values.
#include <memory>

#include "platform/Collections.h"
#include "platform/CString.h"

class CMyDWordArray : public CDWordArray {
public:
    // Index of the first element equal to the value, or -1.
    int Find(DWORD value) const;
    // Search in an array sorted ascending; -1 when the value is absent.
    int FindSorted(DWORD value) const;
    // Ascending; unchanged for fewer than 2 elements or when memory runs out.
    void Sort();
    // Positions of the elements in ascending order of value (see SortIndexByValue);
    // null for fewer than 2 elements or when memory runs out.
    std::unique_ptr<int[]> GetSortOrder() const;
    // Replaces the content by the numbers of a comma list: every piece is read as a decimal
    // number (0 for an empty or non-numeric piece), so "4,,5," gives 4, 0, 5, 0 and the empty
    // text gives no element. Returns the count.
    int ParseList(const char* text);
    // Every element as "%lu", joined with ",".
    CString ToText() const;
    // True when at least one element of the other array occurs in this one.
    bool ContainsAny(const CMyDWordArray& other) const;
    void RemoveAll() override;
};

class CMyUIntArray : public CUIntArray {};
