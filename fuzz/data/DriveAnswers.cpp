// Answers of a hostile cloud drive to a download, a query page and a write: reading them must not
// crash or read out of bounds, a file is only taken from Base64 text, a query page appends no more
// rows than it brings, and the rows written keep their number.
#include <cstdint>
#include <cstdlib>

#include "data/cloud/DriveAnswers.h"
#include "foundation/bytes/ByteArray.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/time/CDateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(reinterpret_cast<const char*>(data), int(size));
    XJsonValue answer;
    if (!answer.Parse(text))
        return 0;

    ByteArray bytes;
    CDateTime stamp;
    if (ReadFileAnswer(answer, bytes, stamp)) {
        const CString data64 = answer.Get("data64").GetText();
        if (!IsBase64Text(data64) || bytes.GetCount() > data64.GetLength())
            std::abort();
        if (!stamp.IsEmpty() && !stamp.IsValid())
            std::abort();
    }

    XJsonValue result;
    result.Set("items", XJsonValue());
    const int appended = AppendQueryPage(result, answer);
    if (appended != result.Get("items").GetCount() || appended > answer.Get("items").GetCount())
        std::abort();

    XJsonValue rows;
    XJsonValue row;
    row.SetString("stamp", "now()");
    rows.Append(row);
    rows.Append(row);
    CopyWrittenIds(rows, answer);
    if (rows.GetCount() != 2)
        std::abort();
    return 0;
}
