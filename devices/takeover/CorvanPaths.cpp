/*
 * Turns three settings and one ini entry into the paths of the sibling product's files. Data flows
 * one way: a setting or the settings folder gives the place of "kovel.ini", the ini decides
 * whether there is a main path at all, and the data files are sought below that path. Names below
 * a known folder are looked up on disk, so that a file copied from Windows is found whatever its
 * case. The main path is the one shared state, guarded by a mutex.
 */
#include "devices/takeover/CorvanPaths.h"

#include <filesystem>
#include <mutex>

#include "foundation/system/ComputerName.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/system/Folders.h"
#include "foundation/text/ParseHelpers.h"
#include "platform/profile/ConfigFolder.h"
#include "platform/files/NativePath.h"
#include "platform/profile/ProfileApi.h"

namespace Corvan {
namespace {

constexpr DWORD kMainPathBufferSize = 260;

std::mutex g_mainPathLock;
CString g_mainPath;

CString ReadSetting(const char* key)
{
    CUniStammdaten settings;
    CString value = settings.ReadLocal(key, "");
    value.Trim();
    return value;
}

CString WindowsFolder()
{
    const CString folder = ReadSetting(kWindowsFolderKey);
    return AppendBackslash(folder.IsEmpty() ? platform::FromNativePath(platform::GetConfigFolder()) : folder);
}

// The entry of folder called name, or, when there is none, one whose name differs only in
// case; name itself when neither exists.
CString FindEntryIgnoringCase(const CString& folder, const CString& name)
{
    std::error_code error;
    const std::filesystem::path native = platform::ToNativePath(folder);
    if (std::filesystem::exists(native / platform::ToNativePath(name), error))
        return name;
    // The error-code forms keep a missing or unreadable folder from throwing; the loop then ends
    // and the name comes back as given.
    for (std::filesystem::directory_iterator it(native, error), end; !error && it != end; it.increment(error)) {
        const CString entry = platform::FromNativePath(it->path().filename().string());
        if (entry.CompareNoCase(name) == 0)
            return entry;
    }
    return name;
}

// folder + relative, each component of relative matched as FindEntryIgnoringCase does.
CString ResolveBelow(const CString& folder, const CString& relative)
{
    CString normal(relative);
    normal.Replace('\\', '/');
    CString path = AppendBackslash(folder);
    const std::vector<CString> pieces = SplitAt(normal, "/");
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].IsEmpty())
            continue;
        // Looks in the folder as resolved so far, so a parent in other case does not hide its
        // children: when the disk has "Data0", the file of "data0/x.dat" is searched for in
        // "Data0/".
        path += FindEntryIgnoringCase(path, pieces[i]);
        if (i + 1 < pieces.size())
            path += "/";
    }
    return path;
}

} // namespace

CString GetKovelIniPath() { return ResolveBelow(WindowsFolder(), "kovel.ini"); }

CString GetCorvanMainPath()
{
    std::lock_guard<std::mutex> lock(g_mainPathLock);
    if (!g_mainPath.IsEmpty())
        return g_mainPath;
    char buffer[kMainPathBufferSize] = {};
    GetPrivateProfileStringA("CorvanII", "MainPath", "", buffer, kMainPathBufferSize, GetKovelIniPath());
    // The entry's text serves only as a sign that the sibling is installed; its drive path is not
    // used. An empty result is not remembered, so the ini is read again at the next call.
    if (buffer[0] == '\0')
        return CString();
    const CString folder = ReadSetting(kMainFolderKey);
    g_mainPath = folder.IsEmpty() ? WindowsFolder() : AppendBackslash(folder);
    return g_mainPath;
}

CString GetCorvanDataPath(const CString& fileName)
{
    const CString relative = "data0/" + ConfineToFolder(fileName);
    const CString main = GetCorvanMainPath();
    return main.IsEmpty() ? relative : ResolveBelow(main, relative);
}

CString GetCorvanComputerName()
{
    const CString name = ReadSetting(kComputerNameKey);
    return name.IsEmpty() ? GetComputerNameCached() : name;
}

CString GetCorvanDeviceListPath(const CString& computerName)
{
    return GetCorvanDataPath("geraete_" + computerName + ".dat");
}

void ForgetCorvanMainPathForTesting()
{
    std::lock_guard<std::mutex> lock(g_mainPathLock);
    g_mainPath.Empty();
}

} // namespace Corvan
