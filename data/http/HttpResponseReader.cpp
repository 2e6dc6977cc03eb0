/*
 * Runs a state machine over the bytes of one response. Feed hands them to the step m_state names:
 * FeedHead gathers the head, BeginBody picks the body's framing from it, and the later states pass
 * data to the sink or collect lines. Everything unfinished lives in members (m_headBytes, m_line,
 * m_left), so a piece may end anywhere. Finish or Fail moves the result off NeedMore, which stops
 * the loop. Start resets everything and must come before each further response; FeedEnd reports
 * the connection's close.
 */
#include "data/http/HttpResponseReader.h"

#include <algorithm>
#include <cstring>

#include "data/http/WinHttpErrors.h"
#include "foundation/text/ParseHelpers.h"

namespace {

// Whether a comma-separated field value lists the token, in any case.
bool ListsToken(std::string_view list, std::string_view token)
{
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = TrimHttpBlanks(list.substr(0, comma));
        if (EqualsAsciiNoCase(item, token))
            return true;
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return false;
}

// The values of every field of that name as one comma-separated list, as if sent in one field.
std::string AllValues(const HttpResponseHead& head, const char* name)
{
    std::string list;
    for (const auto& [fieldName, value] : head.fields) {
        // Empty values are left out so that they add no empty items to the list.
        if (!EqualsAsciiNoCase(fieldName.str(), name) || value.IsEmpty())
            continue;
        if (!list.empty())
            list += ", ";
        list += value.str();
    }
    return list;
}

// The last coding of a Transfer-Encoding value is chunked.
bool EndsChunked(std::string_view codings)
{
    // Only the last coding counts: "gzip, chunked" passes, "chunked, gzip" does not.
    const size_t comma = codings.rfind(',');
    const std::string_view last = TrimHttpBlanks(comma == std::string_view::npos ? codings : codings.substr(comma + 1));
    return EqualsAsciiNoCase(last, "chunked");
}

// Decimal digits alone, at most 18 of them.
bool ParseLength(std::string_view digits, int64_t& length)
{
    // Eighteen nines stay below the int64_t limit of about 9.2 * 10^18, so the loop cannot
    // overflow.
    if (digits.empty() || digits.size() > 18)
        return false;
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    length = value;
    return true;
}

// "size[;extensions]": hexadecimal digits, then the end, blanks or ";" and whatever follows.
bool ParseChunkSize(std::string_view line, uint64_t& size)
{
    size_t digits = 0;
    uint64_t value = 0;
    for (; digits < line.size(); ++digits) {
        const int digit = HexDigitValue(line[digits]);
        if (digit < 0)
            break;
        // Tested before multiplying: a value below 2^56 stays below 2^60 after the next digit, so
        // nothing is shifted out. Leading zeros don't count towards this limit.
        if (value >> 56)
            return false;  // beyond any body worth reading
        value = value * 16 + uint64_t(digit);
    }
    if (digits == 0)
        return false;
    // "1A;name=x" gives 26; "1A x" is refused because the rest starts with neither ";" nor the
    // end.
    const std::string_view rest = TrimHttpBlanks(line.substr(digits));
    if (!rest.empty() && rest.front() != ';')
        return false;
    size = value;
    return true;
}

} // namespace

void HttpResponseReader::Start(bool noBody)
{
    *this = HttpResponseReader();
    m_noBody = noBody;
}

void HttpResponseReader::Fail(DWORD error)
{
    m_state = State::Finished;
    m_result = Result::Failed;
    m_error = error;
}

bool HttpResponseReader::Skip(size_t bytes)
{
    // The count runs over the whole response, so blank lines, interim heads and trailers share one
    // allowance.
    m_skipped += bytes;
    if (m_skipped <= kMaxSkippedBytes)
        return true;
    Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
    return false;
}

void HttpResponseReader::Finish()
{
    m_state = State::Finished;
    m_result = Result::Done;
}

