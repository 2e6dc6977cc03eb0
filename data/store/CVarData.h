#pragma once
// The base of every record kept in the record store (CVarBase.h): what the store needs to find,
// place and rewrite a record (type, id, first block, block count, live flag), and the state of
// one running enumeration over the store. A record type sets its type number in the constructor
// and overrides Reset and Serialize; Serialize is one function for both directions, so the
// stored order of fields is the loaded order. The bookkeeping fields are never serialised: they
// live in the block headers.
//
// Records are values on the stack or members; the store never owns them. One thread uses a
// record at a time.
//
// The usual sequences:
//   change a record, creating it when missing:  UpdateRecord(id, change)
//   read a record:                               LoadRecord(id): found, notFound or failed
//   delete: load, SetLive(FALSE), SaveRecord
//   list all records of a type:                  MoveNext until it gives false
#include <functional>
#include <memory>

#include "data/store/LoadResult.h"
#include "platform/WinTypes.h"

class CVarBase;
class RecordArchive;

class CVarData {
public:
    explicit CVarData(DWORD type);
    virtual ~CVarData();
    CVarData(const CVarData&) = delete;
    CVarData& operator=(const CVarData&) = delete;

    // Every field but the type back to 0; a running enumeration ends.
    virtual void Reset();
    // The base writes and reads no field.
    virtual void Serialize(RecordArchive& archive);
    // The process's one store.
    virtual CVarBase& GetStore();

    // Inserts the record, keeping its id when it has one, else with a new id from the store.
    BOOL InsertRecord();
    BOOL SaveRecord();
    LoadResult LoadRecord(DWORD id);
    // CVarBase::Update on this record: change alters this object.
    BOOL UpdateRecord(DWORD id, const std::function<bool()>& change);
    // Loads the next live record of this type in block order; false at the end (the call after
    // starts again with the first). The store stays open while the enumeration runs.
    BOOL MoveNext();
    // Gives back a header hold of the store and closes it once.
    void Release();

    DWORD GetType() const { return m_type; }
    DWORD GetId() const { return m_id; }
    void SetId(DWORD id) { m_id = id; }
    BOOL IsLive() const { return m_live; }
    // A record saved with live 0 is deleted.
    void SetLive(BOOL live) { m_live = live; }
    DWORD GetFirstBlock() const { return m_firstBlock; }
    DWORD GetBlockCount() const { return m_blockCount; }
    BOOL IsHeaderHeld() const { return m_headerHeld; }

protected:
    // True while an enumeration runs (MoveNext has given a record and not yet the end).
    bool IsEnumerating() const { return m_enumTotal != 0; }
    // Moves a running enumeration to its end, so that the next MoveNext gives false.
    void SkipToEnumerationEnd() { m_enumPosition = m_enumTotal; }

private:
    friend class CVarBase;

    void EndEnumeration();
    // Reads the work buffer's 1024 blocks from first on; false when the read failed.
    bool LoadPiece(DWORD first);
    const BYTE* PieceBlock(DWORD block) const;
    bool InPiece(DWORD first, DWORD count) const;
    // Overwrites a block left over from damage with zeros.
    void RepairDamagedBlock(DWORD block);

    CVarBase* m_enumStore { nullptr };  // open while the enumeration runs
    std::unique_ptr<BYTE[]> m_workBuffer;
    DWORD m_enumTotal { 0 };  // 0: no enumeration running
    DWORD m_pieceStart { 0 };
    DWORD m_pieceCount { 0 };
    DWORD m_enumPosition { 0 };
    ULONGLONG m_enumLength { 0 };
    DWORD m_type;
    DWORD m_firstBlock { 0 };
    DWORD m_blockCount { 0 };
    BOOL m_live { FALSE };
    BOOL m_headerHeld { FALSE };
    DWORD m_id { 0 };
};
