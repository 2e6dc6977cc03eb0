#pragma once
// A web socket whose text messages are JSON values: each message that parses (UTF-8 JSON) is
// handed to OnJson on the connection thread; one that does not is dropped.
#include "devices/live/WebSocket.h"

class JsonValue;

class JsonSocket : public WebSocket {
protected:
    void OnMessage(const WebSocketFrame& message) override;
    virtual void OnJson(JsonValue& value) {}
};
