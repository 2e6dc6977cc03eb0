#pragma once
// MFC's application profile (CWinApp's GetProfileInt and friends), process-wide so that every
// layer reaches it (platform::GetAppProfile). After SetRegistryKey(company) the values live in
// the registry store (Registry.h) below "HKEY_CURRENT_USER/Software/<company>/<application>/
// <section>"; before it, in the ini file "<application>.ini" in the settings folder, as MFC
// keeps them without a registry key. The application name defaults to the program's file name.
// Any thread may call these; SetRegistryKey and SetAppName belong to start-up.
#include <mutex>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace platform {

class AppProfile {
public:
    void SetAppName(const char* name);
    CString GetAppName() const;
    void SetRegistryKey(const char* company);
    // Empty until SetRegistryKey.
    CString GetRegistryKey() const;
    // The key of a profile section, e.g. "HKEY_CURRENT_USER/Software/KovelSoftware/vek/Settings";
    // empty without a registry key.
    CString GetSectionKey(const char* section) const;

    // The stored number; the default when the entry is missing or holds no number.
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue) const;
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    // The stored text; the default when the entry is missing or holds no text.
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr) const;
    // entry nullptr removes the section, value nullptr the entry.
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);

private:
    CString IniFileName() const;

    mutable std::mutex m_lock;
    CString m_appName;
    CString m_registryKey;
};

AppProfile& GetAppProfile();

} // namespace platform
