#pragma once
// One row of the framework's text protocols (web API, cloud database): named text fields, each
// with a cached number. Names are unique and ordered byte by byte (case-sensitive). Missing
// fields read as the empty text and 0. One thread at a time.
#include <map>

#include "foundation/containers/MyStringArray.h"
#include "foundation/containers/UniArray.h"
#include "platform/CString.h"

class RecordArchive;

class CSqlItem {
public:
    CSqlItem() = default;
    CSqlItem(const CSqlItem& other) = default;
    CSqlItem& operator=(const CSqlItem& other);
    virtual ~CSqlItem() = default;

    virtual void Clear() { m_fields.clear(); }

    // Replaces the fields by those of a line of TAB-separated "name:=value" pieces; values are
    // unescaped (backslash escapes, then "&#61;" -> "="); pieces with an empty name are skipped,
    // a piece without ":=" gives its name with the empty value. True when a field was found.
    bool Parse(const CString& text);
    // Replaces the fields by the values of a line split at the separator, value i under
    // names[i], unescaped as in Parse. Names without a value stay absent, values without a name
    // are dropped. True when a field was found.
    bool ParseRow(const CMyStringArray& names, const CString& line, const char* separator);

    bool HasField(const CString& name) const { return m_fields.count(name) != 0; }
    int GetFieldCount() const { return int(m_fields.size()); }
    // The field's value; the empty text when missing.
    const CString& GetString(const CString& name) const;
    void SetString(const CString& name, const CString& value);
    // The value read as a 32-bit integer (leading blanks, sign, digits; saturated), cached.
    int GetInt(const CString& name) const;
    long GetLong(const CString& name) const { return GetInt(name); }
    // Empties the list, then adds every field name in order.
    void GetFieldNames(Uni::ArrayT<CString>& names) const;
    // The values only, as texts, in the order of the names. Storing with as many names as the
    // item has fields writes all values in field order (callers pass the item's own names);
    // otherwise a name the item lacks is added with the empty value first. Loading replaces the
    // fields by one text per name.
    void Serialize(const Uni::ArrayT<CString>& names, RecordArchive& archive);

private:
    static constexpr int kNotConverted = -3;
    struct Field {
        CString value;
        mutable int number = kNotConverted;
    };

    std::map<CString, Field> m_fields;
};
