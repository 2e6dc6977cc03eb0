#pragma once
// Reads one HTTP/1.x response from the bytes of a connection as they arrive, in pieces of any
// size: the head (interim 1xx responses skipped), then the body by Content-Length, by the
// chunked transfer coding (chunk extensions and trailer fields read and dropped) or up to the
// connection's end, and no body at all for HEAD, 1xx, 204 and 304. The body goes to a sink
// piece by piece, straight from the bytes given; only the head and chunk-size lines are
// collected. Used by one thread at a time.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/http/HttpResponseHead.h"
#include "platform/WinTypes.h"

class HttpResponseReader {
public:
    enum class Result {
        NeedMore,  // the response is not complete yet
        Done,      // the whole response is read
        Failed,    // malformed, ended early, or the sink stopped: see Error
    };
    // Takes a piece of the body; false stops the reading.
    using BodySink = std::function<bool(std::string_view piece)>;

    // Longest head (status line and fields) and longest chunk-size or trailer line.
    static constexpr size_t kMaxHeadBytes = 256 * 1024;
    static constexpr size_t kMaxLineBytes = 8 * 1024;
    // Longest run of what carries nothing of the response (blank lines before its status line,
    // interim 1xx heads, trailer fields): a server that sends only that fails instead of keeping
    // the request alive.
    static constexpr size_t kMaxSkippedBytes = 256 * 1024;

    // Begins a response; with noBody (a HEAD request, a proxy's answer to CONNECT) it ends with
    // its head whatever its fields say.
    void Start(bool noBody);
    // Reads from the bytes and returns how many belong to the response: fewer than given only
    // when it ended within them (the rest is not its). Nothing is read after the result left
    // NeedMore.
    size_t Feed(std::string_view bytes, const BodySink& sink);
    // The connection ended: completes a body that runs to the end, fails anything else.
    void FeedEnd();

    Result GetResult() const { return m_result; }
    // ERROR_WINHTTP_INVALID_SERVER_RESPONSE for a malformed response,
    // ERROR_WINHTTP_CONNECTION_ERROR for one that ended early, 0 when the sink stopped it or
    // nothing failed.
    DWORD GetError() const { return m_error; }
    // Whether any byte of the response came, and whether its final head was read whole.
    bool HasStarted() const { return m_started; }
    bool HasHead() const { return m_hasHead; }
    const HttpResponseHead& Head() const { return m_head; }
    // The body's length announced by Content-Length; -1 when there is none.
    int64_t ContentLength() const { return m_contentLength; }
    // The connection may carry another request after this response.
    bool KeepAlive() const { return m_keepAlive; }

private:
    enum class State { Head, Length, ChunkSize, ChunkData, ChunkEnd, Trailer, ToEnd, Finished };

    size_t FeedHead(std::string_view bytes);
    bool BeginBody();
    // Collects a line into m_line; true once its LF arrived (m_line then holds it without its
    // line end). used tells how many bytes were taken.
    bool CollectLine(std::string_view bytes, size_t& used);
    void Fail(DWORD error);
    // Counts bytes that carry nothing of the response; false (failed) past kMaxSkippedBytes.
    bool Skip(size_t bytes);
    void Finish();

    State m_state = State::Head;
    Result m_result = Result::NeedMore;
    DWORD m_error = 0;
    bool m_noBody = false;
    bool m_started = false;
    bool m_hasHead = false;
    bool m_keepAlive = false;
    int64_t m_contentLength = -1;
    uint64_t m_left = 0;  // of the body by length or of the current chunk
    size_t m_skipped = 0;
    std::string m_headBytes;
    std::string m_line;
    HttpResponseHead m_head;
};
