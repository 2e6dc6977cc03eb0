/*
 * Gives a string array its text operations: lookup without regard to case, splitting through
 * SplitText into this array, joining and printf-style appending.
 */
#include "foundation/MyStringArray.h"

#include "foundation/Tokenizer.h"

int CMyStringArray::FindNoCase(const char* text) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i).CompareNoCase(text) == 0)
            return i;
    return -1;
}

int CMyStringArray::Split(const char* text, const char* separator) { return SplitText(text, separator, *this); }

CString CMyStringArray::Join(const char* separator, bool keepEmpty) const
{
    CString text;
    bool first = true;
    for (const CString& item : *this) {
        if (!keepEmpty && item.IsEmpty())
            continue;
        // The flag, not the length of the text, decides: with keepEmpty, "" and "a" joined by ";"
        // give ";a".
        if (!first)
            text += separator;
        text += item;
        first = false;
    }
    return text;
}

int CMyStringArray::AddFormat(const char* format, ...)
{
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    return Add(text);
}
