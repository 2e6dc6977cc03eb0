#include "data/rows/RowCacheFile.h"

#include <memory>

#include "data/archive/BufferedFile.h"
#include "data/archive/RecordArchive.h"
#include "foundation/system/Folders.h"
#include "foundation/containers/UniArray.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/CFile.h"
#include "platform/Exceptions.h"
#include "platform/files/NativePath.h"

namespace {

constexpr DWORD kStampBytes = 8;

bool ReadLength(BufferedFile& file, DWORD& length)
{
    BYTE bytes[4];
    if (!file.Read(bytes, sizeof bytes))
        return false;
    length = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
    return true;
}

bool WriteRecord(BufferedFile& file, const RecordArchive& archive)
{
    const DWORD length = archive.GetUsed();
    const BYTE bytes[4] = {BYTE(length), BYTE(length >> 8), BYTE(length >> 16), BYTE(length >> 24)};
    return file.Write(bytes, sizeof bytes) && archive.WriteTo(file);
}

// The row's values under the names. Written name by name, so that a row whose fields differ
// from the first row's still lands under the right names; a name the row lacks gives the
// empty text.
void StoreRow(RecordArchive& archive, const Uni::ArrayT<CString>& names, const CSqlItem& row)
{
    for (int i = 0; i < names.GetCount(); ++i) {
        CString value = row.GetString(names[i]);
        archive.SerializeString(value);
    }
}

bool ReadRecords(BufferedFile& file, RecordArchive& archive, CDateTime& stamp, SqlResult& rows)
{
    if (!archive.ReadFrom(file, kStampBytes))
        return false;
    archive.SerializeDateTime(stamp);
    Uni::ArrayT<CString> names;
    bool haveNames = false;
    DWORD length = 0;
    while (ReadLength(file, length)) {
        // The writer leaves out records of kSize bytes or more: such a length is damage.
        if (length >= RecordArchive::kSize || !archive.ReadFrom(file, length))
            return false;
        if (!haveNames) {
            archive.SerializeStringArray(names);
            haveNames = true;
        } else {
            auto row = std::make_unique<CSqlItem>();
            row->Serialize(names, archive);
            if (!archive.Failed())
                rows.Add(std::move(row));
        }
        // A text must end inside its record; the archive would read on into zero bytes.
        if (archive.Failed() || archive.GetUsed() > length)
            return false;
    }
    return true;
}

bool WriteRecords(BufferedFile& file, RecordArchive& archive, const CDateTime& stamp, const SqlResult& rows)
{
    archive.Prepare(true);
    CDateTime stored(stamp);
    archive.SerializeDateTime(stored);
    if (!archive.WriteTo(file))
        return false;

    Uni::ArrayT<CString> names;
    rows.GetRow(0).GetFieldNames(names);
    archive.Prepare(true);
    archive.SerializeStringArray(names);
    if (archive.GetUsed() >= RecordArchive::kSize || !WriteRecord(file, archive))
        return false;

    for (int i = 0; i < rows.GetCount(); ++i) {
        archive.Prepare(true);
        StoreRow(archive, names, rows.GetRow(i));
        if (archive.GetUsed() >= RecordArchive::kSize)
            continue;  // does not fit a record: left out, the owner's next full refresh brings it back
        if (!WriteRecord(file, archive))
            return false;
    }
    return file.Flush();
}

void SetLastWriteTime(const CString& path, const CDateTime& stamp)
{
    if (stamp.IsEmpty())
        return;
    try {
        CFileStatus status;
        if (!CFile::GetStatus(path, status))
            return;
        status.m_mtime = CTime(stamp.GetYear(), stamp.GetMonth(), stamp.GetDay(), stamp.GetHour(),
                               stamp.GetMinute(), stamp.GetSecond());
        status.m_atime = CTime();
        CFile::SetStatus(path, status);
    } catch (const CFileException&) {
        // the time is a hint for people looking at the folder; the cache itself is written
    }
}

} // namespace

bool ReadRowCacheFile(const CString& path, CDateTime& stamp, SqlResult& rows)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return false;
    BufferedFile buffered(file);
    auto archive = std::make_unique<RecordArchive>(false);
    const bool read = ReadRecords(buffered, *archive, stamp, rows);
    file.Abort();
    return read;
}

bool WriteRowCacheFile(const CString& path, const CDateTime& stamp, const SqlResult& rows)
{
    if (rows.GetCount() == 0)
        return false;
    const std::string native = platform::ToNativePath(path);
    std::string nativeTemporary;
    const int fd = platform::CreateReplacementFile(native, nativeTemporary);
    if (fd < 0)
        return false;
    const CString temporary = platform::FromNativePath(nativeTemporary);
    CFile file(fd);
    bool written = false;
    {
        BufferedFile buffered(file);
        auto archive = std::make_unique<RecordArchive>(true);
        written = WriteRecords(buffered, *archive, stamp, rows);
    }
    try {
        if (written) {
            file.Flush();
            file.Close();
        }
    } catch (const CFileException&) {
        written = false;
    }
    file.Abort();
    if (written) {
        SetLastWriteTime(temporary, stamp);
        written = platform::ReplaceFileWith(nativeTemporary, native);
    }
    if (!written)
        RemoveFile(temporary);
    return written;
}
