#pragma once
// The program's folder for per-user settings: $XDG_CONFIG_HOME/vek, or ~/.config/vek when
// XDG_CONFIG_HOME is unset or empty (read at every call, so tests may change it).
#include <string>

namespace platform {

// The user's settings folder of every program, $XDG_CONFIG_HOME or ~/.config: a UTF-8
// system path without a trailing "/".
std::string GetUserConfigHome();
// A UTF-8 system path without a trailing "/".
std::string GetConfigFolder();
// Creates the folder and its parents when missing; false when that fails.
bool EnsureConfigFolder();

} // namespace platform
