#include "foundation/json/JsonBlockPool.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/mman.h>

namespace {

constexpr size_t kGranule = JsonBlockPool::kGranule;
constexpr size_t kClasses = JsonBlockPool::kClasses;
constexpr int kBatch = JsonBlockPool::kBatch;
constexpr int kStackSize = JsonBlockPool::kStackSize;
constexpr size_t kCacheLine = 64;
constexpr size_t kRegion = size_t(2) << 20;
constexpr size_t kHugePagesAfter = size_t(4) << 20;
using Stack = JsonBlockPool::Stack;

size_t BlockSize(size_t sizeClass) { return (sizeClass + 1) * kGranule; }

struct Batch {
    Batch* next = nullptr;
    int count = 0;
    void* blocks[kBatch];
};

// Shared by all threads, under its mutex: full batches, one partly filled batch, and empty batch
// records (one is made with every slab, so that there is always a record for the blocks that come
// back). Immortal, since trees may still be freed during static destruction.
struct SharedPool {
    std::mutex mutex;
    std::array<Batch*, kClasses> full {};
    std::array<Batch, kClasses> partial {};
    Batch* empty = nullptr;
    // The slabs made so far, and what is left of the current huge-page region.
    size_t slabBytes = 0;
    char* regionNext = nullptr;
    size_t regionLeft = 0;
};

SharedPool& Shared()
{
    static SharedPool* pool = new SharedPool;
    return *pool;
}

// Under the lock: one block into the partial batch, which is passed on as a full batch when full.
void GiveBlock(SharedPool& shared, size_t c, void* block)
{
    Batch& partial = shared.partial[c];
    partial.blocks[partial.count++] = block;
    if (partial.count < kBatch)
        return;
    Batch* record = shared.empty;
    if (record)
        shared.empty = record->next;
    else if (!(record = static_cast<Batch*>(std::malloc(sizeof(Batch)))))
        return partial.count--, void();  // cannot happen: a record exists for every slab
    std::memcpy(record->blocks, partial.blocks, sizeof partial.blocks);
    record->count = kBatch;
    record->next = shared.full[c];
    shared.full[c] = record;
    partial.count = 0;
}

// Under the lock: kBatch blocks as one full batch.
void GiveBatch(SharedPool& shared, size_t c, void* const* blocks)
{
    Batch* record = shared.empty;
    if (!record) {  // cannot happen: a record exists for every slab
        for (int i = 0; i < kBatch; ++i)
            GiveBlock(shared, c, blocks[i]);
        return;
    }
    shared.empty = record->next;
    std::memcpy(record->blocks, blocks, sizeof record->blocks);
    record->count = kBatch;
    record->next = shared.full[c];
    shared.full[c] = record;
}

// Under the lock: up to kBatch blocks into out; how many.
int TakeBlocks(SharedPool& shared, size_t c, void** out)
{
    if (Batch* batch = shared.full[c]) {
        shared.full[c] = batch->next;
        std::memcpy(out, batch->blocks, sizeof batch->blocks);
        batch->next = shared.empty;
        shared.empty = batch;
        return kBatch;
    }
    Batch& partial = shared.partial[c];
    const int n = partial.count;
    std::memcpy(out, partial.blocks, size_t(n) * sizeof(void*));
    partial.count = 0;
    return n;
}

// A region of kRegion bytes on a boundary of its size, which the system is asked to back with huge
// pages; null when there is none.
char* NewHugePageRegion()
{
    void* mapped = mmap(nullptr, 2 * kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char* start = static_cast<char*>(mapped);
    char* region = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + kRegion - 1) & ~(kRegion - 1));
    if (region > start)
        munmap(start, size_t(region - start));
    munmap(region + kRegion, size_t(start + 2 * kRegion - (region + kRegion)));
    madvise(region, kRegion, MADV_HUGEPAGE);  // a hint: without huge pages the region still serves
    return region;
}

// Under the lock: the memory of a slab of size bytes, on a cache line, so that a block of 64 bytes
// (a node) fills one; null when memory runs out. Once the pool holds kHugePagesAfter bytes (a large
// document), slabs are cut from huge-page regions: a tree of hundreds of thousands of nodes spans
// more 4 KB pages than the processor's address cache holds, and reading or freeing it would wait
// for the page tables again and again. A small pool stays on the heap's pages, so that a program
// that reads only small documents keeps its small footprint.
char* SlabMemory(SharedPool& shared, size_t size)
{
    if (shared.slabBytes >= kHugePagesAfter) {
        if (shared.regionLeft < size) {
            if (char* region = NewHugePageRegion()) {
                shared.regionNext = region;
                shared.regionLeft = kRegion;
            }
        }
        if (shared.regionLeft >= size) {
            char* slab = shared.regionNext;
            shared.regionNext += size;
            shared.regionLeft -= size;
            shared.slabBytes += size;
            return slab;
        }
    }
    auto* slab = static_cast<char*>(std::aligned_alloc(kCacheLine, size));
    if (slab)
        shared.slabBytes += size;
    return slab;
}

