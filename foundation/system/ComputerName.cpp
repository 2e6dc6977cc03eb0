/*
 * Keeps the computer's name behind one lock and reduces texts to section names. A name set for
 * testing goes before the cached one, and the system is asked while both are empty.
 */
#include "foundation/system/ComputerName.h"

#include <mutex>

#include "platform/SystemInfo.h"

namespace {

std::mutex g_lock;
CString g_name;
CString g_testName;

CString ReadComputerName()
{
    char buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof buffer;
    if (!GetComputerNameA(buffer, &size))
        return CString();
    return CString(buffer);
}

} // namespace

CString GetComputerNameCached()
{
    std::lock_guard lock(g_lock);
    if (!g_testName.IsEmpty())
        return g_testName;
    // A failed read leaves the cache empty, which is what makes the next call try again.
    if (g_name.IsEmpty())
        g_name = ReadComputerName();
    return g_name;
}

void SetComputerNameForTesting(const CString& name)
{
    std::lock_guard lock(g_lock);
    g_testName = name;
}

CString MakeSectionName(const CString& text)
{
    std::string out;
    for (char c : text.str()) {
        // The labels are single code-page bytes above 127; a plain char may be negative there and
        // would match none of them.
        switch (static_cast<unsigned char>(c)) {
        case 0xE4: c = 'a'; break; // ä
        case 0xF6: c = 'o'; break; // ö
        case 0xFC: c = 'u'; break; // ü
        case 0xDF: c = 's'; break; // ß
        case 0xC4: c = 'A'; break; // Ä
        case 0xD6: c = 'O'; break; // Ö
        case 0xDC: c = 'U'; break; // Ü
        case 0xE9: case 0xE8: c = 'e'; break; // é è
        default: break;
        }
        // Tested after the replacement, so that mapped letters pass: "Büro.1" becomes "Buro1".
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ')
            out += c;
    }
    return CString(std::move(out));
}

int GetWindowsVersion() { return 10; }
