#pragma once
// The file-name and folder parts of a path. The separator is the later of the last "\" and
// the last "/"; a path with neither is cut at its last ":" (C:file.txt).
#include "platform/CString.h"

// The part after the separator; the whole path when there is none or it is the last character.
CString GetFileNamePart(const CString& path);
// The part up to and including the separator; the whole path when there is none or it is
// the last character.
CString GetFolderPart(const CString& path);
