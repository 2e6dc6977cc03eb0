#pragma once
// The tree under both JSON models. JsonValue and XJsonValue derive JsonNode<Value, Array>, where
// Array is the model's child list; the model decides three things:
//   Array::IndexOf(name)          how a member name is matched (the last match wins),
//   Value::kEscapeNonAscii        whether bytes outside printable ASCII are written as \u escapes,
//   Value::kContainerTextIsJson   whether the string form of an array or plain object is its JSON.
// A tree is used by one thread at a time, also for reading: GetName and GetString make their
// CString at the first call (JsonString.h). Failed lookups return the thread's own missing value.
// A large document read from text lies in a document pool (JsonDocumentPool.h), which its root's
// child list owns; a node moved out of a pooled document is copied.
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "foundation/json/JsonBlockPool.h"
#include "foundation/json/JsonString.h"
#include "platform/CString.h"

// The type codes of a value, as stored and as exchanged with callers.
namespace JsonType {
enum : int {
    Empty = 0,    // a new value, written as {}
    Null = 1,
    Integer = 2,  // number
    Boolean = 3,  // number: 1 is true, anything else false
    String = 4,   // text
    Decimal = 5,  // number = value x 100
    Array = 6,    // children in order
    Object = 7,   // children, each with its name
    Missing = 8,  // the missing value that failed lookups return
};
}

// Arrays and objects nested deeper than this do not read: outside input cannot exhaust the stack.
constexpr int kJsonMaxDepth = 256;

template <class Value, class Array>
class JsonTextReader;
template <class Value>
class JsonTextWriter;

template <class Value, class Array>
class JsonNode {
public:
    JsonNode() = default;
    // A string value; a null pointer gives null.
    JsonNode(const char* text);
    explicit JsonNode(bool value) : m_type(JsonType::Boolean), m_number(value ? 1 : 0) {}
    // Deep copies, name included.
    JsonNode(const JsonNode& other);
    JsonNode& operator=(const JsonNode& other);
    // Moves; from or into a node of a document pool they copy (other stays as it is), so that
    // nothing of the pool outlives it. Throw std::bad_alloc only then.
    JsonNode(JsonNode&& other);
    JsonNode& operator=(JsonNode&& other);
    ~JsonNode();

    static void* operator new(size_t size) { return json_storage::Allocate(size); }
    static void* operator new(size_t size, const std::nothrow_t&) noexcept { return json_storage::TryAllocate(size); }
    static void* operator new(size_t, void* at) noexcept { return at; }
    // Destroys the node; the memory of a pooled node stays the pool's.
    static void operator delete(JsonNode* node, std::destroying_delete_t) noexcept
    {
        const bool pooled = node->m_pooled;
        static_cast<Value*>(node)->~Value();
        if (!pooled)
            json_storage::Free(node, sizeof(Value));
    }

    // The document pool this node lies in; null for a node of its own.
    JsonDocumentPool* PoolOf() const { return m_pooled ? JsonDocumentPool::Of(this) : nullptr; }
    const CString& GetName() const { return m_name.AsCString(PoolOf()); }
    void SetName(const char* name) { m_name.Assign(name ? std::string_view(name) : std::string_view(), PoolOf()); }
    int GetType() const { return m_type; }
    int GetNumber() const { return m_number; }
    // The text field (strings); GetText gives the string form of any value.
    const CString& GetString() const { return m_text.AsCString(PoolOf()); }
    Array* GetChildren() { return m_children.get(); }
    const Array* GetChildren() const { return m_children.get(); }

    // Child index; the missing value (reset) when there is no such child.
    Value& At(int index);
    const Value& At(int index) const;
    // The last member of that name; the missing value (reset) when there is none.
    Value& Get(const char* name);
    const Value& Get(const char* name) const;
    bool Has(const char* name) const;

    // Deep copy of other into this value, name included.
    void Assign(const Value& other);
    // Makes this value an object and appends a deep copy of value named name; returns it.
    Value& Set(const char* name, const Value& value);
    Value& SetString(const char* name, const char* text);

    CString GetText() const;
    CString ToText() const;
    CString ToUtf8Text() const;
    // Appends the compact JSON text of this value.
    void AppendText(std::string& out) const;
    // Reads one JSON value (ANSI text) into this value; the name stays. On false the value holds
    // what was read up to the error.
    bool Parse(const char* text);

    // A new default value; null when memory runs out.
    static std::unique_ptr<Value> NewValue();
    // The calling thread's missing value.
    static Value& Invalid();
    static CString FormatDecimal(int hundredths);
    static CString QuoteString(const char* text);

protected:
    // Type 0, number 0, no text, no children; the name stays.
    void Clear();
    // The thread's missing value, reset to type 8 without text, number or children.
    static Value& Missing();
    // Appends child to the child list (made when there is none) and returns it.
    Value& AddChild(std::unique_ptr<Value> child);
    // A new node, in pool when there is one (then marked as the pool's).
    static std::unique_ptr<Value> NewNode(JsonDocumentPool* pool);
    // A new child list, in pool when there is one; owner: the list owns the pool.
    static std::unique_ptr<Array> NewList(JsonDocumentPool* pool, bool owner = false);
    // A deep copy of from, name included, in pool when there is one.
    static std::unique_ptr<Value> CopyOf(const Value& from, JsonDocumentPool* pool);
    // Makes this value a deep copy of other (name included) in this node's storage.
    void CopyFrom(const Value& other);
    Value& Self() { return static_cast<Value&>(*this); }
    const Value& Self() const { return static_cast<const Value&>(*this); }

    // 64 bytes in all: one cache line.
    JsonString<16> m_name;
    uint8_t m_type = JsonType::Empty;
    uint8_t m_pooled = 0;  // 1: the node lies in a document pool; never copied or moved
    uint16_t m_unused = 0;
    int m_number = 0;
    JsonString<32> m_text;
    std::unique_ptr<Array> m_children;

    friend Array;  // matches names by m_name
    template <class, class>
    friend class JsonChildList;
    friend class JsonTextReader<Value, Array>;
    friend class JsonTextWriter<Value>;
};
