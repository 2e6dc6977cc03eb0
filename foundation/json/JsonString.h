#pragma once
// JsonString<Bytes>: the name or the text of a JSON node, in Bytes bytes (16 for names, 32 for
// texts, so that a node fills one cache line). Up to kLocalCapacity bytes lie in the object itself;
// a longer text lies in a block of its own from json_storage (the pool, up to 127 bytes). Most names
// and texts of a document are short, so that reading and freeing them takes no allocation at all.
//
// A CString is made only for a caller that asks for one (AsCString, behind GetName and GetString)
// and then takes the place of the bytes, so that the reference stays valid until the text changes.
// That makes AsCString a change of the object, one more reason why a tree is used by one thread
// at a time. Texts end with a zero byte; View gives the bytes before it.
//
// The texts of a node of a document pool (JsonDocumentPool.h) lie in that pool: Assign and
// AsCString are given the pool, and the string then refers to pool memory that it does not free.
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>

#include "foundation/json/JsonBlockPool.h"
#include "foundation/json/JsonDocumentPool.h"
#include "platform/CString.h"

template <size_t Bytes>
class JsonString {
    static_assert(Bytes >= 16 && Bytes <= 128 && Bytes % 8 == 0);  // local sizes below the tags

public:
    static constexpr size_t kLocalCapacity = Bytes - 2;

    JsonString() noexcept { SetEmpty(); }
    explicit JsonString(std::string_view text)
    {
        SetEmpty();
        Assign(text);
    }
    JsonString(const JsonString& other) : JsonString(other.View()) {}
    JsonString(JsonString&& other) noexcept { TakeFrom(other); }
    JsonString& operator=(const JsonString& other)
    {
        Assign(other.View());
        return *this;
    }
    JsonString& operator=(JsonString&& other) noexcept
    {
        if (this != &other) {
            Release();
            TakeFrom(other);
        }
        return *this;
    }
    ~JsonString() { Release(); }

    std::string_view View() const
    {
        switch (Tag()) {
        case kBlock:
        case kPoolBlock:
            return { Pointer<char>(), BlockSize() };
        case kString:
        case kPoolString: {
            const CString& string = *Pointer<CString>();
            return { string.GetString(), size_t(string.GetLength()) };
        }
        default:
            return { reinterpret_cast<const char*>(m_raw), Tag() };
        }
    }
    // The text with its zero byte.
    const char* CStr() const { return View().data(); }
    bool IsEmpty() const { return View().empty(); }

    // Replaces the text, which may be a part of this one. Throws std::bad_alloc when memory runs out
    // (the text stays as it was then).
    void Assign(std::string_view text)
    {
        const size_t size = text.size();
        if (size > kLocalCapacity || Tag() > kLocalCapacity)
            return AssignReplacing(text);
        // Written in place: a short text over a short one frees nothing, and the copy reads all
        // its bytes before it writes any.
        CopyShort(m_raw, text.data(), size);
        m_raw[size] = 0;
        m_raw[kTagAt] = static_cast<unsigned char>(size);
    }
    void Assign(const char* text) { Assign(text ? std::string_view(text) : std::string_view()); }
    // As Assign, a longer text in pool when there is one.
    void Assign(std::string_view text, JsonDocumentPool* pool)
    {
        if (!pool || text.size() <= kLocalCapacity)
            return Assign(text);
        auto* block = static_cast<char*>(pool->Allocate(text.size() + 1));
        std::memcpy(block, text.data(), text.size());
        block[text.size()] = '\0';
        Release();
        SetBlock(block, uint32_t(text.size()), kPoolBlock);
    }
    void Clear() noexcept
    {
        Release();
        SetEmpty();
    }

    // The text as a CString, made at the first call. When memory runs out for it, an empty text
    // that is no one's (this one stays as it was).
    const CString& AsCString(JsonDocumentPool* pool = nullptr) const
    {
        if (Tag() == kString || Tag() == kPoolString)
            return *Pointer<CString>();
        if (pool) {
            CString* string;
            try {
                string = pool->NewString(View());
            } catch (const std::bad_alloc&) {
                return NoText();
            }
            Release();
            SetString(string, kPoolString);
            return *string;
        }
        void* memory = json_storage::TryAllocate(sizeof(CString));
        if (!memory)
            return NoText();
        CString* string;
        try {
            string = new (memory) CString(View());
        } catch (const std::bad_alloc&) {
            json_storage::Free(memory, sizeof(CString));
            return NoText();
        }
        Release();
        SetString(string);
        return *string;
    }

private:
    // The last byte tells what the object holds: a local text of that many bytes (0 to
    // kLocalCapacity, the bytes and their zero byte from the start), a block (its address and the
    // text's size in 32 bits at the start) or a CString (its address at the start; also a text too
    // long for a block); a block or CString of a document pool is the pool's, not the string's.
    static constexpr size_t kTagAt = Bytes - 1;
    static constexpr size_t kMaxBlockText = UINT32_MAX - 1;
    enum : unsigned char { kPoolString = 0xFC, kPoolBlock = 0xFD, kBlock = 0xFE, kString = 0xFF };

