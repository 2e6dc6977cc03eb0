/*
 * Keeps one settings object for the process and copies it whole under a mutex, so readers never
 * see a half-written replacement.
 */
#include "data/http/HttpSettings.h"

#include <mutex>

namespace {

std::mutex& SettingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

HttpSettings& Settings()
{
    static HttpSettings settings;
    return settings;
}

} // namespace

HttpSettings GetHttpSettings()
{
    std::lock_guard lock(SettingsMutex());
    return Settings();
}

void SetHttpSettings(const HttpSettings& settings)
{
    std::lock_guard lock(SettingsMutex());
    Settings() = settings;
}
