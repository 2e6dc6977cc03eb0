/*
 * Creates and deletes the desktop entry files that serve as shell links. CreateShellLink derives
 * the file name from the link's name, fills a DesktopEntry and writes its text; DeleteStartupLink
 * derives the same file name again to find the link in the Startup folder.
 */
#include "devices/desktop/ShellLink.h"

#include <filesystem>

#include "devices/desktop/DesktopEntry.h"
#include "foundation/system/Folders.h"
#include "foundation/text/PathParts.h"
#include "platform/files/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/profile/ConfigFolder.h"
#include "platform/files/NativePath.h"

namespace {

bool EndsWithSeparator(const CString& path)
{
    return !path.IsEmpty() && (path[path.GetLength() - 1] == '/' || path[path.GetLength() - 1] == '\\');
}

CString WithoutFinalSeparator(const CString& path)
{
    // A path of one character is kept, so "/" stays the root, while "/opt/app/" becomes
    // "/opt/app".
    return path.GetLength() >= 2 && EndsWithSeparator(path) ? path.Left(path.GetLength() - 1) : path;
}

std::string Utf8(const CString& text) { return platform::AnsiToUtf8(std::string_view(text.GetString(), text.GetLength())); }

} // namespace

CString GetStartupFolder()
{
    const std::string home = platform::GetUserConfigHome();
    // Without a configuration folder the result is empty, which callers take as "no Startup
    // folder".
    if (home.empty())
        return CString();
    return AppendBackslash(platform::FromNativePath(home + "/autostart"));
}

bool FileExistsInFolder(const CString& folder, const CString& fileName)
{
    return FileExists(AppendBackslash(folder) + fileName);
}

CString GetShellLinkFileName(const CString& name)
{
    const CString file = ConfineToFolder(name);
    // An empty name stays empty, so that no file called just ".desktop" comes about.
    return file.IsEmpty() ? CString() : file + ".desktop";
}

bool CreateShellLink(const CString& target, const CString& name, const CString& folder, const CString& workingFolder)
{
    const CString file = GetShellLinkFileName(name);
    if (file.IsEmpty() || folder.IsEmpty())
        return false;
    DesktopEntry entry;
    entry.name = Utf8(name);
    entry.comment = entry.name;
    entry.program = platform::ToNativePath(target);
    CString start = workingFolder;
    // Without a given working folder the program starts in its own. If the folder part equals the
    // whole target, no folder could be split off and start stays empty.
    if (start.IsEmpty() && GetFolderPart(target) != target)
        start = GetFolderPart(target);
    entry.workingFolder = platform::ToNativePath(WithoutFinalSeparator(start));

    std::error_code error;
    // The error is not looked at: if the folder is still missing, the write below fails and its
    // result reports that.
    std::filesystem::create_directories(platform::ToNativePath(folder), error);
    return platform::WriteFileAtomically(platform::ToNativePath(AppendBackslash(folder) + file),
                                         FormatDesktopEntry(entry));
}

int DeleteStartupLink(const CString& name)
{
    const CString folder = GetStartupFolder();
    const CString file = GetShellLinkFileName(name);
    // A link that is not there is no error, and the result is 1 in every case. The folder already
    // ends with a separator, so the file name can be appended directly.
    if (!folder.IsEmpty() && !file.IsEmpty() && FileExistsInFolder(folder, file))
        RemoveFile(folder + file);
    return 1;
}
