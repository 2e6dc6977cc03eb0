/*
 * Keeps registry-like keys and typed values in one ini file, with a section per key path and an
 * entry per value. Paths first pass through CanonicalKeyPath, and an empty result rejects the
 * call. Names and texts are then escaped to fit the ini syntax. Writes go through UpdateIniFile,
 * while reads load the file anew on each call, so changes by other processes are seen without a
 * cache to refresh.
 */
#include "platform/profile/Registry.h"

#include <cstdlib>

#include "platform/CodePage.h"
#include "platform/profile/ConfigFolder.h"
#include "platform/profile/IniFile.h"

namespace platform {
namespace {

// The prefix records the type, so the text "5" (sz:5) and the number 5 (dword:5) stay distinct.
constexpr std::string_view kStringPrefix = "sz:";
constexpr std::string_view kDwordPrefix = "dword:";

// Protects the characters that IniDocument would treat as syntax, trim or replace: "=" ends a key,
// "]" ends a section name, and line breaks would turn into blanks. For example " a=b" becomes
// "\sa\eb". Section and value names are looked up in this escaped form, so changing a rule here
// would hide entries already stored.
std::string Escape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const bool atEdge = i == 0 || i + 1 == text.size();
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '=': out += "\\e"; break;
        case ']': out += "\\b"; break;
        // Blanks inside the text survive as they are; just those at either end would be trimmed.
        case ' ': out += atEdge ? "\\s" : " "; break;
        case ';':
        // These two change the meaning of a line only as its first character, as a comment or a
        // section header.
        case '[': out += i == 0 ? std::string("\\") + ch : std::string(1, ch); break;
        default: out += ch; break;
        }
    }
    return out;
}

std::string Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (const char ch = text[++i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'e': out += '='; break;
        case 'b': out += ']'; break;
        case 's': out += ' '; break;
        // Covers the escapes that stand for themselves: backslash, ";" and "[".
        default: out += ch; break;
        }
    }
    return out;
}

bool SameName(std::string_view a, std::string_view b) { return CompareNoCaseAnsi(a, b) == 0; }

// "Software" below a root exists without being created, as on Windows.
bool AlwaysExists(const std::string& canonical)
{
    const size_t slash = canonical.find('/');
    // True for a bare root and for "Software" directly below it. "HKCU/Software/x" leaves
    // "Software/x" after the first slash and does not match.
    return slash == std::string::npos || SameName(canonical.substr(slash + 1), "Software");
}

bool IsKeyOrBelow(std::string_view section, std::string_view canonical)
{
    // Both arguments are escaped section names. The test for "/" after the common part keeps key
    // "A/B" from matching "A/Bc", which DeleteKey would otherwise remove too.
    return section.size() >= canonical.size() && SameName(section.substr(0, canonical.size()), canonical) &&
           (section.size() == canonical.size() || section[canonical.size()] == '/');
}

std::string SectionOf(const std::string& canonical) { return Escape(canonical); }

bool WriteRaw(const char* keyPath, const char* valueName, const std::string& stored)
{
    const std::string canonical = Registry::CanonicalKeyPath(keyPath);
    // The folder is created last, so an invalid path or a null value name leaves the disk
    // untouched.
    if (canonical.empty() || !valueName || !EnsureConfigFolder())
        return false;
    return UpdateIniFile(Registry::FilePath().c_str(), [&](IniDocument& document) {
        // Set adds the section when it is missing, so writing a value needs no CreateKey before
        // it.
        document.Set(SectionOf(canonical), Escape(valueName), stored);
        return true;
    });
}

} // namespace

std::string Registry::FilePath() { return GetConfigFolder() + "/registry.ini"; }

std::string Registry::CanonicalKeyPath(const char* keyPath)
{
    std::string canonical;
    std::string_view rest = keyPath ? keyPath : "";
    bool root = true;
    while (!rest.empty()) {
        // Either slash separates pieces, and empty pieces are dropped: "HKCU\A//B\" becomes
        // "HKEY_CURRENT_USER/A/B". Below the root the spelling is kept, because section lookups
        // ignore case.
        const size_t end = rest.find_first_of("/\\");
        const std::string_view piece = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (piece.empty())
            continue;
        // The first piece must be one of the two known roots, in long or short form; anything else
        // makes the whole path invalid.
        if (root) {
            if (SameName(piece, "HKEY_CURRENT_USER") || SameName(piece, "HKCU"))
                canonical = "HKEY_CURRENT_USER";
            else if (SameName(piece, "HKEY_LOCAL_MACHINE") || SameName(piece, "HKLM"))
                canonical = "HKEY_LOCAL_MACHINE";
            else
                return std::string();
            root = false;
        } else {
            canonical += '/';
            canonical += piece;
        }
    }
    return canonical;
}

