#pragma once
// The common core of the owning pointer containers (ClassVector, Uni::BasicClassArrayT):
// a vector of heap elements that the container deletes when they are removed, when it is
// emptied and when it is destroyed. Indices are int; an index that was not found is -1.
// Not locked: one thread at a time. Alloc allocates the vector's storage of pointers.
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The elements behind a range of pointers, for range-for. (The ranges library's views would do;
// clang 14 cannot compile them with the standard library of g++ 12, and the fuzz build uses it.)
template <typename PointerIterator, typename Element>
class PointeeRange {
public:
    class Iterator {
    public:
        explicit Iterator(PointerIterator at) : m_at(at) {}
        Element& operator*() const { return **m_at; }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        PointerIterator m_at;
    };

    PointeeRange(PointerIterator first, PointerIterator last) : m_first(first), m_last(last) {}
    Iterator begin() const { return Iterator(m_first); }
    Iterator end() const { return Iterator(m_last); }

private:
    PointerIterator m_first, m_last;
};

template <typename T, typename Alloc = std::allocator<std::unique_ptr<T>>>
class OwnedPtrVector {
public:
    using Storage = std::vector<std::unique_ptr<T>, Alloc>;

    OwnedPtrVector() = default;
    virtual ~OwnedPtrVector() = default;
    OwnedPtrVector(OwnedPtrVector&&) noexcept = default;
    OwnedPtrVector& operator=(OwnedPtrVector&&) noexcept = default;
    // Copies are deep: every element is copied.
    OwnedPtrVector(const OwnedPtrVector& other)
        requires std::is_copy_constructible_v<T>
    {
        CopyFrom(other);
    }
    OwnedPtrVector& operator=(const OwnedPtrVector& other)
        requires std::is_copy_constructible_v<T>
    {
        if (this != &other) {
            RemoveAll();
            CopyFrom(other);
        }
        return *this;
    }

    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_items.empty(); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }

    // The element at the index, or null outside.
    T* GetPtr(int index) const { return IsValidIndex(index) ? m_items[size_t(index)].get() : nullptr; }

    // Takes ownership; returns the new index (-1 for a null item, which is not added).
    int Add(std::unique_ptr<T> item)
    {
        if (!item)
            return -1;
        m_items.push_back(std::move(item));
        return GetCount() - 1;
    }
    // Builds a new element at the end and returns it.
    template <typename... Args>
    T& Emplace(Args&&... args)
    {
        m_items.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return *m_items.back();
    }
    // Inserts before the index (clamped into 0..count); returns the index used, -1 for null.
    int InsertAt(int index, std::unique_ptr<T> item)
    {
        if (!item)
            return -1;
        index = index < 0 ? 0 : index > GetCount() ? GetCount() : index;
        m_items.insert(m_items.begin() + index, std::move(item));
        return index;
    }
    // Deletes the element at the index; nothing happens outside.
    void RemoveAt(int index)
    {
        if (IsValidIndex(index))
            m_items.erase(m_items.begin() + index);
    }
    // Hands the element at the index to the caller and removes it; null outside.
    std::unique_ptr<T> Detach(int index)
    {
        if (!IsValidIndex(index))
            return nullptr;
        std::unique_ptr<T> item = std::move(m_items[size_t(index)]);
        m_items.erase(m_items.begin() + index);
        return item;
    }
    // Deletes every element and frees the storage.
    virtual void RemoveAll()
    {
        m_items.clear();
        m_items.shrink_to_fit();
    }
    void Reserve(int count)
    {
        if (count > 0)
            m_items.reserve(size_t(count));
    }

    // The elements, for range-for: for (T& item : list.Elements()).
    auto Elements() { return PointeeRange<typename Storage::iterator, T>(m_items.begin(), m_items.end()); }
    auto Elements() const
    {
        return PointeeRange<typename Storage::const_iterator, const T>(m_items.cbegin(), m_items.cend());
    }
    Storage& Items() { return m_items; }
    const Storage& Items() const { return m_items; }

private:
    void CopyFrom(const OwnedPtrVector& other)
    {
        m_items.reserve(other.m_items.size());
        for (const auto& item : other.m_items)
            m_items.push_back(std::make_unique<T>(*item));
    }

    Storage m_items;
};
