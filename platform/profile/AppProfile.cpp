/*
 * Sends each profile read or write to one of two stores. GetSectionKey makes the choice: a path
 * selects the registry store, an empty string the ini file named by IniFileName. m_lock guards
 * just the two names and is released before a store is touched, so slow file work does not hold up
 * other callers.
 */
#include "platform/profile/AppProfile.h"

#include <cerrno>

#include "platform/profile/ProfileApi.h"
#include "platform/profile/Registry.h"

namespace platform {

void AppProfile::SetAppName(const char* name)
{
    std::lock_guard lock(m_lock);
    m_appName = name;
}

CString AppProfile::GetAppName() const
{
    std::lock_guard lock(m_lock);
    return m_appName.IsEmpty() ? CString(program_invocation_short_name) : m_appName;
}

void AppProfile::SetRegistryKey(const char* company)
{
    std::lock_guard lock(m_lock);
    m_registryKey = company;
}

CString AppProfile::GetRegistryKey() const
{
    std::lock_guard lock(m_lock);
    return m_registryKey;
}

CString AppProfile::GetSectionKey(const char* section) const
{
    // GetRegistryKey and GetAppName each take m_lock themselves. Holding it here as well would
    // deadlock, because std::mutex is not recursive.
    const CString company = GetRegistryKey();
    if (company.IsEmpty() || !section)
        return CString();
    return "HKEY_CURRENT_USER/Software/" + company + "/" + GetAppName() + "/" + section;
}

CString AppProfile::IniFileName() const { return GetAppName() + ".ini"; }

UINT AppProfile::GetProfileInt(const char* section, const char* entry, int defaultValue) const
{
    const CString key = GetSectionKey(section);
    if (key.IsEmpty())
        return GetPrivateProfileInt(section, entry, defaultValue, IniFileName());
    const auto value = Registry::ReadValue(key, entry);
    // Types are not converted: an entry stored as text "5" gives the default here.
    return value && value->type == RegistryValue::Type::Dword ? value->number : UINT(defaultValue);
}

BOOL AppProfile::WriteProfileInt(const char* section, const char* entry, int value)
{
    const CString key = GetSectionKey(section);
    if (key.IsEmpty())
        return WritePrivateProfileString(section, entry, FormatString("%d", value), IniFileName());
    // A negative value is stored as its unsigned bit pattern, -1 as 4294967295, and becomes -1
    // again when the reader casts to int.
    return Registry::WriteDword(key, entry, DWORD(value));
}

CString AppProfile::GetProfileString(const char* section, const char* entry, const char* defaultValue) const
{
    const CString key = GetSectionKey(section);
    if (key.IsEmpty())
        return ReadProfileString(section, entry, defaultValue, IniFileName());
    const auto value = Registry::ReadValue(key, entry);
    return value && value->type == RegistryValue::Type::String ? value->text : CString(defaultValue);
}

BOOL AppProfile::WriteProfileString(const char* section, const char* entry, const char* value)
{
    const CString key = GetSectionKey(section);
    if (key.IsEmpty())
        return WritePrivateProfileString(section, entry, value, IniFileName());
    // DeleteKey also returns false when the key was not there. The KeyExists test turns that case
    // into success, while a failed write that leaves the key in place still gives FALSE.
    if (!entry)
        return Registry::DeleteKey(key) || !Registry::KeyExists(key);
    if (!value)
        return Registry::DeleteValue(key, entry) || !Registry::ReadValue(key, entry);
    return Registry::WriteString(key, entry, value);
}

AppProfile& GetAppProfile()
{
    static AppProfile profile;
    return profile;
}

} // namespace platform
