/*
 * Cuts a path at a position both functions find in the same way, so that folder part and name part
 * together give the path again when it is cut.
 */
#include "foundation/text/PathParts.h"

#include <algorithm>

namespace {

// Position of the separator, or -1.
int SeparatorPosition(const CString& path)
{
    // A missing character counts as -1, so the later separator wins: "a\b/c.txt" is cut at 3.
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return slash >= 0 ? slash : path.ReverseFind(':');
}

bool CutsInside(const CString& path, int separator) { return separator >= 0 && separator < path.GetLength() - 1; }

} // namespace

CString GetFileNamePart(const CString& path)
{
    const int separator = SeparatorPosition(path);
    return CutsInside(path, separator) ? path.Mid(separator + 1) : path;
}

CString GetFolderPart(const CString& path)
{
    const int separator = SeparatorPosition(path);
    return CutsInside(path, separator) ? path.Left(separator + 1) : path;
}
