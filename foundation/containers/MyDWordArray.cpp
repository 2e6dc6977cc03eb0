/*
 * Adds searching, sorting and comma-list conversion to the base array. Sorting first obtains a
 * permutation of positions and then moves the values, while the binary search relies on the array
 * already being in ascending unsigned order.
 */
#include "foundation/containers/MyDWordArray.h"

#include <algorithm>

#include "foundation/containers/IndexSort.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/text/Tokenizer.h"

int CMyDWordArray::Find(DWORD value) const
{
    const auto it = std::find(begin(), end(), value);
    return it == end() ? -1 : int(it - begin());
}

int CMyDWordArray::FindSorted(DWORD value) const
{
    if (IsEmpty())
        return -1;
    const DWORD* data = GetData();
    int low = 0;
    int high = GetSize() - 1;
    // Stops at three candidates or fewer, which the loop below scans. While it runs, the middle
    // differs from both ends, so keeping it as a bound still shrinks the range. For 5 elements the
    // first middle is 2, leaving 2..4 or 0..2.
    while (low + 2 < high) {
        const int middle = (low + high) / 2;
        if (data[middle] == value)
            return middle;
        if (data[middle] < value)
            low = middle;
        else
            high = middle;
    }
    for (int i = low; i <= high; ++i)
        if (data[i] == value)
            return i;
    return -1;
}

std::unique_ptr<int[]> CMyDWordArray::GetSortOrder() const { return SortIndexByValue(GetData(), GetSize()); }

void CMyDWordArray::Sort()
{
    const std::unique_ptr<int[]> order = GetSortOrder();
    if (!order)
        return;
    // Values are read from a copy since the writes overwrite the source: 30, 10, 20 has order 1,
    // 2, 0 and becomes 10, 20, 30.
    const std::vector<DWORD> copy = Vector();
    for (int i = 0; i < GetSize(); ++i)
        Vector()[size_t(i)] = copy[size_t(order[size_t(i)])];
}

int CMyDWordArray::ParseList(const char* text)
{
    RemoveAll();
    if (!text || !*text)
        return 0;
    const CTokenizer pieces(text, ",");
    for (int i = 0; i < pieces.GetCount(); ++i)
        Add(DWORD(ReadLeadingInteger(pieces.GetAt(i).str())));
    return GetSize();
}

CString CMyDWordArray::ToText() const
{
    CString text;
    for (int i = 0; i < GetSize(); ++i)
        text.AppendFormat(i ? ",%lu" : "%lu", static_cast<unsigned long>(GetAt(i)));
    return text;
}

bool CMyDWordArray::ContainsAny(const CMyDWordArray& other) const
{
    return std::any_of(other.begin(), other.end(), [this](DWORD value) { return Find(value) >= 0; });
}

void CMyDWordArray::RemoveAll() { CDWordArray::RemoveAll(); }
