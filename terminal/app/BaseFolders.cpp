/*
 * Makes the terminal's folders first and then writes the missing default pictures, folding each
 * step's outcome into one result instead of stopping at the first failure.
 */
#include "terminal/app/BaseFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "foundation/system/Folders.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/NativePath.h"
#include "resources/Pictures.h"

namespace {

bool MakeFolder(const CString& path)
{
    const std::string native = platform::ToNativePath(path);
    // A folder that already exists counts as made, so every start after the first passes here too;
    // mkdir makes only the last level of the path.
    return ::mkdir(native.c_str(), 0755) == 0 || errno == EEXIST;
}

} // namespace

bool PrepareBaseFolders()
{
    bool complete = MakeFolder(GetCurrentFolderPath("daten"));
    // The call stands left of &&, so an earlier failure never skips it.
    complete = MakeFolder(GetCurrentFolderPath("bilder")) && complete;
    complete = MakeFolder(GetCurrentFolderPath("tmp")) && complete;
    for (const resources::Picture& picture : resources::DefaultPictures()) {
        const CString path = GetPicturePath(picture.name);
        if (FileExists(path))
            continue;
        // Written whole or not at all, so that a crash never leaves a cut picture behind.
        const std::string_view bytes(reinterpret_cast<const char*>(picture.bytes), picture.length);
        complete = platform::WriteFileAtomically(platform::ToNativePath(path), bytes) && complete;
    }
    return complete;
}
