/*
 * Turns the start with the desktop session on or off by writing or deleting a link in the Startup
 * folder. Both directions take the link's name from GetIconName, so the link can be removed only
 * under the name it was written with.
 */
#include "devices/desktop/Autostart.h"

#include "devices/desktop/ShellLink.h"
#include "foundation/system/Folders.h"
#include "foundation/system/Registry.h"
#include "foundation/translation/Translation.h"
#include "platform/SystemInfo.h"

namespace {

constexpr const char* kProfileKey = "HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Vek";
constexpr UINT kProgramNameId = 128;

} // namespace

CString GetIconName()
{
    CString name = RegReadValue(kProfileKey, "IconName");
    if (name.IsEmpty())
        LoadText(name, kProgramNameId);
    return name;
}

void SetAutostart(bool on)
{
    if (!on) {
        DeleteStartupLink(GetIconName());
        return;
    }
    const CString program = platform::GetExecutablePath();
    const CString folder = GetStartupFolder();
    if (program.IsEmpty() || folder.IsEmpty())
        return;
    CreateShellLink(program, GetIconName(), folder, GetCurrentFolder());
}
