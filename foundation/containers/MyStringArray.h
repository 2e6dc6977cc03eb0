#pragma once
// The MFC text array with the framework's helpers: search ignoring case, split, join,
// formatted add, files of lines.
#include "platform/Collections.h"
#include "platform/CString.h"

class CMyStringArray : public CStringArray {
public:
    // Index of the first element equal to the text ignoring case, or -1.
    int FindNoCase(const char* text) const;
    // Replaces the content by the pieces of the text (see CTokenizer::Split: empty pieces
    // kept, so the empty text gives one empty element). Returns the count.
    int Split(const char* text, const char* separator);
    // The elements with the separator between them; without keepEmpty empty elements are
    // left out together with their separators.
    CString Join(const char* separator, bool keepEmpty) const;
    // Appends the printf-formatted text; returns its index.
    int AddFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Replaces the content by the lines of a text file (CR and LF removed, empty lines kept).
    // A missing file gives true and no lines; false when the file cannot be opened or a read
    // fails (the lines read so far stay).
    bool LoadFromFile(const char* path);
    // Writes every element as a line ending in CR LF, the bytes as they stand. The file is
    // replaced as a whole, so a crash leaves the old or the new file. False when it cannot be
    // written (the old file then stays).
    bool SaveToFile(const char* path) const;
};
