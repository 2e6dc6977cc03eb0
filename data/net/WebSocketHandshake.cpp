/*
 * Builds and checks the text of the opening handshake; sending and receiving are left to the
 * caller. A key from NewWebSocketKey goes into BuildWebSocketRequest, FindAnswerHeadEnd tells when
 * the answer's head is complete, and IsAcceptedHandshake checks that head against the same key,
 * which must be kept until then.
 */
#include "data/net/WebSocketHandshake.h"

#include <openssl/evp.h>

#include <algorithm>

#include "data/http/HttpResponseHead.h"
#include "data/net/RandomBytes.h"
#include "data/net/WebSocketUrl.h"
#include "foundation/bytes/ByteArray.h"

namespace {

constexpr const char* kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr int kSwitchingProtocols = 101;
constexpr size_t kKeyBytes = 16;

} // namespace

CString BuildWebSocketRequest(const WebSocketUrl& url, const CString& key)
{
    CString request;
    // The slash is written here, so an empty path asks for "/".
    request.Format("GET /%s HTTP/1.1\r\n", url.GetPath().GetString());
    if (url.GetPort() == url.GetDefaultPort())
        request.AppendFormat("Host: %s\r\n", url.GetHost().GetString());
    else
        request.AppendFormat("Host: %s:%d\r\n", url.GetHost().GetString(), url.GetPort());
    request += "Upgrade: websocket\r\n";
    request += "Connection: Upgrade\r\n";
    request.AppendFormat("Sec-WebSocket-Key: %s\r\n", key.GetString());
    request += "Sec-WebSocket-Version: 13\r\n";
    request += "\r\n";
    return request;
}

int FindAnswerHeadEnd(const unsigned char* bytes, size_t size)
{
    static constexpr char kHeadEnd[] = "\r\n\r\n";
    // The pattern ends at + 4 to leave out the literal's closing zero byte.
    const unsigned char* found = std::search(bytes, bytes + size, kHeadEnd, kHeadEnd + 4);
    return found == bytes + size ? -1 : int(found - bytes);
}

CString NewWebSocketKey()
{
    ByteArray key;
    key.Vector().resize(kKeyBytes);
    FillRandomBytes(key.GetData(), kKeyBytes);
    return key.ToBase64();
}

CString WebSocketAcceptFor(const CString& key)
{
    // The key is hashed as its Base64 text, not as the 16 bytes behind it.
    const CString text = key + kAcceptGuid;
    ByteArray digest;
    // Room for the largest digest; SHA-1 fills 20 bytes, which become 28 characters of Base64.
    digest.Vector().resize(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(text.GetString(), size_t(text.GetLength()), digest.GetData(), &length, EVP_sha1(), nullptr) != 1)
        return CString();  // no value matches an empty accept: the handshake fails
    digest.Vector().resize(length);
    return digest.ToBase64();
}

bool IsAcceptedHandshake(const CString& answerHead, const CString& key)
{
    HttpResponseHead head;
    if (!ParseHttpResponseHead(answerHead.str(), head) || head.status != kSwitchingProtocols)
        return false;
    const CString expected = WebSocketAcceptFor(key);
    return !expected.IsEmpty() && head.Field("Sec-WebSocket-Accept") == expected;
}
