/*
 * Searches, joins and formats text elements and moves them to and from files of lines. Loading
 * empties the array before it looks at the file, so old elements never survive. Saving builds the
 * whole output in memory and hands it over in a single write.
 */
#include "foundation/containers/MyStringArray.h"

#include "foundation/system/Folders.h"
#include "foundation/text/Tokenizer.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/CStdioFile.h"
#include "platform/files/NativePath.h"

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
    // A flag is used because the text can still be empty after the first element: with keepEmpty,
    // "" and "a" joined by "," give ",a", otherwise "a".
    bool first = true;
    for (const CString& item : *this) {
        if (!keepEmpty && item.IsEmpty())
            continue;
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

bool CMyStringArray::LoadFromFile(const char* path)
{
    RemoveAll();
    if (!FileExists(path))
        return true;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return false;
    try {
        CString line;
        while (file.ReadString(line)) {
            // Removes these characters anywhere in the line, not just at its end.
            line.Remove('\r');
            line.Remove('\n');
            Add(line);
        }
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

bool CMyStringArray::SaveToFile(const char* path) const
{
    std::string bytes;
    // As a text-mode file: every line feed, the one after each element too, as CR LF.
    for (const CString& line : *this) {
        for (const char c : line.str()) {
            // An element holding a line feed becomes two lines in the file, so it loads back as
            // two elements.
            if (c == '\n')
                bytes += '\r';
            bytes += c;
        }
        bytes += "\r\n";
    }
    return platform::WriteFileAtomically(platform::ToNativePath(path), bytes);
}
