#pragma once
// Joins a peer's data frames into messages (RFC 6455 section 5.4): a text or binary frame
// begins a message, continuation frames add to it, the frame with FIN ends it; control frames
// come between fragments and are not part of it. A record belongs to one thread at a time.
#include "data/net/WebSocketFrame.h"

class WebSocketMessage {
public:
    enum Result {
        kPartial,   // more fragments are to come
        kComplete,  // Message() holds the whole message
        kTooLarge,  // the message would grow beyond WebSocketFrame::kMaxPayloadBytes
    };

    // Adds a data frame (text, binary or continuation). A text or binary frame, or a
    // continuation without a message begun, begins a new message with the frame's opcode.
    Result Add(const WebSocketFrame& frame);
    // The message collected so far; its opcode is that of its first frame.
    const WebSocketFrame& Message() const { return m_message; }
    // Forgets the message and its bytes.
    void Reset();

private:
    WebSocketFrame m_message;
    bool m_started { false };
};
