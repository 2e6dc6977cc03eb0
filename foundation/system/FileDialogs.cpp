/*
 * Runs the platform's open and save dialogs and puts the process's folder back afterwards. The
 * choice first lands in a local text, and TakeChoice writes to the caller's path and name once it
 * is known not to be empty.
 */
#include "foundation/system/FileDialogs.h"

#include <unistd.h>
#include <vector>

#include "foundation/text/PathParts.h"
#include "platform/UiServices.h"

namespace {

// Restores the current folder when it goes out of scope.
class CurrentFolderKeeper {
public:
    CurrentFolderKeeper() : m_buffer(4096)
    {
        m_saved = getcwd(m_buffer.data(), m_buffer.size()) != nullptr;
    }
    ~CurrentFolderKeeper()
    {
        // When getcwd failed, the buffer holds no folder to return to, so chdir is not tried.
        if (m_saved && chdir(m_buffer.data()) != 0) {
            // Nothing better to do: the folder itself is gone.
        }
    }
    // A copy would change the folder a second time at its own end of life.
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

private:
    std::vector<char> m_buffer;
    bool m_saved = false;
};

bool TakeChoice(const CString& chosen, CString& path, CString& name)
{
    if (chosen.IsEmpty())
        return false;
    path = chosen;
    name = GetFileNamePart(chosen);
    return true;
}

} // namespace

bool ShowOpenFileDialog(const CString& filter, CString& path, CString& name)
{
    CString chosen;
    {
        // The inner block ends the keeper's life right after the dialog, so the folder is back
        // before the choice is taken over.
        CurrentFolderKeeper keeper;
        chosen = platform::RunOpenFileDialog(filter, path);
    }
    return TakeChoice(chosen, path, name);
}

bool ShowSaveFileDialog(const CString& filter, CString& path, CString& name)
{
    CString chosen;
    {
        CurrentFolderKeeper keeper;
        chosen = platform::RunSaveFileDialog(filter, path, "pdf");
    }
    return TakeChoice(chosen, path, name);
}
