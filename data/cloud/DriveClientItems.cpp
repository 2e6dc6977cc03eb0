// The drive client's operations on the drive's content: files, table schemas and rows.
#include "data/cloud/DriveClient.h"

#include "data/cloud/DriveAnswers.h"
#include "data/update/HttpTextHelpers.h"
#include "foundation/bytes/ByteArray.h"
#include "foundation/containers/MutexArray.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/time/CDateTime.h"
#include "platform/files/CFile.h"

namespace {

// Both helpers of the list stop waiting for its lock after this time. A timeout then costs a
// repeated request, because the name counts as not known or is not remembered.
constexpr DWORD kKnownMissingWaitMs = 500;

// The relative names of the downloads answered 404; it only grows, for the life of the process.
MutexArrayT<CString>& KnownMissing()
{
    static MutexArrayT<CString> names;
    return names;
}

// The file name as one piece of the path: a "/" in it, or a name of dots only, would name another
// folder of the drive.
CString PathPieceOf(const CString& name)
{
    CString piece = UrlEncode(name);
    piece.Replace("/", "%2f");
    // SpanIncluding gives the leading run of dots, so equality means the name is nothing but dots:
    // ".." becomes "%2e%2e", while "a.txt" is left alone by this step.
    if (piece.SpanIncluding(".") == piece)
        piece.Replace(".", "%2e");
    return piece;
}

// The parts must be encoded already. {"q=a", "limit=0,50"} gives "?q=a&limit=0,50"; no parts give
// an empty text, so the address stays as it is.
CString JoinQueryParts(const CStringArray& parts)
{
    CString query;
    for (int i = 0; i < parts.GetSize(); ++i)
        query += (i == 0 ? "?" : "&") + parts[i];
    return query;
}

} // namespace

// An empty result means that the drive's address is not known. The callers test for it before they
// send anything, since the path alone is no address.
CString DriveClient::DriveUrlOf(const CString& path) const
{
    const CString driveUrl = GetDriveUrl();
    return driveUrl.IsEmpty() ? CString() : driveUrl + path;
}

bool DriveClient::ListFiles(const CString& folder, CStringArray& names)
{
    // Emptied before the checks, so that a failed call leaves no names of an earlier listing
    // behind.
    names.RemoveAll();
    const CString url = DriveUrlOf("files/" + folder);
    if (IsOffline() || url.IsEmpty())
        return false;
    XJsonValue answer;
    if (Request(url, "GET", answer, true, true) != kStatusOk)
        return false;
    for (int i = 0; i < answer.GetCount(); ++i)
        names.Add(answer.At(i).Get("name").GetText());
    return true;
}

bool DriveClient::DownloadFile(const CString& folder, const CString& name, const CString& localPath)
{
    if (IsOffline())
        return false;
    // The list of missing files and the address use this same encoded form, so a lookup matches
    // what an earlier 404 stored. The folder goes in as given; only the name is encoded.
    const CString relativeName = folder + "/" + PathPieceOf(name);
    if (IsKnownMissing(relativeName)) {
        Log("-- 404 " + relativeName + "\n");
        return false;
    }
    const CString url = DriveUrlOf("files/" + relativeName);
    if (url.IsEmpty())
        return false;
    XJsonValue answer;
    const int status = Request(url, "GET", answer, false, false);
    // Only a 404 is remembered. After any other failure the next call asks the drive again.
    if (status == 404)
        AddUniqueName(relativeName);
    if (status != kStatusOk)
        return false;
    ByteArray bytes;
    CDateTime stamp;
    if (!ReadFileAnswer(answer, bytes, stamp) || !bytes.SaveToFile(localPath))
        return false;
    if (!stamp.IsEmpty())
        SetFileTimeFromStamp(localPath, stamp);
    return true;
}

// schemas goes out as the request's body and is also where Request puts the answer, so the
// caller's value does not survive the call unchanged.
bool DriveClient::PostTables(XJsonValue& schemas)
{
    const CString url = DriveUrlOf("tables");
    if (IsOffline() || url.IsEmpty())
        return false;
    return Request(url, "POST", schemas, true, true) == kStatusOk;
}

bool DriveClient::GetItem(const CString& table, DWORD id, XJsonValue& row)
{
    row = XJsonValue();  // a GET carries no body
    const CString url = DriveUrlOf(FormatString("items/%s/%lu", table.GetString(), (unsigned long)id));
    if (url.IsEmpty())
        return false;
    // A successful status is not enough: the row must carry the id asked for, so an answer without
    // a row or with another one counts as a failure.
    return Request(url, "GET", row, true, true) == kStatusOk && DWORD(ReadAnswerNumber(row.Get("id"))) == id;
}

