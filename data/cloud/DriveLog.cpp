/*
 * Appends finished entries to the log file, deletes it, and masks entries before they are written.
 * One process-wide mutex covers writing and deleting. AppendDriveLog writes its text as it gets
 * it, so an entry has to go through MaskDriveLogEntry first.
 */
#include "data/cloud/DriveLog.h"

#include <cstdio>
#include <mutex>

#include "data/cloud/SecretMask.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/ComputerName.h"
#include "foundation/system/Folders.h"
#include "foundation/text/TextHelpers.h"

namespace {

constexpr const char* kMask = "****";

std::mutex& LogLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

CString GetDriveLogPath()
{
    return GetCurrentFolderPath(
        MakeSafeFileName(GetProductDescriptor().productCode + "-" + GetComputerNameCached() + "-log.txt"));
}

void AppendDriveLog(const CString& entry)
{
    const CString path = GetDriveLogPath();
    std::lock_guard hold(LogLock());
    // Binary mode keeps the line break a single "\n" on Windows too.
    std::FILE* file = std::fopen(path.GetString(), "ab");
    if (!file)
        return;
    const CString line = entry + "\n";
    std::fwrite(line.GetString(), 1, size_t(line.GetLength()), file);
    std::fclose(file);
}

void DeleteDriveLog()
{
    const CString path = GetDriveLogPath();
    // The same lock as for writing, so no thread of this process has the file open through
    // AppendDriveLog while it is removed.
    std::lock_guard hold(LogLock());
    RemoveFile(path);
}

CString MaskDriveLogEntry(const CString& entry, const CString& password)
{
    CString masked = MaskSecret(entry, password, kMask);
    masked = MaskJsonMember(masked, "token", [](const CString&) { return CString(kMask); });
    return MaskJsonMember(masked, "data64", [](const CString& data) {
        // The number counts the characters as they stand in the JSON text, not the decoded bytes:
        // "QUJD" gives 4.
        return FormatString("...(%d Bytes)...", data.GetLength());
    });
}
