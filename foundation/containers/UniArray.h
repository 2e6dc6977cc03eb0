#pragma once
// Uni::ArrayT<T>: the framework's value vector (ints, bytes, ids, texts, window handles).
// GetAt outside the array gives a spare element in its default state (0, the empty text);
// writing into it changes no content. Not locked: one thread at a time.
#include <algorithm>
#include <vector>

#include "platform/CString.h"

namespace Uni {

template <typename T>
class ArrayT {
public:
    ArrayT() = default;
    virtual ~ArrayT() = default;
    ArrayT(const ArrayT&) = default;
    ArrayT& operator=(const ArrayT&) = default;
    ArrayT(ArrayT&&) noexcept = default;
    ArrayT& operator=(ArrayT&&) noexcept = default;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_items.empty(); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }

    const T& GetAt(int index) const { return IsValidIndex(index) ? m_items[size_t(index)] : Spare(); }
    T& ElementAt(int index) { return IsValidIndex(index) ? m_items[size_t(index)] : Spare(); }
    const T& operator[](int index) const { return GetAt(index); }
    T& operator[](int index) { return ElementAt(index); }
    void SetAt(int index, const T& value)
    {
        if (IsValidIndex(index))
            m_items[size_t(index)] = value;
    }

    int Add(const T& value)
    {
        m_items.push_back(value);
        return GetCount() - 1;
    }
    int Add(T&& value)
    {
        m_items.push_back(std::move(value));
        return GetCount() - 1;
    }
    void Append(const T* values, int count)
    {
        if (values && count > 0)
            m_items.insert(m_items.end(), values, values + count);
    }
    // Inserts before the index (clamped into 0..count).
    void InsertAt(int index, const T& value)
    {
        index = std::clamp(index, 0, GetCount());
        m_items.insert(m_items.begin() + index, value);
    }
    void RemoveAt(int index, int count = 1)
    {
        if (!IsValidIndex(index) || count <= 0)
            return;
        const int n = std::min(count, GetCount() - index);
        m_items.erase(m_items.begin() + index, m_items.begin() + index + n);
    }
    // Empties the array and frees the storage.
    void RemoveAll()
    {
        m_items.clear();
        m_items.shrink_to_fit();
    }
    void Reserve(int count)
    {
        if (count > 0)
            m_items.reserve(size_t(count));
    }

    // Index of the first element equal to the value (texts compared byte for byte), or -1.
    int Find(const T& value) const
    {
        const auto it = std::find(m_items.begin(), m_items.end(), value);
        return it == m_items.end() ? -1 : int(it - m_items.begin());
    }
    // Removes every element equal to the value, walking from the last element to the first.
    void RemoveValue(const T& value)
    {
        for (int i = GetCount() - 1; i >= 0; --i)
            if (m_items[size_t(i)] == value)
                m_items.erase(m_items.begin() + i);
    }

    T* GetData() { return m_items.data(); }
    const T* GetData() const { return m_items.data(); }
    std::vector<T>& Vector() { return m_items; }
    const std::vector<T>& Vector() const { return m_items; }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    T& Spare() const
    {
        m_spare = T();
        return m_spare;
    }

    std::vector<T> m_items;
    mutable T m_spare {};
};

class StringArray : public ArrayT<CString> {};

} // namespace Uni
