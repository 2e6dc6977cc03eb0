/*
 * Implements the profile-string calls by loading the whole document for each read and passing a
 * small edit to UpdateIniFile for each write. Reads pick a value or a list of names, then CopyText
 * or CopyList fits it into the caller's buffer.
 */
#include "platform/profile/ProfileApi.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/profile/IniFile.h"

namespace {

std::string DefaultText(LPCSTR defaultValue)
{
    std::string text = defaultValue ? defaultValue : "";
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

std::string ValueOrDefault(const platform::IniDocument& document, LPCSTR section, LPCSTR key, LPCSTR defaultValue)
{
    // A key that is present with an empty value gives "", not the default.
    const auto value = document.Get(section, key);
    return value ? platform::UnquoteProfileValue(*value) : DefaultText(defaultValue);
}

DWORD CopyText(const std::string& text, LPSTR buffer, DWORD size)
{
    // size must be at least 1, since size - 1 would wrap at 0; the caller checks this. "hello"
    // with size 4 is stored as "hel" and returns 3.
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return DWORD(n);
}

DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size)
{
    std::string list;
    for (const std::string& item : items) {
        list += item;
        // The NUL after each item is part of the list and counts in the result: "a" and "bc" make
        // 5 bytes and need a buffer of 6.
        list += '\0';
    }
    // A single byte cannot hold the two closing NULs of a cut list.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return DWORD(list.size());
    }
    // With the 5-byte list above and size 5, three bytes are copied ("a", NUL, "b"), two NULs
    // follow and the result is 3.
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

} // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    const platform::IniDocument document = fileName ? platform::ReadIniFile(fileName) : platform::IniDocument();
    // section is tested before key, so a null section lists the sections whatever key holds.
    if (!section)
        return CopyList(document.SectionNames(), buffer, size);
    if (!key)
        return CopyList(document.KeyNames(section), buffer, size);
    return CopyText(ValueOrDefault(document, section, key, defaultValue), buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName)
{
    if (!section || !key || !fileName)
        return UINT(defaultValue);
    // The empty default makes a missing key and an empty value look alike, and both then give
    // defaultValue.
    const std::string text = ValueOrDefault(platform::ReadIniFile(fileName), section, key, "");
    if (text.empty())
        return UINT(defaultValue);
    // A negative number wraps into the unsigned result, and a cast to int restores it.
    return UINT(std::strtol(text.c_str(), nullptr, 10));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    if (!section || !fileName)
        return FALSE;
    return platform::UpdateIniFile(fileName, [&](platform::IniDocument& document) {
        // The removers return false when nothing matched. UpdateIniFile then skips the write and
        // still returns true, which is how deleting something absent succeeds.
        if (!key)
            return document.RemoveSection(section);
        if (!value)
            return document.RemoveKey(section, key);
        document.Set(section, key, value);
        return true;
    });
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    const platform::IniDocument document = fileName ? platform::ReadIniFile(fileName) : platform::IniDocument();
    return CopyList(section ? document.SectionEntries(section) : std::vector<std::string>(), buffer, size);
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName)
{
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, fileName);
}

namespace platform {

CString ReadProfileString(const char* section, const char* key, const char* defaultValue, const char* fileName)
{
    // A null section or key gives the default here, as a single CString has no use for a name
    // list.
    if (!section || !key || !fileName)
        return CString(DefaultText(defaultValue));
    return CString(ValueOrDefault(ReadIniFile(fileName), section, key, defaultValue));
}

} // namespace platform
