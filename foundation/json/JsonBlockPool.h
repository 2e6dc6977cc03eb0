#pragma once
// Small fixed-size blocks for the nodes, child lists and longer texts of the JSON trees. A document
// of a few MB has hundreds of thousands of nodes; taking them from per-thread free lists instead of
// the heap makes reading and freeing such a document several times faster, and keeps the heap from
// coalescing hundreds of thousands of small chunks at once when the tree is freed.
//
// Any thread may allocate and free, also blocks that another thread allocated (a tree handed to
// the main window is freed there). Each thread keeps its free blocks; a thread that ends, or holds
// too many, gives them to a shared pool that others draw from. Memory of the pool is kept for
// reuse and not returned to the system. Requests above 128 bytes go to the heap.
#include <cstddef>
#include <new>
#include <type_traits>

#include "foundation/json/JsonDocumentPool.h"

class JsonBlockPool {
public:
    static void* Allocate(size_t size)
    {
        void* block = TryAllocate(size);
        if (!block)
            throw std::bad_alloc();
        return block;
    }
    // The calling thread's own free blocks are taken and given back inline; the rest is in
    // JsonBlockPool.cpp.
    static void* TryAllocate(size_t size) noexcept
    {
        if (size - 1 < kLargest) {
            Stack& stack = t_stacks[ClassOf(size)];
            if (stack.count > 0)
                return stack.blocks[--stack.count];
        }
        return TryAllocateElsewhere(size);
    }
    static void Free(void* block, size_t size) noexcept
    {
        if (size - 1 < kLargest && block) {
            Stack& stack = t_stacks[ClassOf(size)];
            if (stack.blocks && stack.count < kStackSize) {
                stack.blocks[stack.count++] = block;
                return;
            }
        }
        FreeElsewhere(block, size);
    }

    // Size classes of kGranule bytes up to kLargest; larger requests go to the heap.
    static constexpr size_t kGranule = 16;
    static constexpr size_t kClasses = 8;
    static constexpr size_t kLargest = kGranule * kClasses;
    // Blocks move between a thread and the shared pool in batches of kBatch; a thread keeps up
    // to kStackSize of each class.
    static constexpr int kBatch = 1024;
    static constexpr int kStackSize = 2 * kBatch;

    // A thread's free blocks of one class. Free blocks are kept as arrays of addresses, never as
    // lists through the blocks: taking one then reads no freed memory, which in a large tree would
    // be a cache miss per node. blocks is null until the thread's first block of the class, and
    // again once the thread has ended.
    struct Stack {
        void** blocks;
        int count;
    };

private:
    static size_t ClassOf(size_t size) { return (size - 1) / kGranule; }
    static void* TryAllocateElsewhere(size_t size) noexcept;
    static void FreeElsewhere(void* block, size_t size) noexcept;

    // Trivially destructible: still usable while other thread-local objects (the missing values,
    // which may own trees) are destroyed after the thread's flush.
    static inline thread_local Stack t_stacks[kClasses] {};
    friend struct JsonBlockPoolThread;
};

// The storage of the trees' parts (nodes, child lists, texts): the pool, or in address-sanitizer
// builds the heap, so that misuse of a freed part is still caught. Free takes the allocated size.
#if defined(__SANITIZE_ADDRESS__)
#define VEK_JSON_HEAP_STORAGE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEK_JSON_HEAP_STORAGE 1
#endif
#endif
namespace json_storage {
#ifdef VEK_JSON_HEAP_STORAGE
inline void* Allocate(size_t size) { return ::operator new(size); }
inline void* TryAllocate(size_t size) noexcept { return ::operator new(size, std::nothrow); }
inline void Free(void* block, size_t) noexcept { ::operator delete(block); }
#else
inline void* Allocate(size_t size) { return JsonBlockPool::Allocate(size); }
inline void* TryAllocate(size_t size) noexcept { return JsonBlockPool::TryAllocate(size); }
inline void Free(void* block, size_t size) noexcept { JsonBlockPool::Free(block, size); }
#endif
} // namespace json_storage

// The allocator of the child lists' storage: from json_storage (lists of up to 16 children from
// the block pool), or for a list of a document pool from that pool, which frees nothing itself.
// A copied list's storage is the copier's own (outside any pool); moves and swaps take the
// allocator along.
template <class T>
class JsonPoolAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    JsonPoolAllocator() = default;
    explicit JsonPoolAllocator(JsonDocumentPool* pool) noexcept : m_pool(pool) {}
    template <class U>
    JsonPoolAllocator(const JsonPoolAllocator<U>& other) noexcept : m_pool(other.m_pool)
    {
    }
    JsonPoolAllocator select_on_container_copy_construction() const { return JsonPoolAllocator(); }

    T* allocate(size_t count)
    {
        if (count > size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (m_pool)
            return static_cast<T*>(m_pool->Allocate(count * sizeof(T)));
        return static_cast<T*>(json_storage::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept
    {
        if (!m_pool)
            json_storage::Free(block, count * sizeof(T));
    }

    friend bool operator==(const JsonPoolAllocator& a, const JsonPoolAllocator& b) { return a.m_pool == b.m_pool; }

private:
    template <class U>
    friend class JsonPoolAllocator;
    JsonDocumentPool* m_pool = nullptr;
};
