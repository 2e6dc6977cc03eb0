/*
 * Splits a reply into lines and routes each by the name before its first "=" to the rows, the
 * server time or the header. The field names last read stay in a local list, so an item line
 * depends on the names line above it.
 */
#include "devices/webapi/ApiResult.h"

#include <string_view>

#include "foundation/containers/MyStringArray.h"

void ApiResult::Clear()
{
    m_rows.Empty();
    m_header.Clear();
}

bool ParseApiReply(const CString& reply, ApiResult& result)
{
    result.Clear();
    const std::string_view text(reply.str());
    CMyStringArray names;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without LF still counts: start then passes the end and the loop stops.
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A server or proxy that ends its lines with CR LF: the CR is not part of the value.
        if (end < text.size() && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            continue;
        const CString name(line.substr(0, equals));
        // Further "=" signs stay in the value: "url=a=b" gives "a=b".
        const CString value(line.substr(equals + 1));
        if (name == "names")
            names.Split(value, ";");
        else if (name.CompareNoCase("item") == 0)
            result.m_rows.AddRow(names, value, ";");
        else if (name.CompareNoCase("now") == 0)
            result.m_rows.m_serverTime.Parse(value);
        else
            result.m_header.SetString(name, value);
    }
    return result.m_header.HasField("result");
}
