// The card reader's answer to the probe, as the reader's thread reads it after the probe request:
// whatever a device on the port sends (a binary reader names itself, a text reader or another
// device sends anything), in chunks as the ring holds them. The answer is read whole, and only
// its printable bytes decide: with every other byte taken out it reads the same.
#include <cstdint>
#include <cstdlib>

#include "devices/serial/CardFrames.h"

namespace {

bool Printable(uint8_t c) { return c >= 0x20 && c <= 0x7E; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t chunk = 1 + data[0];  // the first byte: how much the ring gets at a time
    ++data;
    --size;
    while (size > 0) {
        ReceiveRing ring;
        const size_t taken = ring.Append(data, size < chunk ? size : chunk);
        if (taken == 0)
            std::abort();
        ReceiveRing printable;
        for (size_t i = 0; i < taken; ++i)
            if (Printable(data[i]))
                printable.Append(&data[i], 1);
        const bool binaryReader = CardFrames::TakeProbeAnswer(ring);
        if (!ring.IsEmpty() || CardFrames::TakeProbeAnswer(printable) != binaryReader)
            std::abort();
        data += taken;
        size -= taken;
    }
    return 0;
}
