#pragma once
// What a load from the record store found. A record that could not be read (a lock that was
// not had in time, a file error, damaged blocks) is not the same as a record that does not
// exist: a caller must never treat it as a new, empty record.
enum class LoadResult {
    found,     // loaded into the record
    notFound,  // the store holds no such record
    failed,    // the record may exist but could not be read; the reason is in the store's log
               // or was shown as a file error
};
