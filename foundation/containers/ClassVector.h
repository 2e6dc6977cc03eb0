#pragma once
// Owning vectors with a built-in element: an index outside the vector (or a key that is
// absent) gives the built-in element instead of failing. The built-in element is set back to
// its default state at every such miss, so what a caller writes into it changes no content
// and does not leak into the next miss.
//   ClassVector<T>   elements by index (JSON child lists, cloud tables ...)
//   KeyVector<K,V>   the same, found by key: V::GetKey() returns something comparable with K
//   PtrArray<T>      the owning list of record types of the cloud table service
#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/containers/OwnedPtrVector.h"

template <typename T, typename Alloc = std::allocator<std::unique_ptr<T>>>
class ClassVector : public OwnedPtrVector<T, Alloc> {
    using Base = OwnedPtrVector<T, Alloc>;

public:
    ClassVector() = default;
    ClassVector(const ClassVector& other)
        requires std::is_copy_constructible_v<T>
        : Base(other)
    {
    }
    ClassVector& operator=(const ClassVector& other)
        requires std::is_copy_constructible_v<T>
    {
        Base::operator=(other);
        return *this;
    }
    // Moves the elements; each vector keeps a built-in element of its own.
    ClassVector(ClassVector&& other) : Base(std::move(other)) {}
    ClassVector& operator=(ClassVector&& other)
    {
        Base::operator=(std::move(other));
        return *this;
    }
    ~ClassVector() override = default;

    // The built-in element, in its default state. It is made at the first miss: most vectors
    // (a parsed JSON document has one per array and object) never need it.
    virtual T& GetBuiltIn() const
    {
        if (!m_builtIn)
            m_builtIn = std::make_unique<T>();
        else if constexpr (std::is_move_assignable_v<T>)
            *m_builtIn = T();
        return *m_builtIn;
    }

    T& GetAt(int index) { return this->IsValidIndex(index) ? *this->GetPtr(index) : GetBuiltIn(); }
    const T& GetAt(int index) const { return this->IsValidIndex(index) ? *this->GetPtr(index) : GetBuiltIn(); }
    T& operator[](int index) { return GetAt(index); }
    const T& operator[](int index) const { return GetAt(index); }

private:
    // Declared after the base, so destroyed before the elements.
    mutable std::unique_ptr<T> m_builtIn;
};

template <typename K, typename V>
class KeyVector : public ClassVector<V> {
public:
    // Searches from the last element to the first; -1 when no element has the key.
    int IndexOfKey(const K& key) const
    {
        for (int i = this->GetCount() - 1; i >= 0; --i)
            if (this->GetPtr(i)->GetKey() == key)
                return i;
        return -1;
    }
    V& FindByKey(const K& key) { return this->GetAt(IndexOfKey(key)); }
    const V& FindByKey(const K& key) const { return this->GetAt(IndexOfKey(key)); }
};

template <typename T>
class PtrArray : public ClassVector<T> {};
