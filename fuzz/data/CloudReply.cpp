// Cloud database replies from a hostile server: the reply parser must give a code of its table
// and rows it can read back, and leave nothing of one reply in the next; the escaped form of
// command values must hold no "=" or line end and give back every text that does not already
// hold the "=" escape.
#include <cstdint>
#include <cstdlib>

#include "data/cloud/CloudClient.h"
#include "foundation/text/TextHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(reinterpret_cast<const char*>(data), int(size));
    CloudClient client;
    SqlResult result(true);
    const int code = client.ParseReply(text, result);
    if (code < CloudClient::kUnspecifiedError || code > CloudClient::kUploadError || code != client.m_resultCode)
        std::abort();
    for (int i = 0; i < result.GetCount(); ++i)
        result.GetRow(i).GetInt("id");
    result.m_item.GetString("filedata");
    client.GetErrorText(false);
    if (client.ParseReply("", result) != CloudClient::kUnspecifiedError || result.GetCount() != 0 ||
        result.m_item.GetFieldCount() != 0 || !client.m_errorMessage.IsEmpty())
        std::abort();

    const CString escaped = EscapeValue(text);
    if (escaped.Find('=') >= 0 || escaped.Find('\n') >= 0 || escaped.Find('\r') >= 0)
        std::abort();
    CString back = escaped;
    back.Replace("&#61;", "=");
    if (text.Find("&#61;") < 0 && UnescapeText(back) != text)
        std::abort();
    return 0;
}
