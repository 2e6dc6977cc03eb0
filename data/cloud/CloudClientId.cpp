/*
 * Builds the id inside std::call_once, so concurrent first callers wait for one result and later
 * calls return copies.
 */
#include "data/cloud/CloudClientId.h"

#include <mutex>

#include "foundation/system/ComputerName.h"
#include "platform/Clock.h"

CString GetCloudClientId()
{
    static std::once_flag made;
    static CString id;
    std::call_once(made, [] {
        id = FormatString("%s.%lu", GetComputerNameCached().GetString(), static_cast<unsigned long>(GetTickCount() % 10000));
    });
    return id;
}
