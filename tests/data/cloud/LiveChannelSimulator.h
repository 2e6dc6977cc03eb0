#pragma once
// tools/live_channel.py, the cloud drive's live channel, for one test (see the top of the script
// for its routes and event kinds).
#include <string>

#include "tests/data/net/WebSocketSimulator.h"

class LiveChannelSimulator : public WebSocketSimulator {
public:
    bool Start(const std::string& certFile = {}, const std::string& keyFile = {})
    {
        return WebSocketSimulator::Start("live_channel.py", certFile, keyFile);
    }
    // {"channelName": channel, "data": data} to every open socket; both are JSON texts.
    bool Publish(const std::string& channel, const std::string& data)
    {
        return Control("publish", ("{\"channel\":" + channel + ",\"data\":" + data + "}").c_str());
    }
};