// result is input and output: its "q" member, if present, is the condition, and afterwards it
// holds the collected rows. On a failure in a later page it keeps the pages appended so far, so
// only a true result means that the rows are complete.
bool DriveClient::QueryItems(const CString& table, XJsonValue& result, int pageSize, const CString& fields)
{
    // Taken out before result is reset below, which would lose the condition.
    CString condition;
    if (result.Has("q"))
        condition = "q=" + UrlEncode(result.Get("q").ToUtf8Text());
    result = XJsonValue();
    result.SetString("now", CDateTime().FormatSql());
    result.SetInt("rows", 0);
    result.Set("items", XJsonValue());

    const CString base = DriveUrlOf("items/" + table);
    if (base.IsEmpty())
        return false;
    // The pages belong together: no other request of this client comes between them.
    const auto hold = Lock();
    for (;;) {
        // The rows collected so far are the offset of the next page. With a page size of 100 and
        // 250 rows found, the requests carry "limit=0,100", "limit=100,100" and "limit=200,100";
        // the third brings the count to 250 and ends the loop.
        const int collected = result.Get("items").GetCount();
        CStringArray parts;
        if (!condition.IsEmpty())
            parts.Add(condition);
        if (pageSize > 0)
            parts.Add(FormatString("limit=%d,%d", collected, pageSize));
        if (!fields.IsEmpty())
            parts.Add("fields=" + UrlEncode(fields));
        XJsonValue page;
        if (Request(base + JoinQueryParts(parts), "GET", page, true, true) != kStatusOk)
            return false;
        // Read anew from each page, so the end is judged by the latest number the drive gave, not
        // by the first.
        const int found = ReadAnswerNumber(page.Get("found"));
        const int appended = AppendQueryPage(result, page);
        if (result.Get("items").GetCount() >= found)
            return true;
        // The next request would ask for the same rows again: without a page size it is the same
        // request, and a page that brought nothing brings nothing the next time either.
        if (appended == 0 || pageSize <= 0)
            return false;
    }
}

// The common path of PutItems and PostItems, which differ only in the method. On success rows
// keeps its own content and receives the written ids from the answer; on failure it is not
// touched.
bool DriveClient::WriteItems(const CString& table, const char* method, XJsonValue& rows, int* answered)
{
    // Set before the first return, so the caller reads 0 after every failure.
    if (answered)
        *answered = 0;
    const CString url = DriveUrlOf("items/" + table);
    if (IsOffline() || url.IsEmpty())
        return false;
    // Request overwrites the value it sends with the answer. The copy keeps rows intact, which
    // CopyWrittenIds needs for bringing the two together.
    XJsonValue answer(rows);
    if (Request(url, method, answer, true, true) != kStatusOk)
        return false;
    CopyWrittenIds(rows, answer);
    if (answered && answer.GetType() == JsonType::Array)
        *answered = answer.GetCount();
    return true;
}

bool DriveClient::PutItems(const CString& table, XJsonValue& rows, int* answered)
{
    return WriteItems(table, "PUT", rows, answered);
}

bool DriveClient::PostItems(const CString& table, XJsonValue& rows, int* answered)
{
    return WriteItems(table, "POST", rows, answered);
}

bool DriveClient::DeleteItems(const CString& table, XJsonValue& ids)
{
    // Must stay ahead of the request: DeleteAllItems sends its DELETE to the same address with an
    // empty value, so a call without ids must never get that far. Nothing to delete counts as
    // success, offline too.
    if (ids.GetCount() == 0)
        return true;
    const CString url = DriveUrlOf("items/" + table);
    if (IsOffline() || url.IsEmpty())
        return false;
    // After the request ids holds the answer, not the ids sent, so the count tested here is that
    // of the answer. A caller that still needs its ids must keep a copy.
    return Request(url, "DELETE", ids, true, true) == kStatusOk && ids.GetCount() > 0;
}

bool DriveClient::DeleteAllItems(const CString& table)
{
    const CString url = DriveUrlOf("items/" + table);
    if (IsOffline() || url.IsEmpty())
        return false;
    XJsonValue none;
    return Request(url, "DELETE", none, true, true) == kStatusOk;
}

bool DriveClient::IsKnownMissing(const CString& relativeName)
{
    MutexArrayT<CString>& names = KnownMissing();
    CSingleLock lock(&names.GetMutex());
    // On a timeout the name counts as not known, and DownloadFile simply asks the drive.
    if (!lock.Lock(kKnownMissingWaitMs))
        return false;
    for (int i = names.GetCount() - 1; i >= 0; --i)
        if (names[i] == relativeName)
            return true;
    return false;
}

// Search and addition happen under one lock, so two threads that get a 404 for the same file leave
// one entry. True means the name is in the list, whether new or not; false means only that the
// lock did not come in time.
bool AddUniqueName(const CString& relativeName)
{
    MutexArrayT<CString>& names = KnownMissing();
    CSingleLock lock(&names.GetMutex());
    if (!lock.Lock(kKnownMissingWaitMs))
        return false;
    for (int i = 0; i < names.GetCount(); ++i)
        if (names[i] == relativeName)
            return true;
    names.Add(relativeName);
    return true;
}

bool SetFileTimeFromStamp(const CString& path, const CDateTime& stamp)
{
    CFileStatus status;
    return CFile::GetStatus(path, status);
}
