/*
 * Serves a list of wide strings to a COM caller, one batch of copies at a time. Next, Skip and
 * Reset share one position, and Clone copies it with the strings so that both enumerators go on
 * independently. The reference count decides the lifetime of clones alone.
 */
#include "ui/controls/input/AutoComplete.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <new>

namespace {

// A copy of the text in a task-allocator block; null when the memory runs out.
LPOLESTR CopyToTaskMemory(const std::wstring& text)
{
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    // The extra character is the terminating zero.
    if (copy) std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

AutoComplete::~AutoComplete()
{
    Unbind();
}

HRESULT AutoComplete::QueryInterface(REFIID iid, void** result)
{
    if (!result) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IEnumString) {
        *result = static_cast<IEnumString*>(this);
        AddRef();
        return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
}

ULONG AutoComplete::AddRef()
{
    return ++m_refCount;
}

ULONG AutoComplete::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    const ULONG count = --m_refCount;
    if (count == 0 && m_ownedByReferences) delete this;
    return count;
}

HRESULT AutoComplete::Next(ULONG count, LPOLESTR* strings, ULONG* fetched)
{
    if (!strings) return E_POINTER;
    const ULONG wanted = std::max<ULONG>(count, 1);
    const ULONG size = static_cast<ULONG>(m_strings.GetCount());
    ULONG handed = 0;
    // m_position stays put until the whole batch is copied, so a failure needs no step back.
    while (handed < wanted && m_position + handed < size) {
        LPOLESTR copy = CopyToTaskMemory(m_strings.GetAt(static_cast<int>(m_position + handed)));
        if (!copy) {
            // The caller gets no strings on failure, so the copies already made are freed here and
            // their places cleared.
            for (ULONG i = 0; i < handed; ++i) {
                CoTaskMemFree(strings[i]);
                strings[i] = nullptr;
            }
            if (fetched) *fetched = 0;
            return E_OUTOFMEMORY;
        }
        strings[handed++] = copy;
    }
    m_position += handed;
    if (fetched) *fetched = handed;
    // With 5 strings and the position at 3, a request for 4 hands out 2, moves to 5 and returns
    // S_FALSE.
    return handed == wanted ? S_OK : S_FALSE;
}

HRESULT AutoComplete::Skip(ULONG count)
{
    // The minimum keeps the unsigned difference from wrapping if the public list was shortened
    // below the position.
    const ULONG left = static_cast<ULONG>(m_strings.GetCount()) - std::min<ULONG>(m_position, m_strings.GetCount());
    const ULONG skipped = std::min(count, left);
    m_position += skipped;
    return skipped == count ? S_OK : S_FALSE;
}

HRESULT AutoComplete::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT AutoComplete::Clone(IEnumString** result)
{
    if (!result) return E_POINTER;
    *result = nullptr;
    // No exception may cross a COM call, so lack of memory becomes a result code; the unique_ptr
    // frees a half-made clone. The binding is not copied.
    try {
        auto clone = std::make_unique<AutoComplete>();
        clone->m_strings = m_strings;
        clone->m_position = m_position;
        clone->m_ownedByReferences = true;
        clone->m_refCount = 1;
        *result = clone.release();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

void AutoComplete::Bind(IUnknown* object)
{
    Unbind();
    if (!object) return;
    object->AddRef();
    m_boundObject = object;
    m_bound = true;
}

void AutoComplete::Unbind()
{
    if (m_bound && m_boundObject) m_boundObject->Release();
    m_boundObject = nullptr;
    m_bound = false;
}
