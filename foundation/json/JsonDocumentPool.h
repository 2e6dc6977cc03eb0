#pragma once
// The memory of one large document read from text: its nodes, child lists and longer texts are
// cut one after the other from chunks of kChunk bytes, and the whole document goes at once by
// giving its chunks back, without visiting a node. Documents of fewer than kSmallestText bytes
// of text are read into the block pool (JsonBlockPool.h) as before: a pool would keep a chunk
// for a few nodes.
//
// Who owns what: the pool belongs to the child list of the value that was read (the document's
// root, which is the caller's and not in the pool); that list destroys the pool when it goes.
// Every part inside the document is the pool's: a node of the pool (JsonNode::m_pooled) finds its
// pool from its address (the chunk's header), and whatever it is given later (texts, children,
// copies of other values) is made in the same pool. Nothing of the pool leaves it: moving a node
// out of a document copies it, a copy of a node is the copier's own. Should a node that is not the
// pool's be put into one of its lists (through the list's own Add or Items), the pool is marked
// dirty and is then freed by visiting every node, so that the stranger is freed too.
//
// CStrings made for GetName/GetString of pooled nodes lie in the pool and are destroyed with it.
// Freed chunks are kept for the next document, up to kKeptChunks; address-sanitizer builds give
// them straight back, so that a node used after its document went is caught.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/CString.h"

class JsonDocumentPool {
public:
    static constexpr size_t kChunk = size_t(256) << 10;
    static constexpr size_t kSmallestText = size_t(16) << 10;

    // A new, empty pool; null when memory runs out.
    static JsonDocumentPool* New() noexcept;
    // Runs the destructors of the pool's CStrings and gives its chunks back.
    static void Destroy(JsonDocumentPool* pool) noexcept;
    // The pool of a block of at most kChunk / 4 bytes that it handed out (a node).
    static JsonDocumentPool* Of(const void* block)
    {
        return reinterpret_cast<const Chunk*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(kChunk - 1))->pool;
    }
    // Whether a text of at least this many bytes (text must end with a zero byte) is read into a
    // pool: looks at most kSmallestText bytes far.
    static bool IsLargeText(const char* text);

    // size bytes on 16 bytes; throws std::bad_alloc when memory runs out.
    void* Allocate(size_t size);
    // A CString of text in the pool, destroyed with it.
    CString* NewString(std::string_view text);

    void MarkDirty() { m_dirty = true; }
    bool IsDirty() const { return m_dirty; }

private:
    struct Chunk {
        JsonDocumentPool* pool;
        Chunk* next;
        size_t size;  // kChunk, or more for one large block
    };
    struct StringEntry {
        StringEntry* next;
        alignas(CString) unsigned char string[sizeof(CString)];
    };
    static constexpr size_t kHeader = (sizeof(Chunk) + 15) & ~size_t(15);

    JsonDocumentPool() = default;
    void* AllocateSlow(size_t size);

    char* m_next = nullptr;
    char* m_end = nullptr;
    Chunk* m_chunks = nullptr;
    StringEntry* m_strings = nullptr;
    bool m_dirty = false;
};

inline void* JsonDocumentPool::Allocate(size_t size)
{
    size = (size + 15) & ~size_t(15);
    if (size_t(m_end - m_next) >= size) {
        void* block = m_next;
        m_next += size;
        return block;
    }
    return AllocateSlow(size);
}
