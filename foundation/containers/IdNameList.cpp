/*
 * Keeps two parallel lists in which one index names both a name and its id. Searches go through
 * the lists' own linear finds, whose -1 for a miss the index getters turn into an empty name or 0.
 * Load and Save pass through a temporary array of lines, one per pair.
 */
#include "foundation/containers/IdNameList.h"

#include "foundation/text/ParseHelpers.h"
#include "foundation/text/Tokenizer.h"

int IdNameList::Add(const CString& name, DWORD id)
{
    // The id goes in first because the name count is still the index the name is about to get.
    m_ids.SetAtGrow(m_names.GetSize(), id);
    return m_names.Add(name);
}

CString IdNameList::GetNameById(DWORD id) const { return GetNameAt(m_ids.Find(id)); }

CString IdNameList::GetNameAt(int index) const
{
    return index >= 0 && index < m_names.GetSize() ? m_names.GetAt(index) : CString();
}

DWORD IdNameList::GetIdAt(int index) const
{
    return index >= 0 && index < m_ids.GetSize() ? m_ids.GetAt(index) : 0;
}

int IdNameList::IndexOfName(const char* name) const { return m_names.FindNoCase(name); }

void IdNameList::RemoveAll()
{
    m_names.RemoveAll();
    m_ids.RemoveAll();
}

bool IdNameList::Load(const char* path)
{
    RemoveAll();
    CMyStringArray lines;
    const bool read = lines.LoadFromFile(path);
    CTokenizer pieces;
    for (const CString& line : lines) {
        if (line.IsEmpty())
            continue;
        // Only the first two pieces count, so "a=5=6" loads as name "a" with id 5.
        pieces.Split(line, "=");
        Add(pieces.GetAt(0), pieces.GetCount() > 1 ? DWORD(ReadLeadingInteger(pieces.GetAt(1).str())) : 0);
    }
    return read;
}

bool IdNameList::Save(const char* path) const
{
    if (m_names.IsEmpty())
        return true;
    CMyStringArray lines;
    for (int i = 0; i < m_names.GetSize(); ++i) {
        CString name = m_names.GetAt(i);
        // A "=" or line break left in a name would split wrongly on loading; "A=B" with id 7 is
        // written as "AB=7".
        for (const char c : { '=', '\n', '\r', '\t' })
            name.Remove(c);
        lines.AddFormat("%s=%lu", name.GetString(), static_cast<unsigned long>(GetIdAt(i)));
    }
    return lines.SaveToFile(path);
}
