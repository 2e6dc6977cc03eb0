/*
 * Works out the settings folder from the environment, falling back to the account's home folder
 * and then to /tmp, and creates it on request.
 */
#include "platform/profile/ConfigFolder.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "/tmp";
}

} // namespace

std::string GetUserConfigHome()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return config && *config ? std::string(config) : HomeFolder() + "/.config";
}

std::string GetConfigFolder() { return GetUserConfigHome() + "/vek"; }

bool EnsureConfigFolder()
{
    std::error_code error;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(GetConfigFolder(), error);
    return !error;
}

} // namespace platform
