// Decodes arbitrary bytes as a stream of web-socket frames from a peer, collecting data frames
// into one record as the decoder allows, and checks that an encoded frame decodes to itself.
#include <cstdint>
#include <cstdlib>

#include "data/net/WebSocketFrame.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WebSocketFrame message;
    ForEachFrame(data, size, [&message](const WebSocketFrame& frame, const uint8_t* wireBytes, size_t used) {
        if (!frame.IsControl() && message.Decode(wireBytes, used) <= 0)
            message.Reset();
        if (frame.fin)
            message.Reset();

        WebSocketFrame echo(frame.opcode, frame.payload);
        ByteArray wire;
        echo.Encode(wire);
        WebSocketFrame back;
        if (back.Decode(wire) != wire.GetSize() || back.payload.Vector() != frame.payload.Vector())
            std::abort();
        return true;
    });
    return 0;
}
