/*
 * Holds one process-wide terminal type in an atomic, so threads can read it while start-up stores
 * it, and picks the fallback picture from the type a caller passes in.
 */
#include "devices/desktop/TerminalType.h"

#include <atomic>

#include "foundation/system/Folders.h"

namespace {

std::atomic<int> g_terminalType { kSunbedTerminal };

} // namespace

int GetTerminalType() { return g_terminalType.load(); }

void SetTerminalType(int type) { g_terminalType.store(type); }


CString GetDefaultBackground(int terminalType)
{
    // Unknown types count as not sunbed: 2 gives "orangejuice.jpg".
    return terminalType != kSunbedTerminal ? "orangejuice.jpg" : "vek_sky.jpg";
}

CString GetBackgroundPicturePath(const CString& pictureName, int terminalType)
{
    return GetPicturePath(pictureName.IsEmpty() ? GetDefaultBackground(terminalType) : pictureName);
}
