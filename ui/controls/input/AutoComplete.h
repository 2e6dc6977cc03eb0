#pragma once
// AutoComplete: the string source of an edit's auto-completion, an enumerator over its wide
// strings with the IEnumString contract. Next hands out copies from the current position in
// task-allocator blocks (platform/ComTypes.h) that the caller frees with CoTaskMemFree.
//
// Lifetime: the enumerator an edit owns (XEditCtrl) is deleted by the edit; its Release only
// counts down. An enumerator made by Clone belongs to its references: it starts with one and
// deletes itself at the Release that takes the count to 0.
//
// The source may be bound to an object that completes the edit's text: the binding holds one
// reference to that object until Unbind (or the source's end). Counting is atomic; everything
// else is for one thread at a time.
#include <atomic>
#include <string>

#include "foundation/containers/ValueVector.h"
#include "platform/ComTypes.h"

class AutoComplete final : public IEnumString {
public:
    AutoComplete() = default;
    ~AutoComplete();
    AutoComplete(const AutoComplete&) = delete;
    AutoComplete& operator=(const AutoComplete&) = delete;

    // IUnknown: IUnknown and IEnumString give this object (with a reference); anything else
    // E_NOINTERFACE and null; a null result pointer E_POINTER.
    HRESULT QueryInterface(REFIID iid, void** result) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IEnumString. Next: a count of 0 counts as 1; S_OK when all the strings asked for were
    // handed out, S_FALSE when the list ended first; fetched (when given) gets the number handed
    // out; a null array E_POINTER; E_OUTOFMEMORY, with nothing handed out and the position
    // unchanged, when a copy cannot be made.
    HRESULT Next(ULONG count, LPOLESTR* strings, ULONG* fetched) override;
    // Advances by count, at most to the end; S_OK when count strings were skipped, else S_FALSE.
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    // A new enumerator with a copy of the strings and the same position, holding one reference;
    // E_POINTER for a null result pointer, E_OUTOFMEMORY when it cannot be made.
    HRESULT Clone(IEnumString** result) override;

    // Holds a reference to the object (giving up an earlier one); null unbinds.
    void Bind(IUnknown* object);
    // Releases the bound object's reference.
    void Unbind();

    // ---- members, in the order of the framework ----
    ValueVector<std::wstring> m_strings;
    IUnknown* m_boundObject = nullptr;
    bool m_bound = false;
    ULONG m_position = 0;
    std::atomic<ULONG> m_refCount{0};

private:
    bool m_ownedByReferences = false;  // made by Clone
};
