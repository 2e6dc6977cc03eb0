// A peer's frames, decoded one after the other and joined into messages as the client does:
// a message holds exactly the payloads of its fragments, never more than the limit, and a
// control frame between fragments does not disturb it.
#include <cstdint>
#include <cstdlib>

#include "data/net/WebSocketMessage.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WebSocketMessage message;
    uint64_t collected = 0;  // payload bytes of the fragments of the message under way
    ForEachFrame(data, size, [&](const WebSocketFrame& frame, const uint8_t*, size_t) {
        if (frame.IsControl())
            return true;
        if (frame.opcode != WebSocketFrame::kContinuation)
            collected = 0;  // a new message
        const WebSocketMessage::Result result = message.Add(frame);
        if (result == WebSocketMessage::kTooLarge)
            return false;
        collected += frame.payload.GetSize();
        if (message.Message().payload.GetSize() > WebSocketFrame::kMaxPayloadBytes)
            std::abort();
        if (result == WebSocketMessage::kComplete) {
            if (uint64_t(message.Message().payload.GetSize()) != collected)
                std::abort();
            message.Reset();
            collected = 0;
        }
        return true;
    });
    return 0;
}
