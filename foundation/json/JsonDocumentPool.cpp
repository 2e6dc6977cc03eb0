#include "foundation/json/JsonDocumentPool.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "foundation/json/JsonBlockPool.h"

namespace {

#ifndef VEK_JSON_HEAP_STORAGE
// Freed chunks of kChunk bytes, kept for the next documents; immortal, as trees may still be freed
// during static destruction.
struct KeptChunks {
    std::mutex mutex;
    void* first = nullptr;  // each kept chunk holds the address of the next in its first bytes
    size_t count = 0;
};
constexpr size_t kKeptChunks = 256;  // 64 MB

KeptChunks& Kept()
{
    static KeptChunks* kept = new KeptChunks;
    return *kept;
}
#endif

void* NewChunkMemory(size_t size)
{
#ifndef VEK_JSON_HEAP_STORAGE
    if (size == JsonDocumentPool::kChunk) {
        KeptChunks& kept = Kept();
        std::lock_guard lock(kept.mutex);
        if (void* chunk = kept.first) {
            std::memcpy(&kept.first, chunk, sizeof(void*));
            --kept.count;
            return chunk;
        }
    }
#endif
    return std::aligned_alloc(JsonDocumentPool::kChunk, size);
}

} // namespace

bool JsonDocumentPool::IsLargeText(const char* text)
{
    return text && ::strnlen(text, kSmallestText) == kSmallestText;
}

JsonDocumentPool* JsonDocumentPool::New() noexcept
{
    void* memory = NewChunkMemory(kChunk);
    if (!memory)
        return nullptr;
    auto* chunk = static_cast<Chunk*>(memory);
    auto* pool = ::new (static_cast<char*>(memory) + kHeader) JsonDocumentPool();
    *chunk = Chunk { pool, nullptr, kChunk };
    pool->m_chunks = chunk;
    pool->m_next = static_cast<char*>(memory) + kHeader + ((sizeof(JsonDocumentPool) + 15) & ~size_t(15));
    pool->m_end = static_cast<char*>(memory) + kChunk;
    return pool;
}

void JsonDocumentPool::Destroy(JsonDocumentPool* pool) noexcept
{
    if (!pool)
        return;
    for (StringEntry* entry = pool->m_strings; entry; entry = entry->next)
        reinterpret_cast<CString*>(entry->string)->~CString();
    Chunk* chunk = pool->m_chunks;  // the last holds the pool itself
    pool->~JsonDocumentPool();
#ifndef VEK_JSON_HEAP_STORAGE
    KeptChunks& kept = Kept();
    std::lock_guard lock(kept.mutex);
    while (chunk) {
        Chunk* next = chunk->next;
        if (chunk->size == kChunk && kept.count < kKeptChunks) {
            std::memcpy(static_cast<void*>(chunk), &kept.first, sizeof(void*));
            kept.first = chunk;
            ++kept.count;
        } else {
            std::free(chunk);
        }
        chunk = next;
    }
#else
    while (chunk) {
        Chunk* next = chunk->next;
        std::free(chunk);
        chunk = next;
    }
#endif
}

void* JsonDocumentPool::AllocateSlow(size_t size)
{
    // A large block gets a chunk of its own (a kept one when it fits); the current chunk stays in use.
    const bool large = size > kChunk / 4;
    const size_t chunkSize = (kHeader + size + kChunk - 1) & ~(kChunk - 1);
    void* memory = NewChunkMemory(chunkSize);
    if (!memory)
        throw std::bad_alloc();
    auto* chunk = static_cast<Chunk*>(memory);
    // New chunks go in front: the first one, which holds the pool, is freed last.
    *chunk = Chunk { this, m_chunks, chunkSize };
    m_chunks = chunk;
    char* start = static_cast<char*>(memory) + kHeader;
    if (large)
        return start;
    m_next = start + size;
    m_end = static_cast<char*>(memory) + kChunk;
    return start;
}

CString* JsonDocumentPool::NewString(std::string_view text)
{
    auto* entry = static_cast<StringEntry*>(Allocate(sizeof(StringEntry)));
    auto* string = ::new (entry->string) CString(text);
    entry->next = m_strings;
    m_strings = entry;
    return string;
}
