/*
 * Turns a status object into typed fields, numbers through ReadAnswerNumber and the time through
 * CDateTime's own parser.
 */
#include "data/cloud/tables/TableStatus.h"

#include "data/cloud/DriveAnswers.h"
#include "foundation/json/XJsonValue.h"

void TableStatus::Parse(const XJsonValue& status)
{
    rows = ReadAnswerNumber(status.Get("rows"));
    size = ReadAnswerNumber(status.Get("size"));
    next = ReadAnswerNumber(status.Get("next"));
    time.Parse(status.Get("time").GetText());
    valid = true;
}
