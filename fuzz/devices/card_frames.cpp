// Feeds arbitrary bytes from a card reader through both decoders, the way the reader threads
// see them: in chunks of the ring, as many frames or lines as the bytes hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "devices/serial/CardFrames.h"

namespace {

bool IsUpperHex(const CString& id)
{
    for (int i = 0; i < id.GetLength(); ++i) {
        const char c = id[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the decoder and the chunk size.
    const bool binary = data[0] & 1;
    const size_t chunk = 1 + (data[0] >> 1);
    ++data;
    --size;
    ReceiveRing ring;
    while (size > 0) {
        const size_t taken = ring.Append(data, size < chunk ? size : chunk);
        data += taken;
        size -= taken;
        if (binary) {
            while (!ring.IsEmpty()) {
                const CString id = CardFrames::TakePollReply(ring);
                // 4 to 38 ID bytes, two upper-case digits each.
                if (!id.IsEmpty() && (id.GetLength() % 2 != 0 || id.GetLength() < 8 || id.GetLength() > 76 || !IsUpperHex(id)))
                    std::abort();
            }
        } else {
            CString id;
            // Mirroring twice gives the ID back (a digit without case, such as 5, may come back upper case).
            while (CardFrames::TakeTextLine(ring, id))
                if (ReverseBitsInHexBytes(ReverseBitsInHexBytes(id)).CompareNoCase(id) != 0)
                    std::abort();
            if (taken == 0)
                ring.Discard();
        }
    }
    return 0;
}
