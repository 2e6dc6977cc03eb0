#pragma once
// The record store's file layout. Block n starts at byte n * 256; the file's block count is
// (length + 255) / 256. Numbers are little-endian.
//
//   block 0    the header: byte 0 = 1, bytes 1-3 = 0, bytes 4-7 the next record id, rest 0
//   block 1..  a record's block or a free block (256 zero bytes):
//              byte 0     live: 1 for a stored record
//              byte 1     sequence number of the block within its record, 0 for the first
//              byte 2     the record's block count
//              byte 3     record type (its low byte)
//              bytes 4-7  record id
//              bytes 8-255 the record's archive data; the unused tail of the last block is 0
//
// A record occupies consecutive blocks that all carry the same live byte, count, type and id.
// There is no directory: the blocks are the only truth.
#include "platform/WinTypes.h"

namespace StoreBlocks {

constexpr DWORD kBlockSize = 256;
constexpr ULONGLONG kPageSize = 4096;

struct BlockHeader {
    BYTE live = 0;
    BYTE sequence = 0;
    BYTE count = 0;
    BYTE type = 0;
    DWORD id = 0;
};

BlockHeader ReadHeader(const BYTE* block);
// Sets live byte, type and id; the sequence number and count stay as RecordArchive::ToBlocks
// wrote them.
void MarkRecordBlock(BYTE* block, BYTE live, BYTE type, DWORD id);
bool IsFree(const BYTE* block);

inline ULONGLONG BlockOffset(DWORD block) { return ULONGLONG(block) * kBlockSize; }
inline DWORD BlocksForLength(ULONGLONG length) { return DWORD((length + kBlockSize - 1) / kBlockSize); }

// Block 0.
void MakeStoreHeader(BYTE* header, DWORD nextId);
bool IsStoreHeader(const BYTE* header);
DWORD GetNextId(const BYTE* header);
void SetNextId(BYTE* header, DWORD nextId);

enum class RunState {
    complete,    // every block carries the record
    unfinished,  // the first blocks carry it and the rest are free or past the end of the file:
                 // a write that was cut short, which never finished storing the record (the
                 // store writes a new run's first page last, so that it leaves none of these)
    damaged,     // anything else: blocks that contradict each other or a cut-off block
};

// Checks a record's run. blocks holds the run as read, starting with the record's first block,
// and at least that block's count of blocks; bytesInFile says how many of those bytes lie
// inside the file (bytes past the end read as zero).
RunState CheckRun(const BYTE* blocks, ULONGLONG bytesInFile);

// How many blocks of the run [first, first + count) lie in the page of its first block.
DWORD BlocksInFirstPage(DWORD first, DWORD count);
// True when writing the run [first, first + count) touches more than one page of the file:
// a writer killed in the middle of such a write can leave some pages written and others not.
bool CrossesPage(DWORD first, DWORD count);

} // namespace StoreBlocks
