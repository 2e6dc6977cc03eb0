#pragma once
// Process-wide settings of the HTTP client. The settings store fills them at start-up; until
// then (and in tests) the defaults below apply: the time-outs are those WinHTTP uses when a
// caller sets none.
#include "platform/CString.h"

struct HttpSettings {
    int connectTimeoutMs = 60000;  // name resolution, TCP connect and TLS handshake together
    int sendTimeoutMs = 30000;     // longest pause while the request is being sent
    int receiveTimeoutMs = 30000;  // longest pause while waiting for or reading the response
    CString caFile;                // PEM file of trusted CAs in place of the system's store; empty: system
    bool debugLog = false;         // trace MyHttp's steps into debugLogFile
    CString debugLogFile;          // empty: "logfile.txt" in the program folder
    CString liveServiceHost;       // host[:port] of the live service, used by MyHttp::LiveServiceLogin

    bool operator==(const HttpSettings&) const = default;
};

// A copy of the current settings; callable from any thread.
HttpSettings GetHttpSettings();
// Replaces the settings; requests already under way keep the values they started with.
void SetHttpSettings(const HttpSettings& settings);
