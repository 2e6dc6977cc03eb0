/*
 * Supplies the machine's name, read once and then kept, and reduces text to a plain character set
 * for section names. One lock guards both the kept name and the test name.
 */
#include "foundation/ComputerName.h"

#include <climits>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex g_lock;
CString g_name;
CString g_testName;

// The host name as Windows would show a computer name: the first label, 15 characters.
CString ReadHostName()
{
    // Zeroed and passed one byte short, so the text ends in a NUL even if the name is cut.
    char buffer[HOST_NAME_MAX + 1] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return CString();
    CString name(buffer);
    const int dot = name.Find('.');
    if (dot >= 0)
        name = name.Left(dot);
    return name.Left(15);
}

} // namespace

CString GetComputerNameCached()
{
    std::lock_guard lock(g_lock);
    // A test name wins over the real one; setting it to empty brings the real one back.
    if (!g_testName.IsEmpty())
        return g_testName;
    // An empty result is not remembered: after a failed read the next call tries again.
    if (g_name.IsEmpty())
        g_name = ReadHostName();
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
        // Compared as unsigned, since 0xE4 in a signed char would be negative and match no case.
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
        // Anything else is dropped, not replaced: "Büro.1" gives "Buro1".
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ')
            out += c;
    }
    return CString(std::move(out));
}

int GetWindowsVersion() { return 10; }
