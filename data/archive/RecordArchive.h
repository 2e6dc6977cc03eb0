#pragma once
// The framework's record serialiser: a fixed buffer of 60000 bytes with a cursor and a
// direction. A record type writes and reads its fields with one function that works in both
// directions, so the order of fields in storing and loading is the same by construction.
//
// Layout (multi-byte numbers little-endian):
//   32-bit value     4 bytes
//   text             its ANSI bytes and one zero byte, no length
//   list of texts    count as a 32-bit value, then each text
//   list of numbers  count as a 32-bit value, then each number as a 32-bit value
//   date and time    two 32-bit values: day | month << 8 | year << 16, then
//                    hour | minute << 8 | second << 16; both 0 for the empty value
//
// A value that does not fit into the rest of the buffer is skipped in both directions; a loading
// variable then keeps its value. A text that does not fit when storing fills the archive, so that
// nothing after it lands where the loader would look for the text. Damaged bytes (a text without
// its zero byte, a list count larger than the rest of the buffer can hold) fail the load: the
// value stays empty, the rest reads nothing, and Failed() tells. Nothing is ever read or written
// outside the buffer.
//
// A local object of one thread (about 60 kB: keep it off small thread stacks).
#include "foundation/time/CDateTime.h"
#include "foundation/containers/UniArray.h"
#include "platform/Collections.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class BufferedFile;

class RecordArchive {
public:
    static constexpr DWORD kSize = 60000;
    // The record store's blocks: 256 bytes, of which bytes 8-255 carry record data.
    static constexpr int kBlockSize = 256;
    static constexpr int kBlockHeader = 8;
    static constexpr int kBlockData = kBlockSize - kBlockHeader;
    static constexpr int kMaxBlocks = int((kSize + kBlockData - 1) / kBlockData);  // 242

    explicit RecordArchive(bool storing = true) { Prepare(storing); }

    // Used 0, direction set, the buffer zero-filled, the cursor at the start.
    void Prepare(bool storing);
    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }
    // Storing: bytes written so far; loading: bytes consumed so far.
    DWORD GetUsed() const { return m_used; }
    const BYTE* GetBuffer() const { return m_buffer; }
    // True when a load met damaged bytes.
    bool Failed() const { return m_failed; }

    void SerializeDWord(DWORD& value);
    void SerializeDWord(int& value);
    void SerializeString(CString& value);
    void SerializeStringArray(Uni::ArrayT<CString>& list);
    void SerializeDWordArray(CDWordArray& list);
    void SerializeDateTime(CDateTime& value);

    // Blocks needed for the used bytes: (used + 247) / 248; 0 for an empty archive.
    int GetBlockCount() const;
    // Fills GetBlockCount() blocks of 256 bytes: zeroed, byte 1 = the block's index, byte 2 =
    // the count, bytes 8-255 = the next 248 bytes of the record. Bytes 0 and 3-7 are the store's.
    void ToBlocks(BYTE* blocks) const;
    // Loads the data bytes of count blocks (at most 60000 bytes) and prepares for loading.
    void FromBlocks(const BYTE* blocks, int count);

    // Prepares for loading and reads length bytes of a record from the file; false when the
    // length exceeds the buffer or the file has fewer bytes.
    bool ReadFrom(BufferedFile& file, DWORD length);
    // Writes the used bytes to the file.
    bool WriteTo(BufferedFile& file) const;

private:
    DWORD Remaining() const { return kSize - m_used; }
    bool Fits(DWORD bytes) const { return bytes <= Remaining(); }
    // A damaged record: nothing more is read from it.
    void FailLoad();

    BYTE m_buffer[kSize];
    DWORD m_dirty = kSize;  // bytes from the start that may be non-zero (all, before the first Prepare)
    DWORD m_used = 0;
    bool m_storing = true;
    bool m_failed = false;
};
