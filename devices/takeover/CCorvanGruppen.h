#pragma once
// The sibling product's customer groups: a file of exactly 100 records { int32 id, archive
// string name } (CorvanArchive.h), nothing before or after. Its devices name a group by its
// position 0..99 in that file. Built where it is needed; one thread uses an object at a time.
#include <array>
#include <string_view>

#include "platform/CString.h"

namespace Corvan {

class CorvanArchive;

class CCorvanGruppen {
public:
    static constexpr int kMaxCount = 100;

    // count 100, every id -1, every name empty, no file name.
    CCorvanGruppen();
    virtual ~CCorvanGruppen() = default;

    // The file in the sibling's data folder.
    virtual CString GetFileName();
    // Reads count records. False when the file is missing, cannot be opened within 5 s (then
    // the file-error box tells), or ends or breaks before the last record; the records read
    // until then stay.
    virtual bool Load();
    // The sibling's own save; nothing of this program writes its files.
    virtual bool Save() { return true; }
    // Ids -1, names empty, for count entries.
    virtual void Clear();

    // The name at index 0..99; empty outside.
    CString GetName(int index) const;
    int GetId(int index) const;

    // Reads count records from the archive; false when it ends or breaks first.
    bool Read(CorvanArchive& archive);

    int m_count { kMaxCount };
    CString m_fileName;

private:
    std::array<int, kMaxCount> m_ids {};
    std::array<CString, kMaxCount> m_names;
};

// The customer groups, on "gruppen.dat".
class CCorvanKundengruppen : public CCorvanGruppen {
public:
    CCorvanKundengruppen() { m_fileName = "gruppen.dat"; }
};

} // namespace Corvan
