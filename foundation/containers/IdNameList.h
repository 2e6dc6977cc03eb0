#pragma once
// IdNameList: names with their numeric ids (customer groups, locations), kept in one order,
// stored as a file of lines "name=id".
#include "foundation/containers/MyDWordArray.h"
#include "foundation/containers/MyStringArray.h"

class IdNameList {
public:
    virtual ~IdNameList() = default;

    // Appends a name with its id; returns the index.
    int Add(const CString& name, DWORD id);
    int GetCount() const { return m_names.GetSize(); }
    // The name at the index of the first equal id; empty when the id is absent.
    CString GetNameById(DWORD id) const;
    // The name at the index; empty outside the list.
    CString GetNameAt(int index) const;
    // The id at the index; 0 outside the list.
    DWORD GetIdAt(int index) const;
    // Index of the first name equal to the given one ignoring case, or -1.
    int IndexOfName(const char* name) const;
    void RemoveAll();

    // Replaces the lists by the lines of the file ("name=id"; a line without "=" gives id 0).
    // A missing file gives true and empty lists.
    bool Load(const char* path);
    // Writes a line "name=id" per name, with "=", CR, LF and tab taken out of the names. An
    // empty list gives true and leaves the file untouched.
    bool Save(const char* path) const;

    const CMyStringArray& Names() const { return m_names; }
    const CMyDWordArray& Ids() const { return m_ids; }

private:
    CMyStringArray m_names;
    CMyDWordArray m_ids;
};
