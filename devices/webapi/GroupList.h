#pragma once
// A small id/name list that lives in the member service (the customer groups, the studio's
// locations): read once per run from its cache file in the data folder, then replaced by what
// the web API's "groups.php" delivers, and written back to the cache at shut-down, so that the
// names are at hand also while the service cannot be reached.
//
// The lists belong to the user-interface thread (start-up, settings dialogs, shut-down).
#include "foundation/containers/IdNameList.h"
#include "platform/CString.h"

class GroupList : public IdNameList {
public:
    GroupList() = default;
    GroupList(const CString& cacheFile, const CString& kind) : m_cacheFile(cacheFile), m_kind(kind) {}

    // Once per run: the cache file, then (with a session) the service's list in its place when
    // the service answers "result" 1. Always true; a list that got neither stays not loaded,
    // so that the next call tries again.
    bool Load();
    // Writes the cache file when the list was loaded (an empty list removes it); false without
    // writing otherwise.
    bool SaveCache() const;

    bool IsLoaded() const { return m_loaded; }
    const CString& GetCacheFile() const { return m_cacheFile; }
    const CString& GetKind() const { return m_kind; }

private:
    CString m_cacheFile;  // name in the data folder
    CString m_kind;       // the request's "typ"
    bool m_loaded = false;
};

// The customer groups ("gruppen.txt", kind "gruppen") and the locations ("standorte.txt",
// kind "standorte").
GroupList& GetGroupList();
GroupList& GetLocationList();
