#pragma once
// The update's requests to the maker's web host: a short reply read into memory, and the
// installer written to a file as it arrives.
//
// A server text is a host, optionally ":port", optionally after "http://" or "https://"; when
// it names "https://" the request uses TLS (port 443 unless given), else plain HTTP (port 80).
// Every request is a GET with the user agent "nubilo/1.0" that asks past caches and goes
// straight to the host whatever proxies the environment names; it has the HTTP client's
// time-outs (HttpSettings) and, with TLS, its certificate checks.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/CString.h"

// Longest reply of the version query.
inline constexpr size_t kVersionReplyLimit = 64 * 1024;

// One GET whose body is kept, at most maxBytes of it (a longer one fails). True when the whole
// response was read and its status is below 400; on failure body keeps what had arrived.
bool HttpGetBytes(const CString& server, const CString& path, size_t maxBytes, std::string& body);

// One GET (at most kVersionReplyLimit bytes) whose body is returned as text with only the
// bytes 10 to 127 kept: TAB, the other control characters and every byte above 127 vanish.
// True as HttpGetBytes.
bool HttpGetText(const CString& server, const CString& path, CString& text);

// How a download reports its progress; either function may be empty. Both run on the
// downloading thread.
struct DownloadProgress {
    std::function<void(int maximum)> setRange;      // once, before the request: 0 .. maximum
    std::function<void(int position)> setPosition;  // after each piece written: KiB so far
};

// The largest installer the update takes in: it is held whole in memory when it is checked.
inline constexpr long long kInstallerLimitBytes = 256LL * 1024 * 1024;

// How much a download of an installer announced with sizeKiB may bring: twice that, at most
// kInstallerLimitBytes; kInstallerLimitBytes for a size below 1 (not known).
long long DownloadLimitBytes(int sizeKiB);

// One GET whose body goes into the target file as it arrives (an existing file is replaced;
// a link in its place is removed, not followed). range is the installer's announced size in
// KiB, handed to the progress's setRange (0 when it is below 1: not known); progress may be
// null. A body that grows past DownloadLimitBytes(range) stops the download, and the file is
// removed. The cancel flag, set from any thread, is read before every piece is written, and a
// request waiting for the network ends within 50 ms of it.
// True only when every step succeeded, the flag is still 0 and the status is below 400. A file
// that was not completed otherwise stays as far as it was written.
bool DownloadToFile(const CString& server, const CString& path, const CString& target,
                    const DownloadProgress* progress, int range, const std::atomic<int>& cancel);
