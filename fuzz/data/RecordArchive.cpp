// Loads arbitrary bytes as a stored record: every kind of value, a row of named texts, and a
// record read from a cache file, must load without reading outside the archive or allocating
// without bound.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

#include "data/archive/BufferedFile.h"
#include "data/archive/RecordArchive.h"
#include "data/rows/CSqlItem.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

void LoadEverything(RecordArchive& archive)
{
    DWORD number = 0;
    CString text;
    Uni::ArrayT<CString> names;
    CDWordArray numbers;
    CDateTime when;
    archive.SerializeDWord(number);
    archive.SerializeString(text);
    archive.SerializeDateTime(when);
    archive.SerializeDWordArray(numbers);
    archive.SerializeStringArray(names);
    CSqlItem row;
    row.Serialize(names, archive);
    row.GetInt("id");
}

// The input as the data bytes of record-store blocks.
void LoadFromBlocks(const uint8_t* data, size_t size)
{
    const size_t count = (size + RecordArchive::kBlockData - 1) / RecordArchive::kBlockData;
    auto blocks = std::make_unique<BYTE[]>(count * RecordArchive::kBlockSize + 1);
    for (size_t i = 0; i < size; ++i)
        blocks[i / RecordArchive::kBlockData * RecordArchive::kBlockSize + RecordArchive::kBlockHeader
               + i % RecordArchive::kBlockData] = data[i];
    auto archive = std::make_unique<RecordArchive>(false);
    archive->FromBlocks(blocks.get(), int(count));
    LoadEverything(*archive);
}

// The input as a cache file of length-prefixed records.
void LoadFromFile(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzFolder("record-archive") + "/cache";
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return;
    BufferedFile buffered(file, 4096);
    auto archive = std::make_unique<RecordArchive>(false);
    DWORD length = 0;
    while (buffered.Read(&length, 4) && archive->ReadFrom(buffered, length))
        LoadEverything(*archive);
    file.Close();
    std::remove(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadFromBlocks(data, size);
    LoadFromFile(data, size);
    return 0;
}
