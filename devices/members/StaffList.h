#pragma once
// The staff's lists in the data folder: plain text files the terminal appends one line to for
// each event a person must look at. Terminals that share the data folder append to the same
// file; each line lands whole (one append, synced). Any thread.
#include "platform/CString.h"

// Appends the line (a line feed is added) to the file of that name in the data folder; false
// when the file cannot be written.
bool AppendToStaffList(const char* fileName, const CString& line);
