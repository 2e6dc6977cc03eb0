/*
 * Parses each message and passes on what is valid JSON.
 */
#include "devices/live/JsonSocket.h"

#include <string>

#include "foundation/json/JsonValue.h"

void JsonSocket::OnMessage(const WebSocketFrame& message)
{
    // The payload has a length but no terminator; the string supplies the zero ParseUtf8 reads to.
    const std::string text(message.payload.GetData(), message.payload.GetData() + message.payload.GetSize());
    JsonValue value;
    if (value.ParseUtf8(text.c_str()))
        OnJson(value);
}
