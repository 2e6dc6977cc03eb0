/*
 * Turns protocol lines into a map of named texts and moves the values to and from an archive.
 * Parse and ParseRow cut a line, unescape each value and store it through SetString; GetInt
 * converts a text at its first numeric read. Archived values carry no names, so loading needs the
 * same names in the order used for storing.
 */
#include "data/rows/CSqlItem.h"

#include "data/archive/RecordArchive.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/text/Tokenizer.h"

namespace {

CString UnescapeValue(const CString& text)
{
    CString value = UnescapeText(text);
    value.Replace("&#61;", "=");
    return value;
}

const CString& EmptyText()
{
    // GetString returns a reference, so a missing field needs an object that outlives the call.
    static const CString empty;
    return empty;
}

} // namespace

CSqlItem& CSqlItem::operator=(const CSqlItem& other)
{
    // Without this test, self-assignment would clear the fields before copying them. Clear is
    // virtual, so a derived item's own cleanup runs as well.
    if (this != &other) {
        Clear();
        m_fields = other.m_fields;
    }
    return *this;
}

bool CSqlItem::Parse(const CString& text)
{
    Clear();
    const CTokenizer pieces(text, "\t");
    for (int i = 0; i < pieces.GetCount(); ++i) {
        // The cut comes before unescaping: "a&#61;b" is still one part here and becomes "a=b" only
        // afterwards.
        const CTokenizer parts(pieces[i], ":=");
        const CString name = parts[0];
        if (!name.IsEmpty())
            SetString(name, UnescapeValue(parts[1]));
    }
    return !m_fields.empty();
}

bool CSqlItem::ParseRow(const CMyStringArray& names, const CString& line, const char* separator)
{
    Clear();
    CMyStringArray values;
    values.Split(line, separator);
    const int count = std::min(values.GetSize(), names.GetSize());
    for (int i = 0; i < count; ++i)
        SetString(names[i], UnescapeValue(values[i]));
    return !m_fields.empty();
}

const CString& CSqlItem::GetString(const CString& name) const
{
    const auto found = m_fields.find(name);
    return found == m_fields.end() ? EmptyText() : found->second.value;
}

void CSqlItem::SetString(const CString& name, const CString& value)
{
    Field& field = m_fields[name];
    field.value = value;
    // Drops the number cached from the previous text, which GetInt would otherwise keep returning.
    field.number = kNotConverted;
}

int CSqlItem::GetInt(const CString& name) const
{
    const auto found = m_fields.find(name);
    if (found == m_fields.end())
        return 0;
    const Field& field = found->second;
    // A text of "-3" converts to the marker itself, so it is converted again at every call, with
    // the same result.
    if (field.number == kNotConverted)
        field.number = ReadLeadingInt(field.value);
    return field.number;
}

void CSqlItem::GetFieldNames(Uni::ArrayT<CString>& names) const
{
    names.RemoveAll();
    for (const auto& [name, field] : m_fields)
        names.Add(name);
}

void CSqlItem::Serialize(const Uni::ArrayT<CString>& names, RecordArchive& archive)
{
    if (archive.IsLoading()) {
        Clear();
        for (int i = 0; i < names.GetCount(); ++i) {
            CString value;
            archive.SerializeString(value);
            SetString(names[i], value);
        }
        return;
    }
    if (names.GetCount() == GetFieldCount()) {
        for (auto& [name, field] : m_fields)
            archive.SerializeString(field.value);
        return;
    }
    // With names a, b, c and an item holding only a and c, b is written as an empty text, so the
    // loader still finds three.
    for (int i = 0; i < names.GetCount(); ++i) {
        CString value = GetString(names[i]);
        if (!HasField(names[i]))
            SetString(names[i], value);
        archive.SerializeString(value);
    }
}
