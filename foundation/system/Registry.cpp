/*
 * Reads and writes registry values by a path text that ResolveKeyPath first splits and rebuilds.
 * Reading requires the full key to exist; writing requires just the root and first key, so that
 * deeper keys can still be created.
 */
#include "foundation/system/Registry.h"

#include "foundation/text/Tokenizer.h"
#include "platform/profile/Registry.h"

namespace {

constexpr const char* kCurrentUser = "HKEY_CURRENT_USER";
constexpr const char* kLocalMachine = "HKEY_LOCAL_MACHINE";

struct KeyPath {
    CString firstKey; // root and first key
    CString fullKey;  // root and every key
};

// False when the path has fewer than two pieces.
bool ResolveKeyPath(const CString& path, KeyPath& out, bool& currentUser)
{
    CTokenizer pieces(path, "/");
    if (pieces.GetCount() < 2)
        return false;
    currentUser = pieces[0].CompareNoCase(kCurrentUser) == 0;
    // The root is rewritten from the constants and empty pieces are left out:
    // "hkey_current_user/Software//App/" gives the first key "HKEY_CURRENT_USER/Software" and the
    // full key "HKEY_CURRENT_USER/Software/App".
    out.firstKey = CString(currentUser ? kCurrentUser : kLocalMachine) + "/" + pieces[1];
    out.fullKey = out.firstKey;
    for (int i = 2; i < pieces.GetCount(); ++i)
        if (!pieces[i].IsEmpty())
            out.fullKey += "/" + pieces[i];
    return true;
}

} // namespace

CString RegReadValue(const CString& keyPath, const CString& valueName)
{
    KeyPath key;
    bool currentUser = false;
    if (!ResolveKeyPath(keyPath, key, currentUser) || !platform::Registry::KeyExists(key.fullKey))
        return CString();
    const auto value = platform::Registry::ReadValue(key.fullKey, valueName);
    // A missing value and an empty one look the same to the caller.
    return value ? value->text : CString();
}

bool RegWriteValue(const CString& keyPath, const CString& valueName, const CString& text)
{
    KeyPath key;
    bool currentUser = false;
    // The order counts: ResolveKeyPath fills key and currentUser, which the later tests read.
    if (!ResolveKeyPath(keyPath, key, currentUser) || !currentUser || !platform::Registry::KeyExists(key.firstKey))
        return false;
    return platform::Registry::WriteString(key.fullKey, valueName, text);
}
