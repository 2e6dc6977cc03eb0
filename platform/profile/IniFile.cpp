/*
 * Loads ini files into IniDocument objects and writes edited ones back. Both directions resolve
 * the name through ResolveProfilePath; reads take no lock, while UpdateIniFile holds the lock from
 * before its read until after its write, so that no update made under the same lock is lost in
 * between.
 */
#include "platform/profile/IniFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/profile/ConfigFolder.h"
#include "platform/files/FileLock.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

namespace platform {
namespace {

// A profile file larger than this is taken for damaged and not read.
constexpr size_t kMaxProfileSize = 64 * 1024 * 1024;

bool LockProfileFile(const std::string& path, FileLock& lock, unsigned lockTimeoutMs)
{
    if (path.empty())
        return false;
    // The lock file lies beside the profile, so its folder must exist before Acquire. Just the
    // program's own settings folder is created here.
    if (path.rfind(GetConfigFolder() + "/", 0) == 0)
        EnsureConfigFolder();
    return lock.Acquire(path + ".lock", lockTimeoutMs);
}

} // namespace

std::string ResolveProfilePath(const char* fileName)
{
    const std::string native = ToNativePath(fileName);
    // An empty name stays empty instead of turning into the folder path, and LockProfileFile then
    // refuses it.
    if (native.empty() || native.find('/') != std::string::npos)
        return native;
    return GetConfigFolder() + "/" + native;
}

IniDocument ReadIniFile(const char* fileName)
{
    std::string bytes;
    if (ReadWholeFile(ResolveProfilePath(fileName), bytes, kMaxProfileSize) != ReadResult::Ok)
        return IniDocument();
    return IniDocument(bytes);
}

bool UpdateIniFile(const char* fileName, const std::function<bool(IniDocument&)>& edit, unsigned lockTimeoutMs)
{
    const std::string path = ResolveProfilePath(fileName);
    FileLock lock;
    if (!LockProfileFile(path, lock, lockTimeoutMs))
        return false;
    std::string before;
    if (ReadWholeFile(path, before, kMaxProfileSize) == ReadResult::Failed)
        return false;  // never replace a file that could not be read
    IniDocument document(before);
    // Comparing with the rewritten text rather than the raw bytes means that a file with LF line
    // ends is not rewritten when the edit changes nothing.
    const std::string unchanged = document.ToText();
    // An edit that declines counts as success, so callers that must know whether something was
    // found need a flag of their own.
    if (!edit(document))
        return true;
    const std::string after = document.ToText();
    if (after == unchanged)
        return true;
    return WriteFileAtomically(path, after);
}

bool WithIniFileLock(const char* fileName, const std::function<bool()>& work, unsigned lockTimeoutMs)
{
    FileLock lock;
    return LockProfileFile(ResolveProfilePath(fileName), lock, lockTimeoutMs) && work();
}

} // namespace platform
