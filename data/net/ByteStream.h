#pragma once
// A connection that carries bytes to and from a peer: plain TCP (TcpSocket) or TLS over it
// (TlsStream). Used by one thread at a time. Waits take milliseconds; 0 only looks.
#include <atomic>
#include <cstddef>

#include "foundation/bytes/ByteArray.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class WebSocketUrl;

class ByteStream {
public:
    virtual ~ByteStream() = default;

    // Closes an open connection first, then connects to the URL's resolved address. A set stop
    // flag ends the waits early. False when not connected (GetErrorText says why).
    virtual bool Connect(const WebSocketUrl& url, const std::atomic<bool>* stop) = 0;
    // 1 when something can be read, 0 when nothing came within the wait, -1 on an error or
    // without a connection.
    virtual int WaitReadable(DWORD timeoutMs) = 0;
    // Waits at most timeoutMs for data and appends what one read gives. The byte count; 0 when
    // nothing came; -1 on an error, without a connection, or when the peer closed it (the
    // connection is then closed).
    virtual int Receive(ByteArray& buffer, DWORD timeoutMs) = 0;
    // Writes all bytes. 1 when all went out, 0 when nothing could be written within the wait,
    // -1 on an error or when only a part went out (the stream is then broken).
    virtual int Send(const void* bytes, size_t count) = 0;
    // Waits at most timeoutMs for data and copies what one read gives into the caller's buffer:
    // the byte count, 0 when nothing came, kEnded when the peer closed the connection, -1 on an
    // error or without a connection. Unlike Receive, the connection stays as it is.
    static constexpr long kEnded = -2;
    virtual long ReadSome(void* into, size_t capacity, DWORD timeoutMs) = 0;
    // Waits at most timeoutMs for room and writes what the connection takes of the bytes: the
    // byte count (0 when it took nothing within the wait), -1 on an error or without a connection.
    virtual long WriteSome(const void* bytes, size_t count, DWORD timeoutMs) = 0;
    // Ends the connection; for at most lingerMs what the peer still sends is read and dropped.
    virtual void Close(DWORD lingerMs = 0) = 0;
    virtual bool IsOpen() const = 0;
    // Why the last connect, wait, read or write failed, in words; empty when nothing failed.
    virtual CString GetErrorText() const = 0;
};
