/*
 * Turns parsed drive answers into integers, file bytes and merged row lists. Row counts and ids
 * pass through ReadAnswerNumber and are stored with ReplaceMember, so a repeated read overwrites a
 * member instead of adding a second. Query pages gather in one result, while written ids find
 * their rows by position alone.
 */
#include "data/cloud/DriveAnswers.h"

#include <algorithm>

#include "foundation/bytes/ByteArray.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/time/CDateTime.h"

namespace {

bool IsBase64Character(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
        || c == '-' || c == '_';
}

} // namespace

// 12.75 is held as 1275, and 1275 / 100 gives 12; the division cuts toward zero, so -12.75 gives
// -12.
int ReadAnswerNumber(const XJsonValue& value)
{
    // The model keeps a number with a fraction in hundredths.
    return value.GetType() == JsonType::Decimal ? value.GetNumber() / 100 : value.GetInt();
}

bool IsBase64Text(const CString& text)
{
    const std::string& s = text.str();
    size_t end = s.size();
    // Strips two "=" at most: "QQ==" leaves "QQ", while "Q===" leaves "Q=" and fails below. Empty
    // text passes.
    for (int padding = 0; padding < 2 && end > 0 && s[end - 1] == '='; ++padding)
        --end;
    for (size_t i = 0; i < end; ++i)
        if (!IsBase64Character((unsigned char)s[i]))
            return false;
    return true;
}

bool ReadFileAnswer(const XJsonValue& answer, ByteArray& bytes, CDateTime& stamp)
{
    // Cleared before the first check, so an answer without "data64" leaves nothing of an earlier
    // file.
    stamp.Clear();
    bytes.RemoveAll();
    if (!answer.Has("data64"))
        return false;
    const CString data = answer.Get("data64").GetText();
    if (!IsBase64Text(data) || !bytes.FromBase64Url(data))
        return false;
    if (answer.Has("stamp"))
        stamp.SetFromFixedText(answer.Get("stamp").GetText());
    return true;
}

void ReplaceMember(XJsonValue& object, const char* name, const XJsonValue& value)
{
    if (!object.Has(name)) {
        object.Set(name, value);
        return;
    }
    XJsonValue& member = object.Get(name);
    member = value;
    // Set after the assignment, so the member answers to this name whatever value was called.
    member.SetName(name);
}

int AppendQueryPage(XJsonValue& result, const XJsonValue& page)
{
    ReplaceMember(result, "rows", XJsonValue(ReadAnswerNumber(page.Get("rows"))));
    ReplaceMember(result, "now", XJsonValue(page.Get("now").GetText().GetString()));
    const XJsonValue& items = page.Get("items");
    // Created for the first page; later pages append to the same list.
    if (!result.Has("items"))
        result.Set("items", XJsonValue());
    XJsonValue& collected = result.Get("items");
    int appended = 0;
    for (int i = 0; i < items.GetCount(); ++i)
        if (collected.Append(items.At(i)).GetType() != JsonType::Missing)
            ++appended;
    return appended;
}

void CopyWrittenIds(XJsonValue& rows, const XJsonValue& answer)
{
    // With three rows and two answers, rows 0 and 1 are visited and row 2 stays.
    const int count = std::min(rows.GetCount(), answer.GetCount());
    for (int i = 0; i < count; ++i) {
        const XJsonValue& written = answer.At(i);
        if (!written.Has("id"))
            continue;
        XJsonValue& row = rows.At(i);
        ReplaceMember(row, "id", XJsonValue(ReadAnswerNumber(written.Get("id"))));
        ReplaceMember(row, "stamp", XJsonValue(written.Get("stamp").GetText().GetString()));
    }
}
