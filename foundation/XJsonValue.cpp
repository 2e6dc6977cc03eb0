/*
 * Implements typed setters, comparison and member-list operations for a JSON value on top of the
 * JsonNode template. A value has a type tag beside its number, text and child list, and a null
 * child list counts as having no children. Set, Append and Parse turn std::bad_alloc into
 * Missing() or false. The comparison operators all go through CompareWith, where the right-hand
 * value's type decides how both sides are read.
 */
#include "foundation/XJsonValue.h"

#include <climits>
#include <algorithm>
#include <cstring>

#include "foundation/JsonNodeImpl.h"
#include "platform/CodePage.h"

// The explicit instantiation emits the template's members in this translation unit, so their
// definitions have to be visible above this line.
template class JsonNode<XJsonValue, XJsonArray>;

namespace {

// atoi without its undefined overflow: white space, a sign, the digits; saturates at the range.
int LeadingInt(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long long value = 0;
    // Once the value has passed INT_MAX, further digits are skipped instead of added, so the long
    // long cannot overflow and the final clamp still sees a number out of range.
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= INT_MAX)
            value = value * 10 + (*text - '0');
    if (negative)
        value = -value;
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

// Hundredths of a money or decimal text: a comma or a point as the decimal separator, the other
// one as thousands separator.
int ParseHundredthsText(const CString& input)
{
    std::string text;
    for (char c : input.str())
        if ((c >= '0' && c <= '9') || c == ',' || c == '.' || c == '-')
            text += c;
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    const auto comma = text.find(','), point = text.find('.');
    const long c = comma == std::string::npos ? -1 : long(comma);
    const long p = point == std::string::npos ? -1 : long(point);
    char separator = 0;
    auto removeAll = [&](char ch) { std::erase(text, ch); };
    // The kind whose first occurrence comes later is the decimal separator. In "1.234,56" the
    // point is at 1 and the comma at 5, so the points go and "1234,56" gives 123456.
    if (p < c) {
        separator = ',';
        if (p >= 1)
            removeAll('.');
    } else if (c < p) {
        separator = '.';
        if (c >= 1)
            removeAll(',');
    }
    if (!separator)
        return int(std::clamp<long long>(100LL * LeadingInt(text.c_str()), INT_MIN, INT_MAX));
    const auto at = text.find(separator);
    const std::string whole = text.substr(0, at);
    std::string fraction = at == std::string::npos ? "" : text.substr(at + 1);
    const auto next = fraction.find(separator);
    if (next != std::string::npos)
        fraction.resize(next);
    long long f = LeadingInt(fraction.substr(0, 2).c_str());
    // A single digit means tenths: "3,5" gives 350, not 305.
    if (fraction.size() == 1)
        f *= 10;
    const long long w = LeadingInt(whole.c_str());
    long long result;
    // The whole part of "-0,50" parses to 0 and loses its sign, so the sign is taken from the text
    // and the result is -50. For "-3,25" the fraction is subtracted: -300 - 25 = -325.
    if (w > 0 || (w == 0 && (whole.empty() || whole[0] != '-')))
        result = w * 100 + f;
    else if (w < 0)
        result = w * 100 - f;
    else
        result = -f;
    return int(std::clamp<long long>(result, INT_MIN, INT_MAX));
}

} // namespace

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
    m_text = text;
}

// Anything but an array is cleared and becomes an array first. Since the copy exists before Clear
// runs, the argument may be this value or lie inside it, and running out of memory during the copy
// leaves this value unchanged.
XJsonValue& XJsonValue::Append(const XJsonValue& value)
{
    try {
        auto element = std::make_unique<XJsonValue>(value);  // before this value changes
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

// The new list is allocated before anything is touched, so a refused type or a failed allocation
// leaves the value as it was. On success the new list replaces the old children.
bool XJsonValue::MakeContainer(int type)
{
    if (type != JsonType::Array && type != JsonType::Object)
        return false;
    std::unique_ptr<XJsonArray> children(new (std::nothrow) XJsonArray());
    if (!children)
        return false;
    m_children = std::move(children);
    m_type = type;
    return true;
}

// Only a string is parsed; other types return the stored number. For a Decimal that is the count
// of hundredths, so 2.50 gives 250.
int XJsonValue::GetInt() const
{
    return m_type == JsonType::String ? LeadingInt(m_text) : m_number;
}

bool XJsonValue::Parse(const char* text)
{
    try {
        return JsonNode::Parse(text);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The type of the other value picks the comparison, so swapping the sides can select another one:
// a String against an Integer compares numbers, an Integer against a String compares texts.
int XJsonValue::CompareWith(const XJsonValue& other, bool ignoreCase) const
{
    auto order = [](long long a, long long b) { return a < b ? -1 : a > b ? 1 : 0; };
    switch (other.m_type) {
    case JsonType::Integer:
        // Both sides are brought to hundredths: 2.50 is held as 250 and meets 2 as 200. The long
        // long factor keeps large integers from overflowing.
        if (m_type == JsonType::Decimal)
            return order(m_number, 100LL * other.m_number);
        return order(GetInt(), other.m_number);
    case JsonType::Boolean:
        return order(GetInt() == 1, other.m_number == 1);
    case JsonType::Decimal: {
        long long hundredths = 0;
        if (m_type == JsonType::Integer)
            hundredths = 100LL * m_number;
        else if (m_type == JsonType::String)
            hundredths = ParseHundredthsText(m_text);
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

// Equality respects case while the two orderings ignore it, so for texts that differ only in case
// none of the three operators holds.
bool XJsonValue::operator==(const XJsonValue& other) const { return CompareWith(other, false) == 0; }
bool XJsonValue::operator<(const XJsonValue& other) const { return CompareWith(other, true) < 0; }
bool XJsonValue::operator>(const XJsonValue& other) const { return CompareWith(other, true) > 0; }

// Adds to the list without emptying it. Members match by name and by their text form; their types
// are not compared.
void XJsonValue::CollectEqualMembers(const XJsonValue& other, NameList& names) const
{
    if (!m_children || !other.m_children)
        return;
    for (int i = 0; i < m_children->GetCount(); ++i) {
        const XJsonValue& member = m_children->GetAt(i);
        const int match = other.m_children->IndexOf(member.m_name);
        if (match >= 0 && std::strcmp(member.GetText(), other.m_children->GetAt(match).GetText()) == 0)
            names.push_back(member.m_name);
    }
}

void XJsonValue::RemoveMembers(const NameList& names)
{
    if (!m_children)
        return;
    // Going backwards keeps the indexes still to be visited valid after a removal. The break is
    // needed too, because the name refers into the element just removed.
    for (int i = m_children->GetCount() - 1; i >= 0; --i) {
        const CString& name = m_children->GetAt(i).m_name;
        for (const CString& removed : names)
            if (removed == name) {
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
        // The child list is looked up again in each pass, since it can be null until Set has added
        // the first member.
        const int match = m_children ? m_children->IndexOf(member.m_name) : -1;
        if (match >= 0)
            m_children->GetAt(match).Assign(member);
        else
            Set(member.m_name, member);
    }
}

// Searches from the end, so among duplicate names the last one wins. A null name is looked up as
// the empty name.
int XJsonArray::IndexOf(const char* name) const
{
    const std::string_view wanted = name ? name : "";
    for (int i = GetCount() - 1; i >= 0; --i)
        if (GetAt(i).GetName().str() == wanted)
            return i;
    return -1;
}

bool XJsonArray::CopyFrom(const XJsonArray& other)
{
    try {
        json_detail::CopyChildren<XJsonValue>(*this, other);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