size_t HttpResponseReader::Feed(std::string_view bytes, const BodySink& sink)
{
    if (!bytes.empty())
        m_started = true;
    size_t used = 0;
    // Once the response is complete the loop ends, and the bytes after it stay uncounted for the
    // caller.
    while (used < bytes.size() && m_result == Result::NeedMore) {
        const std::string_view rest = bytes.substr(used);
        switch (m_state) {
        case State::Head:
            used += FeedHead(rest);
            break;
        case State::Length:
        case State::ChunkData:
        case State::ToEnd: {
            // The minimum is taken in 64 bits because m_left may exceed size_t on a 32-bit build;
            // the result fits, being at most rest.size().
            const size_t take = m_state == State::ToEnd ? rest.size() : size_t(std::min<uint64_t>(m_left, rest.size()));
            // A refused piece is not added to the bytes used.
            if (!sink(rest.substr(0, take))) {
                Fail(0);
                break;
            }
            used += take;
            if (m_state == State::ToEnd)
                break;
            m_left -= take;
            if (m_left == 0) {
                if (m_state == State::Length)
                    Finish();
                else
                    m_state = State::ChunkEnd;
            }
            break;
        }
        case State::ChunkSize:
        case State::ChunkEnd:
        case State::Trailer: {
            size_t taken = 0;
            const bool whole = CollectLine(rest, taken);
            used += taken;
            // Trailer bytes count as they arrive, before their line is whole, so a line sent in
            // small pieces is limited too.
            if (m_state == State::Trailer && !Skip(taken))
                break;
            // An unfinished line stays in m_line, and the next Feed continues it.
            if (!whole || m_result != Result::NeedMore)
                break;
            if (m_state == State::ChunkSize) {
                // The size goes straight into m_left. Zero marks the last chunk, which has no
                // data, so the trailer follows at once.
                if (!ParseChunkSize(m_line, m_left))
                    Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
                else
                    m_state = m_left == 0 ? State::Trailer : State::ChunkData;
            } else if (m_state == State::ChunkEnd) {
                // The data of a chunk must be followed by a bare line end; anything else means
                // that size and data disagree.
                if (!m_line.empty())
                    Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
                else
                    m_state = State::ChunkSize;
            } else if (m_line.empty()) {
                Finish();  // trailer fields are dropped
            }
            // CollectLine appends, so a finished line must be cleared before the next one starts.
            m_line.clear();
            break;
        }
        case State::Finished:
            break;
        }
    }
    return used;
}

bool HttpResponseReader::CollectLine(std::string_view bytes, size_t& used)
{
    const size_t end = bytes.find('\n');
    const size_t take = end == std::string_view::npos ? bytes.size() : end;
    // Checked before appending, so m_line never grows past the limit. A CR before the LF counts
    // towards it.
    if (m_line.size() + take > kMaxLineBytes) {
        Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        used = bytes.size();
        return false;
    }
    m_line.append(bytes.substr(0, take));
    used = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos)
        return false;
    // The CR is looked for in m_line, not in the new bytes, as it may have come with an earlier
    // piece.
    if (!m_line.empty() && m_line.back() == '\r')
        m_line.pop_back();
    return true;
}

