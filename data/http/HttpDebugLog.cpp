/*
 * Appends trace messages to a log file and supplies the masking for them. The writer stores a
 * message exactly as it gets it, so callers have to mask before they log. Header lines and query
 * pieces are judged by the same name test, while a URL's password is found by its position.
 */
#include "data/http/HttpDebugLog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/system/Folders.h"
#include <mutex>

namespace {

constexpr const char* kMask = "*****";

std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

// name=value pieces joined by "&", values of secret names masked.
CString MaskQuery(const CString& query)
{
    CString out;
    int start = 0;
    // With <= an empty piece after a final "&" gets its own pass: "a=1&" has length 4, so the last
    // pass starts at 4 and the next start, 5, ends the loop.
    while (start <= query.GetLength()) {
        int end = query.Find('&', start);
        if (end < 0)
            end = query.GetLength();
        const CString piece = query.Mid(start, end - start);
        const int equals = piece.Find('=');
        if (equals >= 0 && IsSecretName(piece.Left(equals)))
            out += piece.Left(equals + 1) + kMask;
        else
            out += piece;
        if (end < query.GetLength())
            out += '&';
        start = end + 1;
    }
    return out;
}

} // namespace

void WriteHttpDebugLog(const HttpSettings& settings, const CString& message)
{
    if (!settings.debugLog)
        return;
    const CString path = settings.debugLogFile.IsEmpty() ? GetProgramPath("logfile.txt") : settings.debugLogFile;
    // Held until the file is closed, so that messages of two threads do not mix and each stays
    // next to its blank line.
    std::lock_guard lock(LogMutex());
    if (FILE* file = std::fopen(path, "ab")) {
        std::fwrite(message.GetString(), 1, size_t(message.GetLength()), file);
        std::fputs("\n\n", file);
        std::fclose(file);
    }
}

bool IsSecretName(const CString& name)
{
    CString lower = name;
    lower.MakeLower();
    // A match anywhere in the name counts, which masks too much rather than too little:
    // "X-Api-Key" is caught, but so is "Monkey".
    for (const char* word : {"auth", "key", "token", "pass", "pw", "secret", "cookie", "session"})
        if (lower.Find(word) >= 0)
            return true;
    return false;
}

CString MaskHeaderSecrets(const CString& headers)
{
    CString out;
    int start = 0;
    while (start < headers.GetLength()) {
        int end = headers.Find('\n', start);
        end = end < 0 ? headers.GetLength() : end + 1;
        const CString line = headers.Mid(start, end - start);
        const int colon = line.Find(':');
        if (colon > 0 && IsSecretName(line.Left(colon))) {
            // Everything from the first CR or LF on, empty for a last line without a line end, so
            // the masked line ends as the original did.
            const CString lineEnd = line.Right(line.GetLength() - line.SpanExcluding("\r\n").GetLength());
            out += line.Left(colon + 1) + " " + kMask + lineEnd;
        } else {
            out += line;
        }
        start = end;
    }
    return out;
}

CString MaskUrlSecrets(const CString& url)
{
    std::string masked = url.str();
    const size_t scheme = masked.find("://");
    const size_t authorityStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t authorityEnd = std::min(masked.find_first_of("/?#", authorityStart), masked.size());
    // Searching backwards from the authority's end ignores an "@" in the path or query and takes
    // the last one before it: "u:p@q@h/" becomes "u:*****@h/".
    const size_t at = masked.rfind('@', authorityEnd);
    if (at != std::string::npos && at >= authorityStart) {
        const size_t colon = masked.find(':', authorityStart);
        if (colon < at)
            masked.replace(colon + 1, at - colon - 1, kMask);
    }
    const size_t question = masked.find('?');
    if (question == std::string::npos)
        return masked;
    const size_t fragment = std::min(masked.find('#', question), masked.size());
    return masked.substr(0, question + 1) + MaskQuery(masked.substr(question + 1, fragment - question - 1)).str()
        + masked.substr(fragment);
}
