/*
 * Reads, writes and checks the 256-byte blocks of the record store in caller-supplied memory;
 * nothing here touches a file. Header fields pass through the little-endian helpers, so the layout
 * does not depend on the machine. CheckRun compares the blocks after the first with the first
 * one's header, and the page functions work out where a run meets a page boundary.
 */
#include "data/store/StoreBlocks.h"

#include <algorithm>
#include <cstring>

namespace StoreBlocks {

namespace {

DWORD ReadLe32(const BYTE* bytes)
{
    // Each byte is widened before the shift; a plain int would overflow when a top byte of 128 or
    // more moves up 24 bits.
    return DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
}

void WriteLe32(BYTE* bytes, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = BYTE(value >> (8 * i));
}

bool CarriesRecord(const BlockHeader& block, const BlockHeader& first, int sequence)
{
    return block.live == first.live && block.sequence == sequence && block.count == first.count
        && block.type == first.type && block.id == first.id;
}

} // namespace

BlockHeader ReadHeader(const BYTE* block)
{
    return { block[0], block[1], block[2], block[3], ReadLe32(block + 4) };
}

void MarkRecordBlock(BYTE* block, BYTE live, BYTE type, DWORD id)
{
    block[0] = live;
    block[3] = type;
    WriteLe32(block + 4, id);
}

bool IsFree(const BYTE* block)
{
    return std::all_of(block, block + kBlockSize, [](BYTE b) { return b == 0; });
}

void MakeStoreHeader(BYTE* header, DWORD nextId)
{
    std::memset(header, 0, kBlockSize);
    header[0] = 1;
    SetNextId(header, nextId);
}

bool IsStoreHeader(const BYTE* header) { return header[0] == 1 && header[1] == 0 && header[2] == 0 && header[3] == 0; }

DWORD GetNextId(const BYTE* header) { return ReadLe32(header + 4); }

void SetNextId(BYTE* header, DWORD nextId) { WriteLe32(header + 4, nextId); }

RunState CheckRun(const BYTE* blocks, ULONGLONG bytesInFile)
{
    const BlockHeader first = ReadHeader(blocks);
    if (first.live == 0 || first.sequence != 0 || first.count == 0 || bytesInFile < kBlockSize)
        return RunState::damaged;
    // With count 3, a file holding 512 bytes of the run ends cleanly before block 2 and is
    // unfinished; one holding 600 cuts into block 2 and is damaged.
    for (int k = 1; k < first.count; ++k) {
        const ULONGLONG begin = ULONGLONG(k) * kBlockSize;
        if (bytesInFile <= begin)
            return RunState::unfinished;
        if (bytesInFile < begin + kBlockSize)
            return RunState::damaged;
        const BYTE* block = blocks + begin;
        if (CarriesRecord(ReadHeader(block), first, k))
            continue;
        // A write cut short leaves the blocks after the written ones as they were: free.
        for (int rest = k; rest < first.count; ++rest) {
            const ULONGLONG at = ULONGLONG(rest) * kBlockSize;
            if (bytesInFile <= at)
                break;
            if (bytesInFile < at + kBlockSize || !IsFree(blocks + at))
                return RunState::damaged;
        }
        return RunState::unfinished;
    }
    return RunState::complete;
}

DWORD BlocksInFirstPage(DWORD first, DWORD count)
{
    // For first 14 and count 4, the run starts at byte 3584 and the page ends at 4096, so 2 blocks
    // fit and CrossesPage compares 2 with 4.
    const ULONGLONG pageEnd = (BlockOffset(first) / kPageSize + 1) * kPageSize;
    return DWORD(std::min<ULONGLONG>(count, (pageEnd - BlockOffset(first)) / kBlockSize));
}

bool CrossesPage(DWORD first, DWORD count)
{
    count = std::max<DWORD>(count, 1);
    return BlocksInFirstPage(first, count) < count;
}

} // namespace StoreBlocks
