#include "data/http/HttpResponseReader.h"

#include <gtest/gtest.h>

#include "data/http/WinHttpErrors.h"

namespace {

struct Read {
    HttpResponseReader::Result result = HttpResponseReader::Result::NeedMore;
    DWORD error = 0;
    int status = 0;
    std::string body;
    size_t used = 0;  // bytes that belonged to the response
    bool keepAlive = false;
};

// Feeds the bytes in pieces of the given size (0: all at once), then the connection's end
// unless the response ended before.
Read ReadResponse(const std::string& bytes, size_t piece, bool noBody = false, bool ends = true)
{
    HttpResponseReader reader;
    reader.Start(noBody);
    Read read;
    const auto sink = [&read](std::string_view data) {
        read.body.append(data);
        return true;
    };
    for (size_t at = 0; at < bytes.size() && reader.GetResult() == HttpResponseReader::Result::NeedMore;) {
        const size_t size = piece == 0 ? bytes.size() - at : std::min(piece, bytes.size() - at);
        const size_t used = reader.Feed(std::string_view(bytes).substr(at, size), sink);
        read.used += used;
        at += size;
    }
    if (ends)
        reader.FeedEnd();
    read.result = reader.GetResult();
    read.error = reader.GetError();
    read.status = reader.Head().status;
    read.keepAlive = reader.KeepAlive();
    return read;
}

TEST(HttpResponseReader, BodiesEndAsTheirHeadSaysInPiecesOfAnySize)
{
    const std::string next = "HTTP/1.1 200 OK\r\n\r\n";  // the following response on the connection
    const struct {
        const char* name;
        std::string bytes;
        bool noBody;
        bool ends;  // the connection ends after the bytes
        int status;
        std::string body;
        bool keepAlive;
    } cases[] = {
        {"by length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello" + next, false, false, 200, "hello", true},
        {"chunked with extensions and trailers",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, Chunked\r\n\r\n"
         "5;name=value\r\nhello\r\n1 ; x\r\n,\r\n06\r\n world\r\n0;last\r\nX-Sum: 1\r\nX-More: 2\r\n\r\n" + next,
         false, false, 200, "hello, world", true},
        {"chunked with LF alone", "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n3\nabc\n0\n\n" + next, false, false,
         200, "abc", true},
        {"to the connection's end", "HTTP/1.1 200 OK\r\nX-A: 1\r\n\r\nall of\r\n\r\nit", false, true, 200,
         "all of\r\n\r\nit", false},
        {"interim responses skipped", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early\r\nLink: x\r\n\r\n"
                                      "HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok" + next,
         false, false, 201, "ok", true},
        {"HEAD", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n" + next, true, false, 200, "", true},
        {"204", "HTTP/1.1 204 No Content\r\nContent-Length: 3\r\n\r\n" + next, false, false, 204, "", true},
        {"304", "HTTP/1.1 304 Not Modified\r\nTransfer-Encoding: chunked\r\n\r\n" + next, false, false, 304, "", true},
        {"length 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n" + next, false, false, 200, "", true},
        {"the same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\ncontent-length: 2\r\n\r\nok" + next, false, false,
         200, "ok", true},
        {"Connection: close", "HTTP/1.1 200 OK\r\nConnection: Keep-Alive, close\r\nContent-Length: 2\r\n\r\nok" + next, false,
         false, 200, "ok", false},
        {"HTTP/1.0", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok" + next, false, false, 200, "ok", false},
        {"HTTP/1.0 keep-alive", "HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 2\r\n\r\nok" + next, false,
         false, 200, "ok", true},
        {"close in a second Connection field",
         "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok" + next, false,
         false, 200, "ok", false},
        {"chunked, then another coding in a second field",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n2\r\nok\r\n0\r\n\r\n", false,
         true, 200, "2\r\nok\r\n0\r\n\r\n", false},
        {"chunked in a second field",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n" + next,
         false, false, 200, "ok", true},
        {"chunked beside a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n" + next,
         false, false, 200, "ok", false},
        {"chunked from HTTP/1.0",
         "HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n" + next,
         false, false, 200, "ok", false},
    };
    for (const auto& c : cases) {
        for (size_t piece : {size_t(0), size_t(1), size_t(7)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const Read read = ReadResponse(c.bytes, piece, c.noBody, c.ends);
            ASSERT_EQ(read.result, HttpResponseReader::Result::Done) << read.error;
            EXPECT_EQ(read.status, c.status);
            EXPECT_EQ(read.body, c.body);
            EXPECT_EQ(read.keepAlive, c.keepAlive);
            EXPECT_EQ(read.used, c.bytes.size() - (c.ends ? 0 : next.size())) << "the next response is left alone";
        }
    }
}

TEST(HttpResponseReader, MalformedOrCutResponsesFail)
{
    const std::string longLine(HttpResponseReader::kMaxLineBytes + 1, 'a');
    const std::string longHead = "HTTP/1.1 200 OK\r\nX: " + std::string(HttpResponseReader::kMaxHeadBytes, 'v') + "\r\n\r\n";
    // What carries nothing of the response, without end: each piece is well-formed on its own.
    auto repeated = [](const std::string& piece) {
        std::string all;
        while (all.size() <= HttpResponseReader::kMaxSkippedBytes) all += piece;
        return all;
    };
    const struct {
        const char* name;
        std::string bytes;
        DWORD error;
    } cases[] = {
        {"no status line", "this is no HTTP\r\n\r\n", ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"HTTP/2", "HTTP/2.0 200 OK\r\n\r\n", ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"status 000", "HTTP/1.1 000 Zero\r\n\r\n", ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"a field without colon", "HTTP/1.1 200 OK\r\nno colon\r\n\r\n", ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"a length of letters", "HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\n", ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"a negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
         ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"a chunk size of letters", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
         ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"a chunk size beyond any body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffffff\r\n",
         ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"a chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",
         ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"an endless chunk-size line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + longLine,
         ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"an endless head", longHead, ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"endless interim answers", repeated("HTTP/1.1 100 Continue\r\n\r\n"), ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"endless blank lines", repeated("\r\n"), ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"endless trailers", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n" + repeated("X-Pad: 1\r\n"),
         ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"nothing", "", ERROR_WINHTTP_CONNECTION_ERROR},
        {"a head cut off", "HTTP/1.1 200 OK\r\nContent-Le", ERROR_WINHTTP_CONNECTION_ERROR},
        {"a body shorter than its length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc",
         ERROR_WINHTTP_CONNECTION_ERROR},
        {"chunks without their end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n",
         ERROR_WINHTTP_CONNECTION_ERROR},
        {"trailers cut off", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX: 1\r\n",
         ERROR_WINHTTP_CONNECTION_ERROR},
    };
    for (const auto& c : cases) {
        for (size_t piece : {size_t(0), size_t(3)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const Read read = ReadResponse(c.bytes, piece);
            EXPECT_EQ(read.result, HttpResponseReader::Result::Failed);
            EXPECT_EQ(read.error, c.error);
        }
    }
}

TEST(HttpResponseReader, ASinkThatRefusesStopsTheReading)
{
    HttpResponseReader reader;
    reader.Start(false);
    const std::string bytes = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nabcdef";
    reader.Feed(bytes, [](std::string_view) { return false; });
    EXPECT_EQ(reader.GetResult(), HttpResponseReader::Result::Failed);
    EXPECT_EQ(reader.GetError(), 0u);
    EXPECT_TRUE(reader.HasHead());
}

} // namespace
