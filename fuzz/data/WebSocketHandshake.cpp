// A server's answer to the web-socket opening handshake, from a hostile peer: it is taken only
// as a well-formed 101 head that carries the accept value of the key sent.
#include <cstdint>
#include <cstdlib>

#include "data/http/HttpResponseHead.h"
#include "data/net/WebSocketHandshake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CString key = "dGhlIHNhbXBsZSBub25jZQ==";
    static const CString accept = WebSocketAcceptFor(key);
    const CString answer(reinterpret_cast<const char*>(data), int(size));
    if (!IsAcceptedHandshake(answer, key))
        return 0;
    HttpResponseHead head;
    if (!ParseHttpResponseHead(answer.str(), head) || head.status != 101 || answer.Find(accept) < 0)
        std::abort();
    if (IsAcceptedHandshake(answer, "AQIDBAUGBwgJCgsMDQ4PEC=="))
        std::abort();  // the same answer for another key
    return 0;
}
