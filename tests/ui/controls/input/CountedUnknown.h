#pragma once
// An object for an auto-completion source to bind to: it counts its references.
#include "platform/ComTypes.h"

namespace uitest {

class CountedUnknown final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void** result) override
    {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++count; }
    ULONG Release() override { return --count; }
    ULONG count = 0;
};

} // namespace uitest
