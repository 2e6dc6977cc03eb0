#pragma once
// The row cache files of the framework's row sets: the member directory's ("vek_member.cache",
// devices/members/) and the cloud tables' ("<table>v2.cache", data/cloud/SqlTable.h) share this
// layout. Numbers are unsigned 32-bit little-endian, texts their bytes and one zero byte
// (RecordArchive's forms):
//
//   0       8   stamp: day | month << 8 | year << 16, then hour | minute << 8 | second << 16
//   8       4   length L of the field-names record
//   12      L   field-names record: count n, then n names (the first row's field order)
//   12 + L  4   length of the first row record
//   ...         row record: the row's values in the order of the names
//   ...         further length + row record pairs until the end of the file
//
// A row whose record would reach RecordArchive::kSize bytes is left out. Files are replaced
// so that a crash leaves the old or the new file. Any thread, one file per caller at a time;
// callers whose file other terminals write too hold their own lock around the write.
#include "data/rows/SqlResult.h"
#include "foundation/time/CDateTime.h"
#include "platform/CString.h"

// Appends the file's rows to the rows (owned) and sets the stamp. False for a file that
// cannot be opened or is damaged (a short or oversized record, bytes that do not form the
// record they stand for); the rows and the stamp are then what a partial read left, and the
// caller discards them.
bool ReadRowCacheFile(const CString& path, CDateTime& stamp, SqlResult& rows);

// Replaces the file by the stamp and the rows (written with the first row's field names),
// then sets its last-write time to the stamp as local time when the stamp is not empty.
// Rows are not changed. False when the file cannot be written; the old file then stays.
bool WriteRowCacheFile(const CString& path, const CDateTime& stamp, const SqlResult& rows);
