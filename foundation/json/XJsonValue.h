#pragma once
// XJsonValue and XJsonArray: the framework's JSON model (cloud drive and tables, cloud login and
// account, the message box's cross-thread requests). Member names match exactly; strings are
// written with every byte outside printable ASCII, except the German letters, as a \u escape.
// Operations that would run out of memory return the missing value (or false) instead of throwing.
// A tree belongs to one thread at a time; trees cross threads only as heap copies.
#include "foundation/containers/ClassVector.h"
#include "foundation/json/JsonChildList.h"
#include "foundation/json/JsonNode.h"
#include "foundation/containers/UniArray.h"
#include "platform/WinTypes.h"

class XJsonArray;

class XJsonValue : public JsonNode<XJsonValue, XJsonArray> {
public:
    using NameList = Uni::ArrayT<CString>;

    using JsonNode::JsonNode;
    XJsonValue() = default;
    XJsonValue(int number) : XJsonValue() { m_type = JsonType::Integer; m_number = number; }

    int GetCount() const;
    // As JsonNode's, but the missing value (nothing appended) when memory runs out.
    XJsonValue& Set(const char* name, const XJsonValue& value);
    XJsonValue& SetInt(const char* name, int number);
    // Makes this value a string (a value of another type is cleared first; the name stays).
    void SetText(const char* text);
    // Makes this value an array and appends a deep copy of value (its name kept); returns it, or
    // the missing value when memory runs out.
    XJsonValue& Append(const XJsonValue& value);
    XJsonValue& AppendInt(int number);
    // New empty children and type 6 or 7; number and text stay. False (unchanged) when memory
    // runs out or type is neither.
    bool MakeContainer(int type);
    // A string read as a leading integer; otherwise the number.
    int GetInt() const;
    // False also when memory runs out.
    bool Parse(const char* text);

    // Compared by the rule of the right side's type: integer, boolean and decimal values by
    // number, anything else by string form (== exactly, < and > ignoring case).
    bool operator==(const XJsonValue& other) const;
    bool operator<(const XJsonValue& other) const;
    bool operator>(const XJsonValue& other) const;

    // Appends to names every member name whose member has the same string form in other.
    void CollectEqualMembers(const XJsonValue& other, NameList& names) const;
    // Removes every member whose name is in names.
    void RemoveMembers(const NameList& names);
    // Overwrites the members of this value with copies of other's of the same name and appends
    // the others.
    void Merge(const XJsonValue& other);

    // This value as a set of conditions on a row: one member per column, each
    // {"op": <number>, "value": <value>}; op 0 equal, 1 less, 2 greater, 3 not greater, 4 not
    // less, 5 not equal (the comparison operators above, the condition's value on the right).
    // No members: every row matches. A column the row lacks, or any other op, matches nothing.
    bool MatchesConditions(const XJsonValue& row) const;

    // Reads one value of the binary cache form at cursor into target (a new, empty value; its
    // name stays) and moves cursor past it. Fails, without reading beyond end, on an invalid
    // type byte, on data that ends inside a value or a text, on nesting deeper than
    // kJsonMaxDepth and when memory runs out; what was read up to a failure stays in target.
    static bool ReadBinary(const BYTE*& cursor, const BYTE* end, XJsonValue& target);

    static constexpr bool kEscapeNonAscii = true;
    static constexpr bool kContainerTextIsJson = true;

private:
    int CompareWith(const XJsonValue& other, bool ignoreCase) const;
    static bool ReadBinaryValue(const BYTE*& cursor, const BYTE* end, XJsonValue& target, int depth);
};

class XJsonArray : public JsonChildList<XJsonValue, XJsonArray> {
public:
    using JsonChildList::JsonChildList;

    // The element; the built-in empty element outside the list.
    XJsonValue& At(int index) { return GetAt(index); }
    const XJsonValue& At(int index) const { return GetAt(index); }
    // The last element whose name equals name byte for byte; -1 when none does.
    int IndexOf(const char* name) const;
    // Appends deep copies of other's elements; false when memory runs out (the copies made stay).
    bool CopyFrom(const XJsonArray& other);
};

extern template class JsonNode<XJsonValue, XJsonArray>;
