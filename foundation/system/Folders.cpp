/*
 * Builds paths by joining a base folder with a name stripped of the components that would lead
 * elsewhere. Data, picture and temporary paths go through InFolder and ConfineToFolder, the
 * current-folder and program paths through ConfineBelowFolder. Both base folders share one mutex,
 * which is not recursive, so no function here may call a folder getter while holding it.
 */
#include "foundation/system/Folders.h"

#include <mutex>

#include "foundation/text/ParseHelpers.h"
#include "platform/files/CFile.h"
#include "platform/Exceptions.h"
#include "platform/SystemInfo.h"
#include "platform/profile/IniFile.h"

namespace {

std::mutex g_lock;
CString g_currentFolder;
CString g_programFolder;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsDotName(const CString& name) { return name == "." || name == ".."; }

CString InFolder(const char* folder, const CString& name)
{
    return GetCurrentFolder() + folder + "/" + ConfineToFolder(name);
}

} // namespace

CString AppendBackslash(const CString& path)
{
    // The test for empty keeps the index from becoming -1, and an empty folder does not turn into
    // the root "/".
    if (path.IsEmpty() || IsSeparator(path[path.GetLength() - 1]))
        return path;
    return path + "/";
}

CString ConfineToFolder(const CString& name)
{
    int start = 0;
    // start ends up just behind the last separator of either kind: "a/b\c.png" gives "c.png", and
    // "a/" gives the empty text.
    for (int i = 0; i < name.GetLength(); ++i)
        if (IsSeparator(name[i]))
            start = i + 1;
    const CString last = name.Mid(start);
    return IsDotName(last) ? CString() : last;
}

CString ConfineBelowFolder(const CString& name)
{
    CString normal(name);
    normal.Replace('\\', '/');
    CString out;
    // "..\x//y/" is split into "..", "x", "", "y" and ""; the dot name and the empty pieces fall
    // out and "x/y" is left.
    for (const CString& piece : SplitAt(normal, "/")) {
        if (piece.IsEmpty() || IsDotName(piece))
            continue;
        if (!out.IsEmpty())
            out += "/";
        out += piece;
    }
    // The closing separator was lost with the empty last piece and is put back, here as "x/y/"; an
    // empty result stays empty.
    if (!out.IsEmpty() && !normal.IsEmpty() && normal[normal.GetLength() - 1] == '/')
        out += "/";
    return out;
}

CString GetCurrentFolder()
{
    std::lock_guard lock(g_lock);
    // The platform qualifier matters: without it the function would call itself and lock the held
    // mutex again.
    if (g_currentFolder.IsEmpty())
        g_currentFolder = AppendBackslash(platform::GetCurrentFolder());
    return g_currentFolder;
}

void SetCurrentFolderForTesting(const CString& folder)
{
    std::lock_guard lock(g_lock);
    g_currentFolder = AppendBackslash(folder);
}

CString GetCurrentFolderPath(const CString& name) { return GetCurrentFolder() + ConfineBelowFolder(name); }

CString GetProgramFolder()
{
    {
        // This lock has to end with the block, because GetCurrentFolder below takes the same
        // mutex.
        std::lock_guard lock(g_lock);
        if (!g_programFolder.IsEmpty())
            return g_programFolder;
    }
    return GetCurrentFolder();
}

void SetProgramFolder(const CString& folder)
{
    std::lock_guard lock(g_lock);
    g_programFolder = folder;
}

bool SetProgramFolderFromExecutable()
{
    const CString file = platform::GetExecutablePath();
    const int slash = file.ReverseFind('/');
    if (slash < 0)
        return false;
    // The slash is kept: "/opt/app/vek" gives "/opt/app/".
    SetProgramFolder(file.Left(slash + 1));
    return true;
}

// SetProgramFolder stores the folder as given, so the separator is added here when it lacks one.
CString GetProgramPath(const CString& name) { return AppendBackslash(GetProgramFolder()) + ConfineBelowFolder(name); }

CString GetDataPath(const CString& name) { return InFolder("daten", name); }

CString GetPicturePath(const CString& name) { return InFolder("bilder", name); }

CString GetTempFolderPath(const CString& name)
{
    // InFolder would give "tmp/" for the empty name.
    if (name.IsEmpty())
        return GetCurrentFolder() + "tmp";
    return InFolder("tmp", name);
}

bool WithDataFolderLock(const std::function<bool()>& save)
{
    return platform::WithIniFileLock(GetDataPath("data.ini"), save);
}

bool RemoveFile(const CString& path)
{
    // A CException from the removal becomes false; exceptions of other types pass through to the
    // caller.
    try {
        CFile::Remove(path);
        return true;
    } catch (const CException&) {
        return false;
    }
}

bool FileExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) != FALSE;
}
