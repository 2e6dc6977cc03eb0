// A response from a hostile server as the HTTP client reads it from its connection: the head,
// interim responses, the body by length, chunked or to the end. The first byte chooses the
// piece size and whether the request was HEAD; the same bytes read whole and in pieces must
// give the same response, and no more bytes than were given may be taken.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/http/HttpResponseReader.h"
#include "data/http/WinHttpErrors.h"

namespace {

struct Outcome {
    HttpResponseReader::Result result;
    DWORD error;
    int status;
    bool keepAlive;
    std::string body;
    size_t used;
};

Outcome Read(std::string_view bytes, size_t piece, bool noBody)
{
    HttpResponseReader reader;
    reader.Start(noBody);
    Outcome outcome {};
    const auto sink = [&outcome](std::string_view data) {
        if (data.empty())
            std::abort();  // pieces carry bytes
        outcome.body.append(data);
        return true;
    };
    for (size_t at = 0; at < bytes.size() && reader.GetResult() == HttpResponseReader::Result::NeedMore;) {
        const std::string_view part = bytes.substr(at, piece);
        const size_t used = reader.Feed(part, sink);
        if (used > part.size() || (used < part.size() && reader.GetResult() == HttpResponseReader::Result::NeedMore))
            std::abort();
        outcome.used += used;
        at += part.size();
    }
    reader.FeedEnd();
    outcome.result = reader.GetResult();
    outcome.error = reader.GetError();
    outcome.status = reader.HasHead() ? reader.Head().status : 0;
    outcome.keepAlive = reader.KeepAlive();
    if (outcome.result == HttpResponseReader::Result::NeedMore)
        std::abort();  // the connection's end settles every response
    if (outcome.result == HttpResponseReader::Result::Failed && outcome.error != ERROR_WINHTTP_INVALID_SERVER_RESPONSE &&
        outcome.error != ERROR_WINHTTP_CONNECTION_ERROR)
        std::abort();
    if (outcome.result == HttpResponseReader::Result::Done && (outcome.status < 200 || outcome.status > 999))
        std::abort();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool noBody = (data[0] & 0x80) != 0;
    const size_t piece = size_t(data[0] & 0x7F) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Outcome whole = Read(bytes, bytes.size() + 1, noBody);
    const Outcome pieces = Read(bytes, piece, noBody);
    if (whole.result != pieces.result || whole.error != pieces.error || whole.status != pieces.status ||
        whole.body != pieces.body || whole.keepAlive != pieces.keepAlive)
        std::abort();
    if (whole.result == HttpResponseReader::Result::Done && whole.used != pieces.used)
        std::abort();
    if (whole.body.size() > bytes.size())
        std::abort();
    return 0;
}
