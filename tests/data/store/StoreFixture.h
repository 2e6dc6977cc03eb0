#pragma once
// A record store in a fresh folder, a record type of any size on it, and helpers to read and
// write the store file's raw blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/store/CVarBase.h"
#include "data/store/CVarData.h"
#include "data/archive/RecordArchive.h"
#include "data/store/StoreBlocks.h"
#include "tests/support/TempFolder.h"

// A record of a 32-bit version and a number of filler values, each equal to the version, so
// that a record read back half old and half new shows.
class SizedRecord : public CVarData {
public:
    static constexpr DWORD kType = 7;

    explicit SizedRecord(CVarBase& store, DWORD type = kType) : CVarData(type), m_store(store) {}

    CVarBase& GetStore() override { return m_store; }
    void Reset() override
    {
        CVarData::Reset();
        version = 0;
        values.RemoveAll();
    }
    void Serialize(RecordArchive& archive) override
    {
        archive.SerializeDWord(version);
        archive.SerializeDWordArray(values);
    }
    // Archive bytes: 8 + 4 per value.
    void Fill(DWORD newVersion, int valueCount)
    {
        version = newVersion;
        values.RemoveAll();
        for (int i = 0; i < valueCount; ++i)
            values.Add(newVersion);
    }
    bool IsConsistent() const
    {
        for (DWORD value : values)
            if (value != version)
                return false;
        return true;
    }

    DWORD version = 0;
    CDWordArray values;

private:
    CVarBase& m_store;
};

// The most filler values that keep a record within this many blocks (248 archive bytes each).
inline int ValuesForBlocks(int blocks) { return (blocks * RecordArchive::kBlockData - 8) / 4; }

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { store.SetFileName(StorePath().c_str()); }

    std::string StorePath() const { return folder / "vek.vdt"; }
    std::string LogText() const { return TempFolder::ReadBytes(StorePath() + "-log.txt"); }
    std::string FileBytes() const { return TempFolder::ReadBytes(StorePath()); }
    void WriteFile(const std::string& bytes) const { TempFolder::WriteBytes(StorePath(), bytes); }

    StoreBlocks::BlockHeader BlockAt(DWORD block) const
    {
        const std::string bytes = FileBytes();
        BYTE raw[StoreBlocks::kBlockSize] {};
        const size_t offset = size_t(block) * StoreBlocks::kBlockSize;
        if (offset < bytes.size())
            std::memcpy(raw, bytes.data() + offset, std::min<size_t>(StoreBlocks::kBlockSize, bytes.size() - offset));
        return StoreBlocks::ReadHeader(raw);
    }

    // A record stored with the given size; fails the test when the insert fails.
    void InsertSized(SizedRecord& record, DWORD id, DWORD version, int valueCount)
    {
        record.SetId(id);
        record.Fill(version, valueCount);
        ASSERT_TRUE(record.InsertRecord());
    }

    TempFolder folder;
    CVarBase store;
};

// Builds store files block by block.
class StoreImage {
public:
    explicit StoreImage(DWORD nextId = 1) { AddBlock(); StoreBlocks::MakeStoreHeader(Block(0), nextId); }

    BYTE* Block(DWORD block)
    {
        return reinterpret_cast<BYTE*>(m_bytes.data()) + size_t(block) * StoreBlocks::kBlockSize;
    }
    DWORD AddBlock()
    {
        m_bytes.resize(m_bytes.size() + StoreBlocks::kBlockSize, '\0');
        return DWORD(m_bytes.size() / StoreBlocks::kBlockSize - 1);
    }
    // A record's run as the store writes it; returns its first block.
    DWORD AddRecord(CVarData& record, DWORD type, DWORD id)
    {
        RecordArchive archive(true);
        record.Serialize(archive);
        const int count = std::max(archive.GetBlockCount(), 1);
        std::vector<BYTE> blocks(size_t(count) * StoreBlocks::kBlockSize);
        archive.ToBlocks(blocks.data());
        blocks[2] = BYTE(count);
        const DWORD first = DWORD(m_bytes.size() / StoreBlocks::kBlockSize);
        for (int k = 0; k < count; ++k) {
            BYTE* block = blocks.data() + size_t(k) * StoreBlocks::kBlockSize;
            StoreBlocks::MarkRecordBlock(block, 1, BYTE(type), id);
            std::memcpy(Block(AddBlock()), block, StoreBlocks::kBlockSize);
        }
        return first;
    }
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};
