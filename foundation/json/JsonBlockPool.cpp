#include "foundation/json/JsonBlockPool.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr size_t kGranule = JsonBlockPool::kGranule;
constexpr size_t kClasses = JsonBlockPool::kClasses;
constexpr int kBatch = JsonBlockPool::kBatch;
constexpr int kStackSize = JsonBlockPool::kStackSize;
constexpr size_t kCacheLine = 64;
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

// Under the lock: a new slab of kBatch blocks into out, and a batch record for them; 0 when
// memory runs out. Slabs start on a cache line, so that a block of 64 bytes (a node) fills one.
int NewSlab(SharedPool& shared, size_t c, void** out)
{
    auto* record = static_cast<Batch*>(std::malloc(sizeof(Batch)));
    const size_t blockSize = BlockSize(c);
    auto* slab = static_cast<char*>(std::aligned_alloc(kCacheLine, blockSize * kBatch));
    if (!record || !slab) {
        std::free(record);
        std::free(slab);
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
