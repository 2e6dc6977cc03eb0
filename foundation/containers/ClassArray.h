#pragma once
// Uni::BasicClassArrayT<T> and Uni::ClassArrayT<T>: the framework's owning pointer arrays
// (result rows, usage records, time stamps ...). GetAt gives null outside the array; an
// owner that needs a stand-in element keeps its own. Uni::ClassArrayIdT<T> keeps one: a read
// outside gives its built-in empty element (ClassVector.h).
#include <memory>
#include <new>

#include "foundation/containers/ClassVector.h"
#include "foundation/containers/OwnedPtrVector.h"

namespace Uni {

template <typename T>
class BasicClassArrayT : public OwnedPtrVector<T> {
public:
    T* GetAt(int index) const { return this->GetPtr(index); }
};

template <typename T>
class ClassArrayT : public BasicClassArrayT<T> {
public:
    // Deletes the elements first .. last - 1 (clamped into the array) and removes them.
    void DeleteItems(int first, int last)
    {
        auto& items = this->Items();
        first = first < 0 ? 0 : first;
        last = last > this->GetCount() ? this->GetCount() : last;
        if (first < last)
            items.erase(items.begin() + first, items.begin() + last);
    }
};

template <typename T>
class ClassArrayIdT : public ClassVector<T> {
public:
    // Appends a heap copy of the item; -1 when memory runs out.
    int AddCopy(const T& item)
    {
        try {
            return this->Add(std::make_unique<T>(item));
        } catch (const std::bad_alloc&) {
            return -1;
        }
    }
};

} // namespace Uni
