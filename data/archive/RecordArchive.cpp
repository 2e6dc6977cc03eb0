/*
 * Moves the fields of a record between variables and a flat buffer, in the direction Prepare set.
 * Each Serialize call handles its value at the cursor m_used and advances it, so loading must make
 * the same calls in the same order as storing did. The filled buffer leaves through ToBlocks or
 * WriteTo and comes back through FromBlocks or ReadFrom, which prepare for loading themselves.
 * Failure is kept as state, not returned, so a loader checks Failed once at the end.
 */
#include "data/archive/RecordArchive.h"

#include <algorithm>
#include <cstring>

#include "data/archive/BufferedFile.h"

void RecordArchive::Prepare(bool storing)
{
    // Only bytes that may have been written need zeroing: a cache of thousands of records
    // reuses one archive, and most records are a few hundred bytes.
    std::memset(m_buffer, 0, std::max(m_dirty, m_used));
    m_dirty = 0;
    m_used = 0;
    m_storing = storing;
    m_failed = false;
}

void RecordArchive::FailLoad()
{
    m_failed = true;
    // With the cursor at the end nothing remains: later numbers do not fit, and later texts find
    // no zero byte.
    m_used = kSize;
}

void RecordArchive::SerializeDWord(DWORD& value)
{
    if (!Fits(4))
        return;
    BYTE* at = m_buffer + m_used;
    if (m_storing) {
        // Lowest byte first, whatever the machine's order: 0x0102 is stored as 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            at[i] = BYTE(value >> (8 * i));
    } else {
        value = DWORD(at[0]) | DWORD(at[1]) << 8 | DWORD(at[2]) << 16 | DWORD(at[3]) << 24;
    }
    m_used += 4;
}

void RecordArchive::SerializeDWord(int& value)
{
    // When the value does not fit, word is left alone and the old number is copied back unchanged.
    DWORD word = DWORD(value);
    SerializeDWord(word);
    value = int(word);
}

void RecordArchive::SerializeString(CString& value)
{
    BYTE* at = m_buffer + m_used;
    if (m_storing) {
        const DWORD length = DWORD(value.GetLength());
        if (!Fits(length + 1)) {
            m_used = kSize;
            return;
        }
        std::memcpy(at, value.GetString(), length);
        at[length] = 0;
        m_used += length + 1;
        return;
    }
    // The search is bounded by the rest of the buffer, so a text without its zero byte cannot lead
    // outside it.
    const BYTE* end = static_cast<const BYTE*>(std::memchr(at, 0, Remaining()));
    if (!end) {
        value.Empty();
        FailLoad();
        return;
    }
    const DWORD length = DWORD(end - at);
    value = CString(reinterpret_cast<const char*>(at), int(length));
    m_used += length + 1;
}

void RecordArchive::SerializeStringArray(Uni::ArrayT<CString>& list)
{
    if (m_storing) {
        DWORD count = DWORD(list.GetCount());
        SerializeDWord(count);
        for (int i = 0; i < list.GetCount(); ++i)
            SerializeString(list.ElementAt(i));
        return;
    }
    list.RemoveAll();
    DWORD count = 0;
    SerializeDWord(count);
    // Tested before Reserve, so a damaged count cannot request a huge allocation.
    if (count > Remaining()) {  // every text takes at least its zero byte
        FailLoad();
        return;
    }
    list.Reserve(int(count));
    for (DWORD i = 0; i < count && !m_failed; ++i) {
        CString text;
        SerializeString(text);
        list.Add(std::move(text));
    }
}

void RecordArchive::SerializeDWordArray(CDWordArray& list)
{
    if (m_storing) {
        DWORD count = DWORD(list.GetSize());
        SerializeDWord(count);
        for (DWORD& value : list)
            SerializeDWord(value);
        return;
    }
    list.RemoveAll();
    DWORD count = 0;
    SerializeDWord(count);
    // Divided rather than multiplied, since count * 4 could wrap. With 10 bytes left, at most 2
    // numbers are accepted, so each number in the loop below fits.
    if (count > Remaining() / 4) {
        FailLoad();
        return;
    }
    list.Vector().reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        DWORD value = 0;
        SerializeDWord(value);
        list.Add(value);
    }
}

void RecordArchive::SerializeDateTime(CDateTime& value)
{
    DWORD date = value.GetPackedDate();
    DWORD time = value.GetPackedTime();
    SerializeDWord(date);
    SerializeDWord(time);
    value.SetPacked(date, time);
}

int RecordArchive::GetBlockCount() const
{
    // Rounds up: 248 used bytes give 1 block, 249 give 2.
    return int((m_used + kBlockData - 1) / kBlockData);
}

void RecordArchive::ToBlocks(BYTE* blocks) const
{
    const int count = GetBlockCount();
    if (count == 0)
        return;
    std::memset(blocks, 0, size_t(count) * kBlockSize);
    for (int k = 0; k < count; ++k) {
        BYTE* block = blocks + size_t(k) * kBlockSize;
        block[1] = BYTE(k);
        block[2] = BYTE(count);
        const DWORD offset = DWORD(k) * kBlockData;
        // The last block may be partly filled: of 300 used bytes, block 0 takes 248 and block 1
        // takes 52, its rest staying zero.
        std::memcpy(block + kBlockHeader, m_buffer + offset, std::min<DWORD>(m_used - offset, kBlockData));
    }
}

void RecordArchive::FromBlocks(const BYTE* blocks, int count)
{
    Prepare(false);
    DWORD filled = 0;
    for (int k = 0; k < count && filled < kSize; ++k) {
        // The last piece is cut at the buffer's end: block 242 delivers only 232 bytes, as 241 *
        // 248 is 59768.
        const DWORD piece = std::min<DWORD>(kBlockData, kSize - filled);
        std::memcpy(m_buffer + filled, blocks + size_t(k) * kBlockSize + kBlockHeader, piece);
        filled += piece;
        m_dirty = filled;
    }
}

bool RecordArchive::ReadFrom(BufferedFile& file, DWORD length)
{
    Prepare(false);
    if (length > kSize)
        return false;
    // Set before the read, so that bytes of a read that fails halfway are also zeroed by the next
    // Prepare.
    m_dirty = length;
    return file.Read(m_buffer, UINT(length));
}

bool RecordArchive::WriteTo(BufferedFile& file) const
{
    return file.Write(m_buffer, UINT(m_used));
}
