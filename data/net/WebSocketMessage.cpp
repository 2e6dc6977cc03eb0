/*
 * Collects frames in m_message, with m_started telling whether a continuation still has a message
 * to join.
 */
#include "data/net/WebSocketMessage.h"

#include <cstdint>

WebSocketMessage::Result WebSocketMessage::Add(const WebSocketFrame& frame)
{
    if (frame.opcode != WebSocketFrame::kContinuation || !m_started) {
        m_message.Reset();
        m_message.opcode = frame.opcode;
        m_started = true;
    }
    if (uint64_t(m_message.payload.GetSize()) + uint64_t(frame.payload.GetSize()) > WebSocketFrame::kMaxPayloadBytes)
        return kTooLarge;
    m_message.payload.Append(frame.payload.GetData(), frame.payload.GetSize());
    if (!frame.fin)
        return kPartial;
    // The finished message stays readable through Message() until the next Add or Reset.
    m_started = false;
    return kComplete;
}

void WebSocketMessage::Reset()
{
    m_message.Reset();
    m_started = false;
}
