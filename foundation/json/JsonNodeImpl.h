/*
 * Builds, copies, moves, searches, edits, frees and prints the nodes of a JSON tree. One storage
 * rule runs through it: PoolOf tells where a node lies, and NewNode, NewList and CopyOf take that
 * pool, or null for storage outside any pool. Deep copying is a recursion from CopyChildren
 * through the list's AddCopy and CopyOf to CopyFrom or the copy constructor, and back. Failed
 * lookups end in one missing value per thread, while JsonTextReader and JsonTextWriter do the
 * reading and writing of text.
 */
#pragma once
// Definitions of JsonNode, instantiated once per model in its source file.
#include <new>

#include "foundation/json/JsonNode.h"
#include "foundation/json/JsonTextReader.h"
#include "foundation/json/JsonTextWriter.h"
#include "foundation/text/MoneyText.h"
#include "foundation/text/TextHelpers.h"

namespace json_detail {

// Appends deep copies of every child of from to to, in to's pool when it has one; throws when
// memory runs out.
template <class Value, class Array>
void CopyChildren(Array& to, const Array& from)
{
    const int count = from.GetCount();
    // Reserve is given the total, not the increase: 3 children already in the list and 5 to copy
    // ask for 8.
    to.Reserve(to.GetCount() + count);
    for (int i = 0; i < count; ++i)
        to.AddCopy(from.GetAt(i));
}

// As CopyChildren; false when memory runs out (the copies made stay).
template <class Value, class Array>
bool TryCopyChildren(Array& to, const Array& from)
{
    // Only std::bad_alloc becomes false; any other exception passes through to the caller.
    try {
        CopyChildren<Value>(to, from);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Callers test the list pointer as well as the type, since a moved-from array or object keeps its
// type but has lost its list.
inline bool HasChildList(int type) { return type == JsonType::Array || type == JsonType::Object; }

} // namespace json_detail

// The pointer is tested for the text too, because a string_view must not be built from a null
// pointer.
template <class Value, class Array>
JsonNode<Value, Array>::JsonNode(const char* text)
    : m_type(text ? JsonType::String : JsonType::Null)
    , m_text(text ? std::string_view(text) : std::string_view())
{
}

template <class Value, class Array>
JsonNode<Value, Array>::JsonNode(const JsonNode& other)
    : m_name(other.m_name)
    , m_type(other.m_type)
    , m_number(other.m_number)
    , m_text(other.m_text)
{
    // The new list has no pool, so its AddCopy makes every descendant outside any pool, even when
    // other is pooled. Should a copy throw, m_children frees those already made.
    if (json_detail::HasChildList(other.m_type) && other.m_children) {
        m_children = std::make_unique<Array>();
        json_detail::CopyChildren<Value>(*m_children, *other.m_children);
    }
}

template <class Value, class Array>
JsonNode<Value, Array>& JsonNode<Value, Array>::operator=(const JsonNode& other)
{
    Assign(static_cast<const Value&>(other));
    return *this;
}

template <class Value, class Array>
JsonNode<Value, Array>::JsonNode(JsonNode&& other)
{
    // This node is new and not pooled, so CopyFrom puts the copy outside the pool that other lies
    // in.
    if (other.m_pooled) {
        CopyFrom(static_cast<const Value&>(other));
        return;
    }
    m_name = std::move(other.m_name);
    m_type = other.m_type;
    m_number = other.m_number;
    m_text = std::move(other.m_text);
    // The root of a pooled document is not pooled itself and gets here: its list moves by pointer
    // and takes the ownership of the pool along.
    m_children = std::move(other.m_children);
}

template <class Value, class Array>
JsonNode<Value, Array>& JsonNode<Value, Array>::operator=(JsonNode&& other)
{
    if (&other == this)
        return *this;
    // Either side being pooled forces a copy: stealing pointers would tie this value to a pool
    // that may go first, or leave a pooled node holding parts from elsewhere.
    if (m_pooled || other.m_pooled) {
        Assign(static_cast<const Value&>(other));
        return *this;
    }
    m_name = std::move(other.m_name);
    m_type = other.m_type;
    m_number = other.m_number;
    m_text = std::move(other.m_text);
    // This must stay the last move. It frees the old children, and other may be one of them, as in
    // assigning a value from its own first child.
    m_children = std::move(other.m_children);
    return *this;
}

template <class Value, class Array>
__attribute__((always_inline)) inline std::unique_ptr<Value> JsonNode<Value, Array>::NewNode(JsonDocumentPool* pool)
{
    if (!pool)
        return std::make_unique<Value>();
    std::unique_ptr<Value> node(new (pool->Allocate(sizeof(Value))) Value());
    // The mark makes PoolOf search for the chunk header and keeps operator delete from giving the
    // pool's memory to the block pool.
    node->m_pooled = 1;
    return node;
}

template <class Value, class Array>
std::unique_ptr<Array> JsonNode<Value, Array>::NewList(JsonDocumentPool* pool, bool owner)
{
    if (!pool)
        return std::make_unique<Array>();
    // The list object itself lies in the pool too. The calls here leave owner false, as a pool has
    // a single owning list, the one at the document's root.
    return std::unique_ptr<Array>(new (pool->Allocate(sizeof(Array))) Array(pool, owner));
}

template <class Value, class Array>
std::unique_ptr<Value> JsonNode<Value, Array>::CopyOf(const Value& from, JsonDocumentPool* pool)
{
    if (!pool)
        return std::make_unique<Value>(from);
    // The copy constructor would make the children outside the pool, so the node is made and
    // marked first and CopyFrom then finds the pool through it.
    std::unique_ptr<Value> node = NewNode(pool);
    node->CopyFrom(from);
    return node;
}

// For a node just made: a child list already present is not dropped when other has none. Assign is
// the one for values in use.
template <class Value, class Array>
void JsonNode<Value, Array>::CopyFrom(const Value& other)
{
    JsonDocumentPool* const pool = PoolOf();
    if (json_detail::HasChildList(other.m_type) && other.m_children) {
        m_children = NewList(pool);
        json_detail::CopyChildren<Value>(*m_children, *other.m_children);
    }
    m_name.Assign(other.m_name.View(), pool);
    m_text.Assign(other.m_text.View(), pool);
    m_type = other.m_type;
    m_number = other.m_number;
}

// The children go from the last to the first, so that a tree is freed in the reverse order of
// its making: the block pool then hands the same blocks out in the same order for the next tree,
// and a tree read after many others lies in memory as compactly as the first.
template <class Value, class Array>
JsonNode<Value, Array>::~JsonNode()
{
    if (!m_children)
        return;
    if (const JsonDocumentPool* pool = m_children->Pool(); pool && !pool->IsDirty())
        return;  // nothing in the pool needs its destructor: the pool frees the tree
    auto& items = m_children->OwnItems();
    // The prefetch runs eight nodes ahead of the one being freed: with 20 children, freeing index
    // 19 fetches index 11, and from n = 8 down nothing is left to fetch.
    for (size_t n = items.size(); n > 0; --n) {
        if (n > 8)
            __builtin_prefetch(items[n - 9].get());
        items.pop_back();
    }
}

template <class Value, class Array>
void JsonNode<Value, Array>::Clear()
{
    m_type = JsonType::Empty;
    m_number = 0;
    m_text.Clear();
    // If this list owns a document pool, the whole pool goes here, and references to nodes inside
    // the document end with it.
    m_children.reset();
}

// Returned as it stands, without a reset; lookups go through Missing, which wipes what a caller
// may have written into it.
template <class Value, class Array>
Value& JsonNode<Value, Array>::Invalid()
{
    thread_local Value missing = [] {
        Value v;
        v.m_type = JsonType::Missing;
        return v;
    }();
    return missing;
}

template <class Value, class Array>
Value& JsonNode<Value, Array>::Missing()
{
    Value& missing = Invalid();
    // All failed lookups of a thread share this object, so the next one also resets what an
    // earlier one returned. Clear leaves the name.
    missing.Clear();
    missing.m_type = JsonType::Missing;
    return missing;
}

template <class Value, class Array>
std::unique_ptr<Value> JsonNode<Value, Array>::NewValue()
{
    // The nothrow operator new returns null without running the constructor, so the caller must
    // test the result.
    return std::unique_ptr<Value>(new (std::nothrow) Value());
}

template <class Value, class Array>
Value& JsonNode<Value, Array>::AddChild(std::unique_ptr<Value> child)
{
    if (!m_children)
        m_children = NewList(PoolOf());
    // The reference is taken before the move empties child, which must not be null. It stays good
    // as the list grows, since the list holds pointers to nodes.
    Value& added = *child;
    m_children->Add(std::move(child));
    return added;
}

template <class Value, class Array>
Value& JsonNode<Value, Array>::At(int index)
{
    if (m_children && index >= 0 && index < m_children->GetCount())
        return m_children->GetAt(index);
    return Missing();
}

template <class Value, class Array>
const Value& JsonNode<Value, Array>::At(int index) const
{
    return const_cast<JsonNode*>(this)->At(index);
}

template <class Value, class Array>
Value& JsonNode<Value, Array>::Get(const char* name)
{
    // A name that is not found gives a negative index, which At turns into the missing value.
    return m_children ? At(m_children->IndexOf(name)) : Missing();
}

template <class Value, class Array>
const Value& JsonNode<Value, Array>::Get(const char* name) const
{
    return const_cast<JsonNode*>(this)->Get(name);
}

template <class Value, class Array>
bool JsonNode<Value, Array>::Has(const char* name) const
{
    // Unlike Get, this does not reset the thread's missing value.
    return m_children && m_children->IndexOf(name) >= 0;
}

template <class Value, class Array>
void JsonNode<Value, Array>::Assign(const Value& other)
{
    if (&other == this)
        return;
    // Everything is copied before this value changes: other may live inside this tree.
    JsonDocumentPool* const pool = PoolOf();
    std::unique_ptr<Array> children;
    if (json_detail::HasChildList(other.m_type) && other.m_children) {
        children = NewList(pool);
        json_detail::CopyChildren<Value>(*children, *other.m_children);
    }
    decltype(m_name) name;
    name.Assign(other.m_name.View(), pool);
    decltype(m_text) text;
    text.Assign(other.m_text.View(), pool);
    const int type = other.m_type;
    const int number = other.m_number;
    // Freeing the old children may free other, so type and number were saved above. A
    // std::bad_alloc from the copying comes before this line and leaves the value unchanged.
    m_children = std::move(children);
    m_name = std::move(name);
    m_text = std::move(text);
    m_type = type;
    m_number = number;
}

template <class Value, class Array>
Value& JsonNode<Value, Array>::Set(const char* name, const Value& value)
{
    // The root of a pooled document has no pool of its own, so its new member lies outside; the
    // list's Add then marks the pool dirty and the tree is later freed node by node.
    auto member = CopyOf(value, PoolOf());  // before this value changes, as in Assign
    member->SetName(name);
    // A value of another type loses its text, number and children, but keeps its name. In an
    // object an existing member of the same name is not replaced: the new one goes behind it and
    // wins in Get.
    if (m_type != JsonType::Object) {
        Clear();
        m_type = JsonType::Object;
    }
    return AddChild(std::move(member));
}

template <class Value, class Array>
Value& JsonNode<Value, Array>::SetString(const char* name, const char* text)
{
    return Self().Set(name, Value(text));
}

template <class Value, class Array>
CString JsonNode<Value, Array>::GetText() const
{
    std::string out;
    switch (m_type) {
    case JsonType::Null:
        return "null";
    case JsonType::Integer:
        json_detail::AppendInt(out, m_number);
        return CString(std::move(out));
    case JsonType::Boolean:
        return m_number == 1 ? "true" : "false";
    case JsonType::Decimal:
        return FormatHundredths(m_number);
    case JsonType::Object:
        // Objects with a known "__type" stand for one of their fields. If that field is absent,
        // the missing value gives an empty text, not the object's JSON; an unknown kind falls
        // through to the array case.
        if (Has("__type")) {
            const CString kind = Get("__type").GetText();
            if (kind.CompareNoCase("pointer") == 0)
                return Get("objectId").GetText();
            if (kind.CompareNoCase("file") == 0)
                return Has("url") ? Get("url").GetText() : Get("name").GetText();
            if (kind.CompareNoCase("date") == 0)
                return Get("iso").GetText();
        }
        [[fallthrough]];
    case JsonType::Array:
        return Value::kContainerTextIsJson ? ToText() : CString(m_text.View());
    default:
        return CString(m_text.View());
    }
}

template <class Value, class Array>
void JsonNode<Value, Array>::AppendText(std::string& out) const
{
    JsonTextWriter<Value>(out).Write(Self());
}

template <class Value, class Array>
CString JsonNode<Value, Array>::ToText() const
{
    std::string out;
    AppendText(out);
    return CString(std::move(out));
}

template <class Value, class Array>
CString JsonNode<Value, Array>::ToUtf8Text() const
{
    return AnsiToUtf8(ToText());
}

template <class Value, class Array>
bool JsonNode<Value, Array>::Parse(const char* text)
{
    // Clearing comes first, so even a null text leaves an empty value, and text must not point
    // into this value's own tree.
    Clear();
    if (!text)
        return false;
    return JsonTextReader<Value, Array>(text, PoolOf()).ReadTop(Self());
}

template <class Value, class Array>
CString JsonNode<Value, Array>::FormatDecimal(int hundredths)
{
    std::string out;
    json_detail::AppendDecimal(out, hundredths);
    return CString(std::move(out));
}

template <class Value, class Array>
CString JsonNode<Value, Array>::QuoteString(const char* text)
{
    std::string out;
    // A null pointer is quoted like an empty text.
    JsonTextWriter<Value>(out).WriteQuoted(text ? text : "");
    return CString(std::move(out));
}
