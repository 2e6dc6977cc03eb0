/*
 * Keeps its own string objects and answers an index outside the list with a reference to one
 * shared empty member.
 */
#include "foundation/containers/MyStringPtrArray.h"

#include <new>

int CMyStringPtrArray::Add(const char* text)
{
    try {
        m_texts.emplace_back(text);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetCount() - 1;
}

const CString& CMyStringPtrArray::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_texts[size_t(index)] : m_empty;
}
