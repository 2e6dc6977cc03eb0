#pragma once
// A reply of the member service's web API: LF-separated "name=value" lines. "item" lines are
// rows under the field names of the "names" line before them, "now" is the server time, every
// other line a single-valued header field ("result", "url", "user", "ids", "count", ...).
#include "data/rows/CSqlItem.h"
#include "data/rows/SqlResult.h"
#include "platform/CString.h"

class ApiResult {
public:
    ApiResult() : m_rows(false) {}
    ~ApiResult() { Clear(); }
    ApiResult(const ApiResult&) = delete;
    ApiResult& operator=(const ApiResult&) = delete;

    // Rows (with their id index), server time and header emptied.
    void Clear();

    SqlResult m_rows;   // unkeyed: rows in reply order
    CSqlItem m_header;
};

// Clears the result and fills it from the reply. Each line is cut at its first "="; a line
// without one, or starting with one, is skipped. "names" (exact case) gives the field names
// split at ";", "item" (any case) a row whose values the row parser unescapes, "now" (any case)
// the server time; any other name is stored in the header as it stands. One CR before each LF
// is dropped (lines ended by CR LF). True when the header then holds "result".
bool ParseApiReply(const CString& reply, ApiResult& result);
