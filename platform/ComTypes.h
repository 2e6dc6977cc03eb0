#pragma once
// The few COM shapes the framework's code is written against, without COM: result codes,
// interface ids, the IUnknown and IEnumString interfaces as plain C++ classes, and the task
// allocator whose blocks an enumerator hands out and its caller frees. Wide strings are
// wchar_t, zero-terminated.
#include <cstddef>
#include <cstdint>

#include "platform/WinTypes.h"

using HRESULT = LONG;
#define S_OK (static_cast<HRESULT>(0))
#define S_FALSE (static_cast<HRESULT>(1))
#define E_NOINTERFACE (static_cast<HRESULT>(0x80004002L))
#define E_POINTER (static_cast<HRESULT>(0x80004003L))
#define E_FAIL (static_cast<HRESULT>(0x80004005L))
#define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000EL))
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

using OLECHAR = wchar_t;
using LPOLESTR = OLECHAR*;

struct GUID {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];

    friend bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using REFIID = const IID&;

inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumString{0x00000101, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Reference counting and interface queries. Objects are not deleted through this interface.
class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** result) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// An enumerator of wide strings: Next hands out copies in task-allocator blocks that the caller
// frees with CoTaskMemFree.
class IEnumString : public IUnknown {
public:
    virtual HRESULT Next(ULONG count, LPOLESTR* strings, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumString** result) = 0;

protected:
    ~IEnumString() = default;
};

// The task allocator: null when the memory runs out; CoTaskMemFree takes null too.
void* CoTaskMemAlloc(size_t bytes);
void CoTaskMemFree(void* block);
