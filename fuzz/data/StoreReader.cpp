// Opens arbitrary bytes as a record store file and works on it as the terminal does: builds the
// index, looks records up, lists them, changes, inserts and deletes one. Damage must end in a
// failed operation and a log entry, never in a crash, an endless loop or a read outside a buffer.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include <unistd.h>

#include "data/store/CVarBase.h"
#include "data/store/CVarData.h"
#include "data/archive/RecordArchive.h"
#include "data/store/StoreBlocks.h"
#include "devices/members/VekDaten.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

class TextRecord : public CVarData {
public:
    explicit TextRecord(CVarBase& store) : CVarData(7), m_store(store) {}
    CVarBase& GetStore() override { return m_store; }
    void Serialize(RecordArchive& archive) override
    {
        archive.SerializeDWord(number);
        archive.SerializeString(text);
        archive.SerializeDWordArray(numbers);
    }
    DWORD number = 0;
    CString text;
    CDWordArray numbers;

private:
    CVarBase& m_store;
};

class StoredVekDaten : public VekDaten {
public:
    explicit StoredVekDaten(CVarBase& store) : m_store(store) {}
    CVarBase& GetStore() override { return m_store; }

private:
    CVarBase& m_store;
};

// Ids of the first blocks in the file, at most a few.
std::set<DWORD> IdsIn(const uint8_t* data, size_t size)
{
    std::set<DWORD> ids;
    for (size_t at = StoreBlocks::kBlockSize; at + 8 <= size && ids.size() < 8; at += StoreBlocks::kBlockSize)
        if (data[at] != 0 && data[at + 1] == 0)
            ids.insert(StoreBlocks::ReadHeader(data + at).id);
    return ids;
}

template <typename Record>
void WorkOn(CVarBase& store, const std::set<DWORD>& ids)
{
    for (const DWORD id : ids) {
        Record record(store);
        store.TryLoadById(record, id);
        store.LoadAt(record, id % 64);
    }
    Record listed(store);
    for (int guard = 0; listed.MoveNext() && guard < 100000; ++guard) {
    }
    if (!ids.empty()) {
        Record changed(store);
        store.Update(changed, *ids.begin(), [] { return true; });
        Record deleted(store);
        if (store.TryLoadById(deleted, *ids.rbegin()) == LoadResult::found) {
            deleted.SetLive(FALSE);
            store.Save(deleted);
        }
    }
    Record inserted(store);
    inserted.InsertRecord();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzFolder("store") + "/store.vdt";
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    {
        CVarBase store;
        store.SetFileName(path.c_str());
        store.BuildIndex();
        store.GetNextId();
        const std::set<DWORD> ids = IdsIn(data, size);
        WorkOn<TextRecord>(store, ids);
        WorkOn<StoredVekDaten>(store, ids);
        store.RepairNextId();
    }
    std::remove(path.c_str());
    std::remove((path + "-log.txt").c_str());
    return 0;
}
