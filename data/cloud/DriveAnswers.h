#pragma once
// Readers of the cloud drive's answers to the file and item operations (DriveClientItems.cpp).
// Answers come from outside: every reader takes whatever shape comes and touches only what it
// names. Numbers are JSON numbers or numeric texts; a missing one reads 0.
#include "platform/CString.h"

class ByteArray;
class CDateTime;
class XJsonValue;

// A number of an answer: a JSON number (one with a fraction cut to its whole part), the leading
// integer of a text, 0 for anything else.
int ReadAnswerNumber(const XJsonValue& value);

// True when text is Base64 in the standard or the URL-safe alphabet (letters, digits, "+", "/",
// "-", "_"), with at most two "=" at its end and nothing else.
bool IsBase64Text(const CString& text);

// The file of a download answer: the bytes of "data64" and the time of "stamp" (left empty
// without one or when it does not read as a date-time). False without "data64", when it is not
// Base64 and when memory runs out.
bool ReadFileAnswer(const XJsonValue& answer, ByteArray& bytes, CDateTime& stamp);

// Takes one page of a query answer into the result: its "rows" and "now" replace the result's,
// copies of its "items" are appended to the result's "items". Returns how many were appended.
int AppendQueryPage(XJsonValue& result, const XJsonValue& page);

// Copies the answered "id" (as an integer) and "stamp" (as text) of each written row into the
// row at the same position, as far as both lists go; an answer element without "id" leaves its
// row as it is.
void CopyWrittenIds(XJsonValue& rows, const XJsonValue& answer);

// Sets the member name of object to value, replacing the member of that name where there is one.
void ReplaceMember(XJsonValue& object, const char* name, const XJsonValue& value);
