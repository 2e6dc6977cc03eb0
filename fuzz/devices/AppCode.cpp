// App codes as they arrive from a card reader's text line or the live service: the app user id
// inside is one part between dots, and a code the terminal makes reads back to its id.
#include <cstdint>
#include <cstdlib>

#include "devices/live/AppCheckIn.h"
#include "devices/live/AppCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(reinterpret_cast<const char*>(data), int(size));
    const CString id = ParseAppCode(text);
    if (id.Find('.') >= 0 || id.Find('\0') >= 0)
        std::abort();

    CString appUserId = text;
    appUserId.Remove('.');
    appUserId.Remove('\0');
    if (!appUserId.IsEmpty() && ParseAppCode(MakeAppCode(4711, appUserId, "2024-05-01 10:20:30")) != appUserId)
        std::abort();
    return 0;
}
