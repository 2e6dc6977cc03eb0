// Decodes arbitrary bytes as a stream of web-socket frames from a peer, collecting data frames
// into one message as the client does, and checks that an encoded frame decodes to itself.
#include <cstdint>
#include <cstdlib>

#include "devices/live/WebSocketFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WebSocketFrame message;
    size_t offset = 0;
    while (offset < size) {
        WebSocketFrame frame;
        const int used = frame.Decode(data + offset, size - offset);
        if (used <= 0)
            break;
        offset += size_t(used);
        if (!frame.IsControl() && message.Decode(data + offset - used, size_t(used)) <= 0)
            message.Reset();
        if (frame.fin)
            message.Reset();

        WebSocketFrame echo(frame.opcode, frame.payload);
        ByteArray wire;
        echo.Encode(wire);
        WebSocketFrame back;
        if (back.Decode(wire) != wire.GetSize() || back.payload.Vector() != frame.payload.Vector())
            std::abort();
    }
    return 0;
}
