/*
 * Completes the shared node and list templates for ANSI text: UTF-8 input is converted before
 * parsing, and names are matched ignoring case.
 */
#include "foundation/json/JsonValue.h"

#include "foundation/json/JsonNodeImpl.h"
#include "foundation/text/TextHelpers.h"
#include "platform/CodePage.h"

template class JsonNode<JsonValue, JsonArray>;
static_assert(sizeof(JsonValue) == 64, "a node fills one cache line");

JsonValue& JsonValue::SetBool(const char* name, bool value)
{
    return Set(name, JsonValue(value));
}

bool JsonValue::ParseUtf8(const char* utf8)
{
    // A null text also empties the value, so no earlier content survives the failed call.
    if (!utf8) {
        Clear();
        return false;
    }
    return Parse(Utf8ToAnsi(utf8));
}

int JsonArray::IndexOf(const char* name) const
{
    const std::string_view wanted = name ? name : "";
    const int codePage = platform::GetAnsiCodePage();
    // Walks from the end, so of two elements named "id" and "ID" the later one is found.
    for (int i = GetCount() - 1; i >= 0; --i) {
        const std::string_view candidate = GetAt(i).m_name.View();
        // Case folding keeps the length in a single-byte code page.
        if (candidate.size() == wanted.size() && platform::CompareNoCaseAnsi(candidate, wanted, codePage) == 0)
            return i;
    }
    return -1;
}

bool JsonArray::CopyFrom(const JsonArray& other)
{
    return json_detail::TryCopyChildren<JsonValue>(*this, other);
}
