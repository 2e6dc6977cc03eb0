#include "data/store/CVarData.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "data/store/CVarBase.h"
#include "data/archive/RecordArchive.h"
#include "data/store/StoreBlocks.h"

namespace {

using StoreBlocks::kBlockSize;

constexpr DWORD kPieceBlocks = 1024;
// Blocks that look like this are left over from damage: a live byte, sequence number and count
// that a stored record never has together with such an id.
constexpr DWORD kSuspectId = 100000000;

bool IsSuspect(const StoreBlocks::BlockHeader& block)
{
    return block.live > 1 && block.id > kSuspectId && block.count > 1 && block.sequence > 1;
}

CString Line(const char* format, unsigned long value)
{
    CString text;
    text.Format(format, value);
    return text;
}

} // namespace

CVarData::CVarData(DWORD type) : m_type(type) {}

CVarData::~CVarData()
{
    if (m_headerHeld)
        Release();
    EndEnumeration();
}

void CVarData::Reset()
{
    EndEnumeration();
    if (m_headerHeld)
        Release();
    m_firstBlock = 0;
    m_blockCount = 0;
    m_live = FALSE;
    m_id = 0;
}

void CVarData::Serialize(RecordArchive&) {}

CVarBase& CVarData::GetStore()
{
    static CVarBase store;
    return store;
}

BOOL CVarData::InsertRecord() { return GetStore().Insert(*this, m_id == 0); }

BOOL CVarData::SaveRecord() { return GetStore().Save(*this); }

LoadResult CVarData::LoadRecord(DWORD id) { return GetStore().TryLoadById(*this, id); }

BOOL CVarData::UpdateRecord(DWORD id, const std::function<bool()>& change)
{
    return GetStore().Update(*this, id, change);
}

void CVarData::Release()
{
    m_headerHeld = FALSE;
    CVarBase& store = GetStore();
    store.UnlockHeader(nullptr, FALSE);
    store.Close();
}

void CVarData::EndEnumeration()
{
    if (m_enumStore)
        m_enumStore->Close();
    m_enumStore = nullptr;
    m_workBuffer.reset();
    m_enumTotal = 0;
    m_pieceStart = 0;
    m_pieceCount = 0;
    m_enumPosition = 0;
    m_enumLength = 0;
}

bool CVarData::InPiece(DWORD first, DWORD count) const
{
    return m_pieceCount > 0 && first >= m_pieceStart && first < m_pieceStart + m_pieceCount
        && first + count <= m_pieceStart + kPieceBlocks;
}

bool CVarData::LoadPiece(DWORD first)
{
    // The whole buffer is read (and zero-filled past the end of the file), so that a run at the end
    // of a piece can be checked without reading outside it.
    m_pieceStart = first;
    m_pieceCount = std::min(kPieceBlocks, m_enumTotal - first);
    if (!m_enumStore->ReadBlocks(first, kPieceBlocks, m_workBuffer.get())) {
        m_pieceCount = 0;
        return false;
    }
    return true;
}

const BYTE* CVarData::PieceBlock(DWORD block) const
{
    return m_workBuffer.get() + size_t(block - m_pieceStart) * kBlockSize;
}

void CVarData::RepairDamagedBlock(DWORD block)
{
    static const BYTE zeros[kBlockSize] {};
    if (m_enumStore->SaveRaw(block, 1, zeros, 0))
        std::memset(m_workBuffer.get() + size_t(block - m_pieceStart) * kBlockSize, 0, kBlockSize);
    m_enumStore->WriteLogEntry({ CString("MOVENEXT - DAMAGED BLOCK CLEARED"), Line("Block: %lu", block) });
}

BOOL CVarData::MoveNext()
{
    if (m_enumTotal == 0) {
        EndEnumeration();
        m_workBuffer.reset(new (std::nothrow) BYTE[size_t(kPieceBlocks) * kBlockSize]);
        if (!m_workBuffer)
            return FALSE;
        CVarBase& store = GetStore();
        if (!store.Open()) {
            m_workBuffer.reset();
            return FALSE;
        }
        m_enumStore = &store;
        m_enumLength = store.GetFileLength();
        m_enumTotal = StoreBlocks::BlocksForLength(m_enumLength);
        m_enumPosition = 1;
    }
    const BYTE type = BYTE(m_type);
    while (m_enumPosition < m_enumTotal) {
        const DWORD at = m_enumPosition;
        if (!InPiece(at, 1) && !LoadPiece(at))
            break;
        StoreBlocks::BlockHeader block = StoreBlocks::ReadHeader(PieceBlock(at));
        if (IsSuspect(block) && at + 1 < m_enumTotal) {
            if (!InPiece(at, 2) && !LoadPiece(at))
                break;
            const StoreBlocks::BlockHeader next = StoreBlocks::ReadHeader(PieceBlock(at + 1));
            if (next.id != block.id || next.count != block.count || next.sequence != block.sequence + 1) {
                RepairDamagedBlock(at);
                block = {};
            }
        }
        // Blocks of other types are passed one by one: a block left over from a writer that was
        // killed need not be followed by the rest of its run, and jumping by its count could pass
        // over a record placed there since.
        if (block.live == 0 || block.type != type || block.sequence != 0 || block.count == 0) {
            ++m_enumPosition;
            continue;
        }
        if (!InPiece(at, block.count) && !LoadPiece(at))
            break;
        const ULONGLONG offset = StoreBlocks::BlockOffset(at);
        const ULONGLONG inFile = std::min<ULONGLONG>(ULONGLONG(block.count) * kBlockSize, m_enumLength - offset);
        const StoreBlocks::RunState state = StoreBlocks::CheckRun(PieceBlock(at), inFile);
        if (state == StoreBlocks::RunState::unfinished) {
            ++m_enumPosition;  // left by a writer that did not finish; never a stored record
            continue;
        }
        bool loaded = state == StoreBlocks::RunState::complete;
        if (loaded) {
            const std::unique_ptr<RecordArchive> archive(new (std::nothrow) RecordArchive(false));
            if (!archive)
                break;
            archive->FromBlocks(PieceBlock(at), block.count);
            Serialize(*archive);
            loaded = !archive->Failed();
        }
        if (!loaded) {
            m_enumStore->WriteLogEntry({ Line("MOVENEXT(%lu) - DAMAGED RECORD SKIPPED", block.id),
                                         Line("Block: %lu", at) });
            ++m_enumPosition;
            continue;
        }
        m_live = block.live;
        m_id = block.id;
        m_blockCount = block.count;
        m_firstBlock = at;
        m_enumPosition = at + block.count;
        return TRUE;
    }
    EndEnumeration();
    return FALSE;
}
