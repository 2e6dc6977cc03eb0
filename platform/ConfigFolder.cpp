/*
 * Finds the user's configuration folder from the environment, with the password database and then
 * /tmp as fallbacks, and creates it on request.
 */
#include "platform/ConfigFolder.h"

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
    // Reached when HOME is unset or empty.
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "/tmp";
}

} // namespace

std::string GetConfigFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string base = config && *config ? std::string(config) : HomeFolder() + "/.config";
    return base + "/vek";
}

bool EnsureConfigFolder()
{
    // With an error_code, failure becomes false instead of an exception; an existing folder counts
    // as success.
    std::error_code error;
    std::filesystem::create_directories(GetConfigFolder(), error);
    return !error;
}

} // namespace platform