size_t HttpResponseReader::FeedHead(std::string_view bytes)
{
    size_t used = 0;
    if (m_headBytes.empty()) {  // blank lines before a status line are left over from before
        while (used < bytes.size() && (bytes[used] == '\r' || bytes[used] == '\n'))
            ++used;
        if (!Skip(used))
            return bytes.size();
    }
    // The head ends with an empty line: a LF after a LF, or after a LF and a CR.
    const size_t old = m_headBytes.size();
    // Reads the stored head and the new bytes as one text without joining them, so an empty line
    // split between two calls is still found. With 40 bytes stored that end in CR LF and "\r\n"
    // arriving, the LF has index 41 and the two bytes before it complete the match.
    auto at = [&](size_t index) { return index < old ? m_headBytes[index] : bytes[used + index - old]; };
    size_t end = std::string_view::npos;  // combined index of the empty line's LF
    for (size_t scan = used; scan < bytes.size();) {
        const void* found = std::memchr(bytes.data() + scan, '\n', bytes.size() - scan);
        if (!found)
            break;
        const size_t lf = old + size_t(static_cast<const char*>(found) - bytes.data()) - used;
        if ((lf >= 1 && at(lf - 1) == '\n') || (lf >= 2 && at(lf - 1) == '\r' && at(lf - 2) == '\n')) {
            end = lf;
            break;
        }
        scan = lf - old + used + 1;
    }
    // Converts the combined index back to a count of new bytes: in that example 41 + 1 - 40 = 2.
    // What follows the head is left for the body.
    const size_t take = end == std::string_view::npos ? bytes.size() - used : end + 1 - old;
    if (old + take > kMaxHeadBytes) {
        Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return bytes.size();
    }
    m_headBytes.append(bytes.substr(used, take));
    used += take;
    if (end == std::string_view::npos)
        return used;

    // Without its empty line: the line ends of the fields stay, the parser takes them off.
    std::string_view text(m_headBytes);
    text.remove_suffix(text.ends_with("\r\n") ? 2 : 1);
    // Only HTTP/1.x passes (10 to 19), and a status such as 099 is refused.
    if (!ParseHttpResponseHead(text, m_head) || m_head.version < 10 || m_head.version > 19 || m_head.status < 100) {
        Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return used;
    }
    const size_t headSize = m_headBytes.size();
    m_headBytes.clear();
    // The state stays Head and m_headBytes is empty again, so the next bytes start a new head that
    // replaces m_head. A 101 is treated so too. If Skip fails it has already set the result.
    if (m_head.status >= 100 && m_head.status < 200) {
        Skip(headSize);
        return used;  // an interim response: the final one follows
    }
    // Stays false when the head's Content-Length is unusable.
    m_hasHead = BeginBody();
    return used;
}

bool HttpResponseReader::BeginBody()
{
    const std::string connection = AllValues(m_head, "Connection");
    // From HTTP/1.1 on a connection stays open unless "close" is listed; HTTP/1.0 has to list
    // "keep-alive". "close" wins over both.
    m_keepAlive = !ListsToken(connection, "close") && (m_head.version >= 11 || ListsToken(connection, "keep-alive"));
    // Comes before the framing fields are read, so m_contentLength stays -1 for a HEAD response
    // even if it announced a length.
    if (m_noBody || m_head.status == 204 || m_head.status == 304) {
        Finish();
        return true;
    }
    if (m_head.HasField("Transfer-Encoding")) {
        // The coding frames the body. Beside a length, or from an HTTP/1.0 server, the framing
        // is in doubt: what follows on the connection cannot be trusted to start a response.
        if (m_head.HasField("Content-Length") || m_head.version < 11)
            m_keepAlive = false;
        if (EndsChunked(AllValues(m_head, "Transfer-Encoding"))) {
            m_state = State::ChunkSize;
        } else {
            // Without chunked as the last coding, only the connection's end marks the end of the
            // body, so it cannot be reused.
            m_state = State::ToEnd;
            m_keepAlive = false;
        }
        return true;
    }
    for (const auto& [name, value] : m_head.fields) {
        if (!EqualsAsciiNoCase(name.str(), "Content-Length"))
            continue;
        int64_t length = 0;
        // Repeated fields must agree: 5 and 5 pass, 5 and 6 fail. A list in one field, "5, 5",
        // fails on its comma.
        if (!ParseLength(value.str(), length) || (m_contentLength >= 0 && length != m_contentLength)) {
            Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
            return false;
        }
        m_contentLength = length;
    }
    if (m_contentLength < 0) {
        m_state = State::ToEnd;
        m_keepAlive = false;
    } else if (m_contentLength == 0) {
        // Must finish here: Feed acts only on further bytes, and none may come.
        Finish();
    } else {
        m_left = uint64_t(m_contentLength);
        m_state = State::Length;
    }
    return true;
}

void HttpResponseReader::FeedEnd()
{
    if (m_result != Result::NeedMore)
        return;
    // For a body by length or by chunks, the close came too early, as it did if no head was
    // complete yet.
    if (m_state == State::ToEnd)
        Finish();
    else
        Fail(ERROR_WINHTTP_CONNECTION_ERROR);
}
