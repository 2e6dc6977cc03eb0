#pragma once
// tools/live_service.py for one test (see the top of the script for the routes and event kinds).
#include <string>

#include "tests/data/net/WebSocketSimulator.h"

class LiveServiceSimulator : public WebSocketSimulator {
public:
    // tls: the simulator speaks HTTPS with these PEM files (the client must trust their CA).
    bool Start(const std::string& certFile = {}, const std::string& keyFile = {})
    {
        return WebSocketSimulator::Start("live_service.py", certFile, keyFile);
    }
};
