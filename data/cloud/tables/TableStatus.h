#pragma once
// What the cloud drive reports of one table when the tables are announced (and, in the same
// shape, what a local record store holds of one record type): the row count, the time of the
// newest change, the size in bytes and the next row id.
#include "foundation/time/CDateTime.h"

class XJsonValue;

struct TableStatus {
    bool valid = false;  // filled from a status
    int rows = 0;
    CDateTime time;
    int size = 0;  // bytes
    int next = 0;  // the next row id

    void Clear() { *this = TableStatus(); }
    // Fills the fields from a status object with "rows", "size", "time" and "next" (numbers as
    // JSON numbers or numeric texts, a missing one 0; "time" as date-time text) and sets valid.
    void Parse(const XJsonValue& status);
};
