#pragma once
// Small fixed-size blocks for the nodes and child lists of the JSON trees. A document of a few MB
// has hundreds of thousands of nodes; taking them from per-thread free lists instead of the heap
// makes reading and freeing such a document several times faster, and keeps the heap from
// coalescing hundreds of thousands of small chunks at once when the tree is freed.
//
// Any thread may allocate and free, also blocks that another thread allocated (a tree handed to
// the main window is freed there). Each thread keeps its free blocks; a thread that ends, or holds
// too many, gives them to a shared pool that others draw from. Memory of the pool is kept for
// reuse and not returned to the system. Requests above 128 bytes go to the heap.
#include <cstddef>
#include <new>

class JsonBlockPool {
public:
    static void* Allocate(size_t size);
    static void* TryAllocate(size_t size) noexcept;
    static void Free(void* block, size_t size) noexcept;
};

// Gives a class its storage from the pool. Address-sanitizer builds leave the class on the heap, so
// that misuse of a freed node is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define VEK_JSON_HEAP_STORAGE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEK_JSON_HEAP_STORAGE 1
#endif
#endif
#ifdef VEK_JSON_HEAP_STORAGE
#define JSON_POOLED_STORAGE
#else
#define JSON_POOLED_STORAGE                                                                                  \
    static void* operator new(size_t size) { return JsonBlockPool::Allocate(size); }                         \
    static void* operator new(size_t size, const std::nothrow_t&) noexcept                                   \
    {                                                                                                        \
        return JsonBlockPool::TryAllocate(size);                                                             \
    }                                                                                                        \
    static void operator delete(void* block, size_t size) noexcept { JsonBlockPool::Free(block, size); }
#endif
