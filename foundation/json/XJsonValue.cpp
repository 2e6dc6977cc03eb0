/*
 * Wraps the shared JSON node so that Set, Append and Parse turn a failed allocation into the
 * missing value or false, and adds typed comparison and merging. The comparison operators all go
 * through CompareWith, where the right operand chooses the rule. Names gathered by
 * CollectEqualMembers can be handed to RemoveMembers to strip what two objects share.
 */
#include "foundation/json/XJsonValue.h"

#include <cstring>

#include "foundation/json/JsonNodeImpl.h"
#include "foundation/text/MoneyText.h"
#include "foundation/text/ParseHelpers.h"
#include "platform/CodePage.h"

// Matches the extern template declaration in the header; other units rely on this instantiation at
// link time.
template class JsonNode<XJsonValue, XJsonArray>;
static_assert(sizeof(XJsonValue) == 64, "a node fills one cache line");

int XJsonValue::GetCount() const
{
    return m_children ? m_children->GetCount() : 0;
}

XJsonValue& XJsonValue::Set(const char* name, const XJsonValue& value)
{
    try {
        return JsonNode::Set(name, value);
    } catch (const std::bad_alloc&) {
        return Missing();
    }
}

XJsonValue& XJsonValue::SetInt(const char* name, int number)
{
    return Set(name, XJsonValue(number));
}

void XJsonValue::SetText(const char* text)
{
    if (m_type != JsonType::Empty)
        Clear();
    m_type = JsonType::String;
    m_text.Assign(text ? std::string_view(text) : std::string_view(), PoolOf());
}

XJsonValue& XJsonValue::Append(const XJsonValue& value)
{
    try {
        // The argument may be this value or a part of it, which Clear would destroy.
        auto element = CopyOf(value, PoolOf());  // before this value changes
        if (m_type != JsonType::Array) {
            Clear();
            m_type = JsonType::Array;
        }
        return AddChild(std::move(element));
    } catch (const std::bad_alloc&) {
        return Missing();
    }
}

XJsonValue& XJsonValue::AppendInt(int number)
{
    return Append(XJsonValue(number));
}

bool XJsonValue::MakeContainer(int type)
{
    if (type != JsonType::Array && type != JsonType::Object)
        return false;
    try {
        // The list is allocated before the type changes, so a failure leaves the value as it was.
        m_children = NewList(PoolOf());
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_type = type;
    return true;
}

int XJsonValue::GetInt() const
{
    return m_type == JsonType::String ? ReadLeadingInt(m_text.CStr()) : m_number;
}

bool XJsonValue::Parse(const char* text)
{
    try {
        return JsonNode::Parse(text);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int XJsonValue::CompareWith(const XJsonValue& other, bool ignoreCase) const
{
    auto order = [](long long a, long long b) { return a < b ? -1 : a > b ? 1 : 0; };
    // Swapping the operands can change the result: the string "5x" equals integer 5, because its
    // leading number is 5, but integer 5 differs from the string "5x".
    switch (other.m_type) {
    case JsonType::Integer:
        // A decimal holds hundredths: 2.50 against integer 2 compares 250 with 200. The long long
        // factor keeps the product from overflowing int.
        if (m_type == JsonType::Decimal)
            return order(m_number, 100LL * other.m_number);
        return order(GetInt(), other.m_number);
    case JsonType::Boolean:
        // Only the number 1 counts as true here; 2 compares as false.
        return order(GetInt() == 1, other.m_number == 1);
    case JsonType::Decimal: {
        // Stays 0 for a left side that is neither integer, string nor decimal, so null equals
        // 0.00.
        long long hundredths = 0;
        if (m_type == JsonType::Integer)
            hundredths = 100LL * m_number;
        else if (m_type == JsonType::String)
            hundredths = ParseHundredths(CString(m_text.View()));
        else if (m_type == JsonType::Decimal)
            hundredths = m_number;
        return order(hundredths, other.m_number);
    }
    default: {
        const CString left = GetText(), right = other.GetText();
        return ignoreCase ? platform::CompareNoCaseAnsi(left.GetString(), right.GetString())
                          : std::strcmp(left, right);
    }
    }
}

bool XJsonValue::operator==(const XJsonValue& other) const { return CompareWith(other, false) == 0; }
bool XJsonValue::operator<(const XJsonValue& other) const { return CompareWith(other, true) < 0; }
bool XJsonValue::operator>(const XJsonValue& other) const { return CompareWith(other, true) > 0; }

void XJsonValue::CollectEqualMembers(const XJsonValue& other, NameList& names) const
{
    if (!m_children || !other.m_children)
        return;
    for (int i = 0; i < m_children->GetCount(); ++i) {
        const XJsonValue& member = m_children->GetAt(i);
        const int match = other.m_children->IndexOf(member.m_name.CStr());
        // Texts are compared, not types; where other repeats a name, its last member decides.
        if (match >= 0 && std::strcmp(member.GetText(), other.m_children->GetAt(match).GetText()) == 0)
            names.Add(CString(member.m_name.View()));
    }
}

void XJsonValue::RemoveMembers(const NameList& names)
{
    if (!m_children)
        return;
    // Runs backwards so that a removal moves only elements already visited.
    for (int i = m_children->GetCount() - 1; i >= 0; --i) {
        const std::string_view name = m_children->GetAt(i).m_name.View();
        for (const CString& removed : names)
            if (removed.str() == name) {
                // The view name points into the element being removed, so the inner loop must end
                // here.
                m_children->RemoveAt(i);
                break;
            }
    }
}

void XJsonValue::Merge(const XJsonValue& other)
{
    if (&other == this || !other.m_children)
        return;
    const XJsonArray& members = *other.m_children;
    for (int i = 0; i < members.GetCount(); ++i) {
        const XJsonValue& member = members.GetAt(i);
        // Looked up afresh for each member, since Set may just have created the list or appended
        // the same name.
        const int match = m_children ? m_children->IndexOf(member.m_name.CStr()) : -1;
        if (match >= 0)
            m_children->GetAt(match).Assign(member);
        else
            Set(member.m_name.CStr(), member);
    }
}

int XJsonArray::IndexOf(const char* name) const
{
    const std::string_view wanted = name ? name : "";
    for (int i = GetCount() - 1; i >= 0; --i)
        if (GetAt(i).m_name.View() == wanted)
            return i;
    return -1;
}

bool XJsonArray::CopyFrom(const XJsonArray& other)
{
    return json_detail::TryCopyChildren<XJsonValue>(*this, other);
}
