// Entries of the cloud drive's request log made of a hostile server's answers: masking must not
// read out of bounds, must leave no trace of the password, and must not make an entry grow by more
// than its two masks.
#include <cstdint>
#include <cstdlib>

#include "data/cloud/DriveLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString entry(reinterpret_cast<const char*>(data), int(size));
    const CString masked = MaskDriveLogEntry(entry, "geheim");
    if (masked.Find("geheim") >= 0)
        std::abort();
    if (masked.GetLength() > entry.GetLength() + 40)
        std::abort();
    return 0;
}
