/*
 * Runs one GET per call against a server given as text and hands the body back as bytes, as
 * filtered text or as a file. Every request goes through Get, which parses the server text, opens
 * a connection for that one request and judges the status. The paths differ in where the body
 * goes: HttpGetBytes lets the response collect it under a size cap, while DownloadToFile installs
 * a receiver that writes each piece to disk and can stop the transfer.
 */
#include "data/update/UpdateHttp.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "data/http/HttpAbort.h"
#include "data/http/HttpConnection.h"
#include "data/http/HttpSettings.h"
#include "foundation/text/ParseHelpers.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

namespace {

constexpr const char* kUserAgent = "nubilo/1.0";

struct ServerAddress {
    bool tls = false;
    CString host;
    WORD port = 0;
};

// False for a port that is not a number from 1 to 65535.
bool ParseServer(const CString& server, ServerAddress& address)
{
    address.tls = server.Find("https://") >= 0;
    CString host(server);
    host.Replace("https://", "");
    host.Replace("http://", "");
    address.port = address.tls ? 443 : 80;
    const int colon = host.Find(':');
    if (colon >= 0) {
        const CString portText = host.Mid(colon + 1);
        const int port = ReadLeadingInt(portText);
        // Printing the number back lets only its plain decimal form pass: "8080" is accepted,
        // "080" and "80x" are refused although a number can be read from them.
        if (port < 1 || port > 65535 || FormatString("%d", port) != portText)
            return false;
        address.port = WORD(port);
        host = host.Left(colon);
    }
    address.host = host;
    return HttpConnection::IsValidHost(host);
}

bool Get(const CString& server, const CString& path, HttpRequest& request, HttpResponse& response)
{
    ServerAddress address;
    if (!ParseServer(server, address))
        return false;
    HttpConnection connection(address.tls, address.host, address.port, kUserAgent, GetHttpSettings());
    connection.SetNoProxy(true);
    request.method = "GET";
    request.path = path;
    request.headers = {"Cache-Control: no-cache", "Pragma: no-cache"};
    // A complete exchange is not enough: a 404 page arrives whole and still counts as a failure.
    return connection.Send(request, response) && response.status < 400;
}

} // namespace

bool HttpGetBytes(const CString& server, const CString& path, size_t maxBytes, std::string& body)
{
    HttpRequest request;
    request.maxBodySize = maxBytes;
    HttpResponse response;
    const bool ok = Get(server, path, request, response);
    body = std::move(response.body);
    return ok;
}

bool HttpGetText(const CString& server, const CString& path, CString& text)
{
    std::string body;
    const bool ok = HttpGetBytes(server, path, kVersionReplyLimit, body);
    std::string kept;
    kept.reserve(body.size());
    // LF (10) and CR (13) pass the filter, so the reply keeps the line breaks that
    // ReadVersionReply splits at.
    for (unsigned char c : body)
        if (c >= 10 && c <= 127)
            kept += char(c);
    text = CString(kept.data(), int(kept.size()));
    return ok;
}

long long DownloadLimitBytes(int sizeKiB)
{
    // 2LL makes the product 64 bits wide. A size of 3000 KiB allows 6,144,000 bytes; from 131,072
    // KiB on the fixed limit applies.
    return sizeKiB < 1 ? kInstallerLimitBytes : std::min(2LL * sizeKiB * 1024, kInstallerLimitBytes);
}

bool DownloadToFile(const CString& server, const CString& path, const CString& target,
                    const DownloadProgress* progress, int range, const std::atomic<int>& cancel)
{
    const std::string file = platform::ToNativePath(target);
    unlink(file.c_str());
    // With O_EXCL the open fails if the unlink did not work or something has appeared at the path
    // since.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    if (progress && progress->setRange)
        progress->setRange(std::max(range, 0));

    HttpAbortScope abort([&cancel] { return cancel.load() != 0; });
    const long long limit = DownloadLimitBytes(range);
    bool written = true;
    bool tooLarge = false;
    long long total = 0;
    HttpRequest request;
    request.bodyReceiver = [&](std::string_view piece) {
        if (cancel.load() != 0)
            return false;
        // Checked before the write, so the file never exceeds the limit: the piece that would
        // cross it is not written at all.
        if (total + (long long)piece.size() > limit) {
            tooLarge = true;
            return false;
        }
        if (!platform::WriteWholeBuffer(fd, piece)) {
            written = false;
            return false;
        }
        total += (long long)piece.size();
        if (progress && progress->setPosition)
            progress->setPosition(int(total / 1024));
        return true;
    };
    HttpResponse response;
    const bool received = Get(server, path, request, response);
    // Closed before any of the returns below, and the result counts because a write error may only
    // show up here.
    const bool closed = close(fd) == 0;
    if (tooLarge) {
        // Nothing of it is of use, and a server that sends without end must not fill the disk.
        unlink(file.c_str());
        return false;
    }
    return received && written && closed && cancel.load() == 0;
}
