#pragma once
// The head of an HTTP/1.x response as a peer sends it on a socket: the status line and the
// header fields up to the empty line. Read for the web-socket handshake and, through
// HttpResponseReader.h, for every response of HttpConnection. Any thread.
#include <string_view>
#include <utility>
#include <vector>

#include "platform/CString.h"

struct HttpResponseHead {
    int status = 0;
    int version = 0;  // of the status line: 11 for "HTTP/1.1", 10 for "HTTP/1.0"
    CString reason;
    std::vector<std::pair<CString, CString>> fields;  // names as sent, values without blanks around

    // The value of the first field of that name in any case; empty when there is none.
    CString Field(const char* name) const;
    bool HasField(const char* name) const;
};

// The text without blanks and tabs around it.
std::string_view TrimHttpBlanks(std::string_view text);

// An HTTP token (a method, a header field's name): not empty, letters, digits and !#$%&'*+-.^_`|~.
bool IsHttpToken(std::string_view text);

// Comparisons that fold ASCII letters alone, whatever the locale: schemes, field names, tokens.
bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix);
bool EqualsAsciiNoCase(std::string_view a, std::string_view b);

// Reads the head (the bytes before the empty line; lines end with CR LF or LF alone). The
// status line is "HTTP/<digit>.<digit> <three digits>", then optionally a blank and the reason;
// each further line is "name: value" with a name of token characters. False, with the head
// emptied, when any line is not of that form.
bool ParseHttpResponseHead(std::string_view text, HttpResponseHead& head);
