#pragma once
// The client's side of the web-socket opening handshake (RFC 6455 section 4.1) on text alone: the
// request, the key the client sends, the accept value the server must derive from it, and the
// check of the server's answer. Any thread.
#include <cstddef>

#include "platform/CString.h"

class WebSocketUrl;

// The opening request for the URL with the given Sec-WebSocket-Key, CR LF after each line.
CString BuildWebSocketRequest(const WebSocketUrl& url, const CString& key);

// Where the answer's head ends: the offset of its empty line's "\r\n\r\n"; -1 while the bytes do not
// hold it.
int FindAnswerHeadEnd(const unsigned char* bytes, size_t size);

// A new Sec-WebSocket-Key: 16 random bytes in Base64.
CString NewWebSocketKey();

// The Sec-WebSocket-Accept a server answers to the key: Base64 of the SHA-1 of the key followed
// by "258EAFA5-E914-47DA-95CA-C5AB0DC85B11".
CString WebSocketAcceptFor(const CString& key);

// The answer's head (the bytes before its empty line) accepts the key: a well-formed head
// (data/http/HttpResponseHead.h) with the status 101 and a Sec-WebSocket-Accept of exactly the
// value WebSocketAcceptFor gives.
bool IsAcceptedHandshake(const CString& answerHead, const CString& key);
