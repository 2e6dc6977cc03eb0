// Web API replies from a hostile server: the reply parser, and the escaped form of option
// values, which must give back every text that does not already hold the "=" escape.
#include <cstdint>
#include <cstdlib>

#include "devices/webapi/ApiResult.h"
#include "devices/webapi/ApiValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(reinterpret_cast<const char*>(data), int(size));
    ApiResult result;
    const bool parsed = ParseApiReply(text, result);
    if (parsed != result.m_header.HasField("result"))
        std::abort();
    for (int i = 0; i < result.m_rows.GetCount(); ++i)
        result.m_rows.GetRow(i).GetInt("id");
    result.m_header.GetInt("count");
    // A second reply into the same result keeps nothing of the first.
    if (ParseApiReply("", result) || result.m_rows.GetCount() != 0 || result.m_header.GetFieldCount() != 0)
        std::abort();

    const CString escaped = EscapeApiValue(text);
    if (escaped.Find('=') >= 0 || escaped.Find('\n') >= 0 || escaped.Find('\r') >= 0)
        std::abort();
    if (text.Find("&#61;") < 0 && UnescapeApiValue(escaped) != text)
        std::abort();
    UnescapeApiValue(text);
    return 0;
}