// Under the lock: a new slab of kBatch blocks into out, and a batch record for them; 0 when
// memory runs out.
int NewSlab(SharedPool& shared, size_t c, void** out)
{
    auto* record = static_cast<Batch*>(std::malloc(sizeof(Batch)));
    const size_t blockSize = BlockSize(c);
    char* slab = record ? SlabMemory(shared, blockSize * kBatch) : nullptr;
    if (!slab) {
        std::free(record);
        return 0;
    }
    record->next = shared.empty;
    shared.empty = record;
    for (int i = 0; i < kBatch; ++i)
        out[i] = slab + size_t(kBatch - 1 - i) * blockSize;  // taken from the end: in address order
    return kBatch;
}

} // namespace

// The thread's part: its stacks (JsonBlockPool::t_stacks) are given to the shared pool when it ends.
struct JsonBlockPoolThread {
    static Stack* StackOf(size_t c);
    static void* AllocateSlow(size_t c) noexcept;
    static void FreeSlow(size_t c, void* block) noexcept;

    struct Exit {
        ~Exit()
        {
            SharedPool& shared = Shared();
            std::lock_guard lock(shared.mutex);
            for (size_t c = 0; c < kClasses; ++c) {
                Stack& stack = JsonBlockPool::t_stacks[c];
                for (int i = 0; i < stack.count; ++i)
                    GiveBlock(shared, c, stack.blocks[i]);
                std::free(stack.blocks);
                stack = Stack {};
            }
            t_flushed = true;
        }
    };
    static inline thread_local Exit t_exit;
    static inline thread_local bool t_registered = false;
    static inline thread_local bool t_flushed = false;
};

// The thread's stack of a class, made on first use; null when there is no memory for it or the
// thread has already been flushed.
Stack* JsonBlockPoolThread::StackOf(size_t c)
{
    Stack& stack = JsonBlockPool::t_stacks[c];
    if (stack.blocks)
        return &stack;
    if (t_flushed)
        return nullptr;
    if (!t_registered) {
        (void)&t_exit;
        t_registered = true;
    }
    stack.blocks = static_cast<void**>(std::malloc(kStackSize * sizeof(void*)));
    return stack.blocks ? &stack : nullptr;
}

void* JsonBlockPoolThread::AllocateSlow(size_t c) noexcept
{
    SharedPool& shared = Shared();
    Stack* stack = StackOf(c);
    std::lock_guard lock(shared.mutex);
    if (!stack) {  // one block straight from the shared pool
        Batch& partial = shared.partial[c];
        if (partial.count == 0)
            partial.count = TakeBlocks(shared, c, partial.blocks);
        if (partial.count == 0)
            partial.count = NewSlab(shared, c, partial.blocks);
        return partial.count ? partial.blocks[--partial.count] : nullptr;
    }
    stack->count = TakeBlocks(shared, c, stack->blocks);
    if (stack->count == 0)
        stack->count = NewSlab(shared, c, stack->blocks);
    return stack->count ? stack->blocks[--stack->count] : nullptr;
}

void JsonBlockPoolThread::FreeSlow(size_t c, void* block) noexcept
{
    SharedPool& shared = Shared();
    Stack* stack = StackOf(c);
    std::lock_guard lock(shared.mutex);
    if (!stack) {
        GiveBlock(shared, c, block);
        return;
    }
    if (stack->count == kStackSize) {  // the newer half goes to the shared pool
        GiveBatch(shared, c, stack->blocks + kBatch);
        stack->count = kBatch;
    }
    stack->blocks[stack->count++] = block;
}

void* JsonBlockPool::TryAllocateElsewhere(size_t size) noexcept
{
    if (size == 0 || size > kLargest)
        return ::operator new(size, std::nothrow);
    return JsonBlockPoolThread::AllocateSlow(ClassOf(size));
}

void JsonBlockPool::FreeElsewhere(void* block, size_t size) noexcept
{
    if (!block)
        return;
    if (size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    JsonBlockPoolThread::FreeSlow(ClassOf(size), block);
}