    unsigned char Tag() const { return m_raw[kTagAt]; }

    // Copies size bytes (at most kLocalCapacity) in two moves of fixed size, which may overlap; all
    // bytes are read before any is written, so that from and to may overlap too.
    static void CopyShort(unsigned char* to, const char* from, size_t size)
    {
        auto copy = [&]<size_t N>(std::integral_constant<size_t, N>) {
            unsigned char head[N], tail[N];
            std::memcpy(head, from, N);
            std::memcpy(tail, from + size - N, N);
            std::memcpy(to, head, N);
            std::memcpy(to + size - N, tail, N);
        };
        if (size >= 32)
            std::memmove(to, from, size);
        else if (size >= 16)
            copy(std::integral_constant<size_t, 16>());
        else if (size >= 8)
            copy(std::integral_constant<size_t, 8>());
        else if (size >= 4)
            copy(std::integral_constant<size_t, 4>());
        else if (size > 0) {
            const unsigned char first = from[0], middle = from[size / 2], last = from[size - 1];
            to[0] = first;
            to[size / 2] = middle;
            to[size - 1] = last;
        }
    }

    // A long text, or any text over one that owns storage (which the new text may lie in): made
    // apart first, then put in place of the old. Long texts go in a block, or in a CString when
    // too long for a block.
    __attribute__((noinline)) void AssignReplacing(std::string_view text)
    {
        JsonString fresh;
        const size_t size = text.size();
        if (size <= kLocalCapacity) {
            fresh.Assign(text);
        } else if (size > kMaxBlockText) {
            auto* string = static_cast<CString*>(json_storage::Allocate(sizeof(CString)));
            try {
                new (string) CString(text);
            } catch (...) {
                json_storage::Free(string, sizeof(CString));
                throw;
            }
            fresh.SetString(string);
        } else {
            auto* block = static_cast<char*>(json_storage::Allocate(size + 1));
            std::memcpy(block, text.data(), size);
            block[size] = '\0';
            fresh.SetBlock(block, uint32_t(size));
        }
        Release();
        TakeFrom(fresh);
    }
    template <class T>
    T* Pointer() const
    {
        T* pointer;
        std::memcpy(&pointer, m_raw, sizeof pointer);
        return pointer;
    }
    size_t BlockSize() const
    {
        uint32_t size;
        std::memcpy(&size, m_raw + sizeof(char*), sizeof size);
        return size;
    }
    void SetBlock(char* block, uint32_t size, unsigned char tag = kBlock) noexcept
    {
        std::memcpy(m_raw, &block, sizeof block);
        std::memcpy(m_raw + sizeof block, &size, sizeof size);
        m_raw[kTagAt] = tag;
    }
    void SetString(CString* string, unsigned char tag = kString) const noexcept
    {
        std::memcpy(m_raw, &string, sizeof string);
        m_raw[kTagAt] = tag;
    }
    void SetEmpty() noexcept
    {
        m_raw[0] = 0;
        m_raw[kTagAt] = 0;
    }
    // Nothing in the object points into it: its bytes may move as they are.
    void TakeFrom(JsonString& other) noexcept
    {
        std::memcpy(m_raw, other.m_raw, sizeof m_raw);
        other.SetEmpty();
    }
    // Frees what the object owns; its bytes are left as they are.
    void Release() const noexcept
    {
        if (Tag() >= kBlock)
            ReleaseOwned();
    }
    void ReleaseOwned() const noexcept
    {
        if (Tag() == kBlock) {
            json_storage::Free(Pointer<char>(), BlockSize() + 1);
            return;
        }
        CString* string = Pointer<CString>();
        string->~CString();
        json_storage::Free(string, sizeof(CString));
    }
    static const CString& NoText()
    {
        static const CString empty;
        return empty;
    }

    alignas(8) mutable unsigned char m_raw[Bytes];
};

static_assert(sizeof(JsonString<16>) == 16 && sizeof(JsonString<32>) == 32);
