#pragma once
// A file-backed stand-in for the Windows registry: keys and their string and DWORD values in
// one ini file, $XDG_CONFIG_HOME/vek/registry.ini (~/.config/vek/registry.ini when unset),
// shared and written as every ini file is (IniFile.h).
//
// A key path is the root, then the key names, separated by "/" (or "\"); empty pieces are
// skipped. Roots: "HKEY_CURRENT_USER" (or "HKCU") and "HKEY_LOCAL_MACHINE" (or "HKLM"),
// ignoring case; key and value names ignore case too. Below each root the key "Software"
// always exists; a key exists once created, together with the keys above it.
// In the file a key is a section named by its path, a value a line "name=sz:text" or
// "name=dword:number"; "\", CR, LF, tab, "=", "]" and blanks at either end are escaped.
// Any thread may call these functions.
#include <optional>
#include <string>
#include <string_view>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace platform {

struct RegistryValue {
    enum class Type { String, Dword };
    Type type { Type::String };
    CString text;  // the string, or the DWORD in decimal
    DWORD number { 0 };  // the DWORD, or 0 for a string
};

class Registry {
public:
    // The file's system path.
    static std::string FilePath();

    static bool KeyExists(const char* keyPath);
    // Creates the key and those above it; true when it exists afterwards.
    static bool CreateKey(const char* keyPath);
    // Removes the key with its values and subkeys; false when it did not exist.
    static bool DeleteKey(const char* keyPath);

    static std::optional<RegistryValue> ReadValue(const char* keyPath, const char* valueName);
    // Writing creates the key when missing.
    static bool WriteString(const char* keyPath, const char* valueName, const char* text);
    static bool WriteDword(const char* keyPath, const char* valueName, DWORD number);
    static bool DeleteValue(const char* keyPath, const char* valueName);

    // A value as the file stores it ("sz:" and the escaped text, or "dword:" and the number);
    // nullopt for anything else. And the stored form of a string value.
    static std::optional<RegistryValue> DecodeValue(std::string_view stored);
    static std::string EncodeString(std::string_view text);

    // The canonical form of a key path ("HKEY_CURRENT_USER/Software/..."); empty when the
    // root is not one of the two.
    static std::string CanonicalKeyPath(const char* keyPath);
};

} // namespace platform
