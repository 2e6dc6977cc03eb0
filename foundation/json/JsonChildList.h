#pragma once
// JsonChildList<Value>: the child list of a JSON node, the base of JsonArray and XJsonArray. A
// list of a document pool (JsonDocumentPool.h) keeps its storage in the pool; the list that was
// made for the document's root owns the pool and destroys it when it goes, without visiting the
// nodes unless something from outside the pool was put in (the pool is dirty). Elements leave a
// pooled list only as copies (Detach).
#include <memory>
#include <new>
#include <utility>

#include "foundation/containers/ClassVector.h"
#include "foundation/json/JsonBlockPool.h"
#include "foundation/json/JsonDocumentPool.h"

template <class Value, class Array>
class JsonChildList : public ClassVector<Value, JsonPoolAllocator<std::unique_ptr<Value>>> {
    using Base = ClassVector<Value, JsonPoolAllocator<std::unique_ptr<Value>>>;

public:
    using Storage = typename Base::Storage;

    JsonChildList() = default;
    // A list in pool (its storage too); owner: the list destroys the pool.
    JsonChildList(JsonDocumentPool* pool, bool owner) : m_pool(pool), m_ownsPool(owner)
    {
        Base::Items() = Storage(JsonPoolAllocator<std::unique_ptr<Value>>(pool));
    }
    // A copy is the copier's own, outside any pool.
    JsonChildList(const JsonChildList& other) : Base(other) {}
    JsonChildList& operator=(const JsonChildList& other)
    {
        NoteStrangers();
        Base::operator=(other);
        return *this;
    }
    JsonChildList(JsonChildList&&) = delete;
    JsonChildList& operator=(JsonChildList&&) = delete;

    static void* operator new(size_t size) { return json_storage::Allocate(size); }
    static void* operator new(size_t size, const std::nothrow_t&) noexcept { return json_storage::TryAllocate(size); }
    static void* operator new(size_t, void* at) noexcept { return at; }
    // Destroys the list and gives back its memory: a list outside any pool to the block pool, a
    // pooled one to nobody (the pool has it), the pool's owner the whole pool. In a clean pool
    // nothing has a destructor that frees anything, so none is run.
    static void operator delete(JsonChildList* list, std::destroying_delete_t) noexcept
    {
        auto* self = static_cast<Array*>(list);
        JsonDocumentPool* pool = list->m_pool;
        if (!pool) {
            self->~Array();
            json_storage::Free(self, sizeof(Array));
        } else if (!list->m_ownsPool) {
            if (pool->IsDirty())
                self->~Array();
        } else {
            if (pool->IsDirty())
                self->~Array();
            JsonDocumentPool::Destroy(pool);
        }
    }

    JsonDocumentPool* Pool() const { return m_pool; }

    // As the base's; an element that is not of this list's pool marks the pool dirty.
    int Add(std::unique_ptr<Value> item)
    {
        NoteStranger(item.get());
        return Base::Add(std::move(item));
    }
    int InsertAt(int index, std::unique_ptr<Value> item)
    {
        NoteStranger(item.get());
        return Base::InsertAt(index, std::move(item));
    }
    template <class... Args>
    Value& Emplace(Args&&... args)
    {
        NoteStrangers();
        return Base::Emplace(std::forward<Args>(args)...);
    }
    // Whatever the caller puts into the storage may come from outside the pool.
    Storage& Items()
    {
        NoteStrangers();
        return Base::Items();
    }
    const Storage& Items() const { return Base::Items(); }
    // An element of a pooled list leaves it as a copy of its own.
    std::unique_ptr<Value> Detach(int index)
    {
        std::unique_ptr<Value> item = Base::Detach(index);
        if (m_pool && item)
            item = std::make_unique<Value>(*item);
        return item;
    }
    Value& GetBuiltIn() const override
    {
        NoteStrangers();
        return Base::GetBuiltIn();
    }
    // Appends a deep copy of value, made in this list's pool.
    void AddCopy(const Value& value) { Base::Add(Value::CopyOf(value, m_pool)); }

private:
    template <class, class>
    friend class JsonNode;
    template <class, class>
    friend class JsonTextReader;
    // The storage for the tree's own code, which keeps the pool's rules.
    Storage& OwnItems() { return Base::Items(); }

    void NoteStranger(const Value* item) const
    {
        if (m_pool && item && item->PoolOf() != m_pool)
            m_pool->MarkDirty();
    }
    void NoteStrangers() const
    {
        if (m_pool)
            m_pool->MarkDirty();
    }

    JsonDocumentPool* m_pool = nullptr;
    bool m_ownsPool = false;
};
