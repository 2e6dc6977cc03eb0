#pragma once
// CMyStringPtrArray: a list of texts added from C strings. GetAt outside the list gives
// the empty text.
#include <vector>

#include "platform/CString.h"

class CMyStringPtrArray {
public:
    virtual ~CMyStringPtrArray() = default;

    // Appends a copy of the text (null gives the empty text); returns its index, or -1 when
    // memory runs out.
    int Add(const char* text);
    void RemoveAll() { m_texts.clear(); }

    int GetCount() const { return static_cast<int>(m_texts.size()); }
    const CString& GetAt(int index) const;

private:
    std::vector<CString> m_texts;
    CString m_empty;
};
