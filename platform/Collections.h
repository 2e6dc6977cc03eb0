/*
 * Gives a std::vector the interface of an MFC array, with int indices that are checked before they
 * reach the vector. Reads and element references go through one range test, while the methods that
 * change the array ignore a negative index. Only SetAtGrow and InsertAt enlarge the array to reach
 * an index; Add and Append put elements at the end.
 */
#pragma once
// The MFC array classes the system's code uses, on std::vector. Indices are int.
// GetAt and operator[] outside the array give (and accept writes into) a spare element,
// so a bad index is never undefined; the array's contents stay unchanged.
#include <algorithm>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

template <typename T>
class CArray {
public:
    CArray() = default;
    virtual ~CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(CArray&&) noexcept = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    // -1 for an empty array, so loops that run up to and including it do nothing.
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    // A negative size counts as 0, and the growth hint is ignored. Elements added by growing are
    // value-initialized, so numbers and pointers start at zero.
    void SetSize(int size, int /*growBy*/ = -1) { m_data.resize(size_t(std::max(size, 0))); }
    void FreeExtra() { m_data.shrink_to_fit(); }
    // Keeps the capacity for reuse; FreeExtra asks the vector to give it back.
    virtual void RemoveAll() { m_data.clear(); }

    const T& GetAt(int index) const { return Valid(index) ? m_data[size_t(index)] : Spare(); }
    T& ElementAt(int index) { return Valid(index) ? m_data[size_t(index)] : Spare(); }
    void SetAt(int index, const T& value)
    {
        if (Valid(index))
            m_data[size_t(index)] = value;
    }
    // Setting index 5 in an array of 2 makes the size 6, with default values at 2 to 4.
    void SetAtGrow(int index, const T& value)
    {
        if (index < 0)
            return;
        if (index >= GetSize())
            m_data.resize(size_t(index) + 1);
        m_data[size_t(index)] = value;
    }
    const T& operator[](int index) const { return GetAt(index); }
    // Assigning through a bad index does not grow the array; use SetAtGrow for that.
    T& operator[](int index) { return ElementAt(index); }

    int Add(const T& value)
    {
        m_data.push_back(value);
        return GetUpperBound();
    }
    // Returns the index of the first appended element, or the old size if other is empty.
    int Append(const CArray& other)
    {
        const int first = GetSize();
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return first;
    }
    void Copy(const CArray& other) { m_data = other.m_data; }
    void InsertAt(int index, const T& value, int count = 1)
    {
        if (index < 0 || count <= 0)
            return;
        // Fills the gap up to index first: inserting 2 elements at 5 into an array of 2 resizes it
        // to 5 and ends with 7.
        if (index > GetSize())
            m_data.resize(size_t(index));
        m_data.insert(m_data.begin() + index, size_t(count), value);
    }
    void RemoveAt(int index, int count = 1)
    {
        if (!Valid(index) || count <= 0)
            return;
        // Cuts count to what is left: removing 10 from index 3 of 5 elements erases 2.
        const int n = std::min(count, GetSize() - index);
        m_data.erase(m_data.begin() + index, m_data.begin() + index + n);
    }

    // The pointer is invalid once the vector reallocates, so fetch it again after adding elements.
    T* GetData() { return m_data.data(); }
    const T* GetData() const { return m_data.data(); }
    std::vector<T>& Vector() { return m_data; }
    const std::vector<T>& Vector() const { return m_data; }
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

private:
    bool Valid(int index) const { return index >= 0 && index < GetSize(); }
    T& Spare() const
    {
        // Reset on each use, so a value written through an earlier bad index is not read back
        // later. References from earlier bad indices name this same element.
        m_spare = T();
        return m_spare;
    }

    std::vector<T> m_data;
    // Mutable because the const accessors also reset it.
    mutable T m_spare {};
};

using CStringArray = CArray<CString>;
using CDWordArray = CArray<DWORD>;
using CUIntArray = CArray<UINT>;
using CWordArray = CArray<WORD>;
using CByteArray = CArray<BYTE>;
using CPtrArray = CArray<void*>;
