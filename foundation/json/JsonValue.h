#pragma once
// JsonValue and JsonArray: the terminal's JSON model (web-socket client, live service, app
// check-in, web API account data). Member names match ignoring case; strings are written with
// their bytes as they are, escaping only the quote, the backslash and \b \t \n \f \r.
// A tree belongs to one thread at a time; trees cross threads only as heap copies.
#include "foundation/containers/ClassVector.h"
#include "foundation/json/JsonChildList.h"
#include "foundation/json/JsonNode.h"

class JsonArray;

class JsonValue : public JsonNode<JsonValue, JsonArray> {
public:
    using JsonNode::JsonNode;

    JsonValue& SetBool(const char* name, bool value);
    // UTF-8 text from the network: converted to ANSI, then read as Parse does.
    bool ParseUtf8(const char* utf8);

    static constexpr bool kEscapeNonAscii = false;
    static constexpr bool kContainerTextIsJson = false;
};

class JsonArray : public JsonChildList<JsonValue, JsonArray> {
public:
    using JsonChildList::JsonChildList;

    // The element; the built-in empty element outside the list.
    JsonValue& At(int index) { return GetAt(index); }
    const JsonValue& At(int index) const { return GetAt(index); }
    // The last element whose name equals name ignoring case; -1 when none does.
    int IndexOf(const char* name) const;
    // Appends deep copies of other's elements; false when memory runs out (the copies made stay).
    bool CopyFrom(const JsonArray& other);
};

extern template class JsonNode<JsonValue, JsonArray>;