bool Registry::KeyExists(const char* keyPath)
{
    const std::string canonical = CanonicalKeyPath(keyPath);
    if (canonical.empty())
        return false;
    if (AlwaysExists(canonical))
        return true;
    const std::string section = SectionOf(canonical);
    // Writing to "A/B" creates no section for "A", so a parent is recognised by the sections below
    // it.
    for (const std::string& name : ReadIniFile(FilePath().c_str()).SectionNames())
        if (IsKeyOrBelow(name, section))
            return true;
    return false;
}

bool Registry::CreateKey(const char* keyPath)
{
    const std::string canonical = CanonicalKeyPath(keyPath);
    if (canonical.empty())
        return false;
    // This check runs without the lock. If another process adds the key in the meantime,
    // AddSection finds it under the lock and returns false, which UpdateIniFile still reports as
    // success.
    if (KeyExists(keyPath))
        return true;
    if (!EnsureConfigFolder())
        return false;
    return UpdateIniFile(FilePath().c_str(), [&](IniDocument& document) {
        return document.AddSection(SectionOf(canonical));
    });
}

bool Registry::DeleteKey(const char* keyPath)
{
    const std::string canonical = CanonicalKeyPath(keyPath);
    if (canonical.empty())
        return false;
    bool found = false;
    const bool written = UpdateIniFile(FilePath().c_str(), [&](IniDocument& document) {
        const std::string section = SectionOf(canonical);
        // SectionNames returns copies, so removing sections inside the loop does not disturb it.
        for (const std::string& name : document.SectionNames())
            if (IsKeyOrBelow(name, section))
                found = document.RemoveSection(name) || found;
        return found;
    });
    // written is also true when the edit found nothing, so both flags are needed. False therefore
    // means either a failed update or a key without any stored section.
    return written && found;
}

std::optional<RegistryValue> Registry::ReadValue(const char* keyPath, const char* valueName)
{
    const std::string canonical = CanonicalKeyPath(keyPath);
    if (canonical.empty() || !valueName)
        return std::nullopt;
    const auto stored = ReadIniFile(FilePath().c_str()).Get(SectionOf(canonical), Escape(valueName));
    if (!stored)
        return std::nullopt;
    return DecodeValue(*stored);
}

std::optional<RegistryValue> Registry::DecodeValue(std::string_view stored)
{
    RegistryValue value;
    // substr shortens the range to what is there, so a value shorter than the prefix simply fails
    // the comparison.
    if (stored.substr(0, kDwordPrefix.size()) == kDwordPrefix) {
        value.type = RegistryValue::Type::Dword;
        // strtoul needs a terminated string, hence the copy of the view. Text without leading
        // digits reads as 0.
        value.number = DWORD(std::strtoul(std::string(stored.substr(kDwordPrefix.size())).c_str(), nullptr, 10));
        // A number also carries its decimal text, so number and text are both filled in.
        value.text = FormatString("%u", value.number);
    } else if (stored.substr(0, kStringPrefix.size()) == kStringPrefix) {
        value.text = Unescape(stored.substr(kStringPrefix.size()));
    } else {
        return std::nullopt;  // not written by this store
    }
    return value;
}

std::string Registry::EncodeString(std::string_view text) { return std::string(kStringPrefix) + Escape(text); }

bool Registry::WriteString(const char* keyPath, const char* valueName, const char* text)
{
    // A null text is stored as an empty string and does not delete the value.
    return WriteRaw(keyPath, valueName, EncodeString(text ? text : ""));
}

bool Registry::WriteDword(const char* keyPath, const char* valueName, DWORD number)
{
    return WriteRaw(keyPath, valueName, std::string(kDwordPrefix) + std::to_string(number));
}

bool Registry::DeleteValue(const char* keyPath, const char* valueName)
{
    const std::string canonical = CanonicalKeyPath(keyPath);
    if (canonical.empty() || !valueName)
        return false;
    bool found = false;
    const bool written = UpdateIniFile(FilePath().c_str(), [&](IniDocument& document) {
        // Just the entry goes; the section stays, so the key still exists after its last value is
        // deleted.
        found = document.RemoveKey(SectionOf(canonical), Escape(valueName));
        return found;
    });
    // False covers both a failed update and a missing value. AppProfile::WriteProfileString tells
    // them apart by reading the value again.
    return written && found;
}

} // namespace platform
