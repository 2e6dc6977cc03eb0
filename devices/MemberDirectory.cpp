/*
 * Keeps the member rows in memory, finds them by id or card, and stores them in a cache file.
 * LoadCache fills the rows and MergeRows replaces or adds them; both keep m_ids and m_rowOfId in
 * step with the row positions. The card index is only invalidated there and is rebuilt by
 * CardIndex at the next card lookup, so several merges in a row cost one build. If that build runs
 * out of memory, the lookups scan the rows instead.
 */
#include "devices/MemberDirectory.h"

#include <new>

#include "devices/CardIdMatching.h"
#include "devices/MemberCache.h"
#include "devices/MemberScan.h"
#include "foundation/Folders.h"
#include "platform/Clock.h"

namespace {

DWORD IdOf(const CSqlItem& row) { return DWORD(row.GetLong("id")); }

CString CachePath() { return GetDataPath(MemberDirectory::kCacheFileName); }

} // namespace

void MemberDirectory::Clear()
{
    m_ids.RemoveAll();
    m_members.Empty();
    m_rowOfId.clear();
    m_cardIndex.Invalidate();
    m_stamp.Clear();
    // 0 stands for "never refreshed", so IsRefreshDue is true right after a Clear.
    m_lastRefresh = 0;
}

void MemberDirectory::IndexIds()
{
    m_ids.RemoveAll();
    m_rowOfId.clear();
    m_cardIndex.Invalidate();
    m_ids.Vector().reserve(size_t(m_members.GetCount()));
    m_rowOfId.reserve(size_t(m_members.GetCount()));
    for (int i = 0; i < m_members.GetCount(); ++i) {
        const DWORD id = IdOf(m_members.GetRow(i));
        m_ids.Add(id);
        // emplace keeps an existing entry: if an id occurs twice, FindById returns its first row.
        m_rowOfId.emplace(id, i);
    }
}

bool MemberDirectory::LoadCache()
{
    Clear();
    if (!ReadMemberCache(CachePath(), m_stamp, m_members)) {
        Clear();
        return false;
    }
    IndexIds();
    m_changed = false;
    return true;
}

bool MemberDirectory::SaveCache()
{
    const CString path = CachePath();
    // With no rows the file is removed, so that an older cache cannot bring members back at the
    // next load.
    if (m_members.GetCount() == 0) {
        RemoveFile(path);
        m_changed = false;
        return true;
    }
    if (!WriteMemberCache(path, m_stamp, m_members))
        return false;
    m_changed = false;
    return true;
}

void MemberDirectory::MergeRows(const SqlResult& reply)
{
    for (int i = 0; i < reply.GetCount(); ++i) {
        const CSqlItem& row = reply.GetRow(i);
        const DWORD id = IdOf(row);
        if (id == 0)
            continue;
        const auto known = m_rowOfId.find(id);
        // The row is overwritten in place. Its position stays the same, so m_ids and m_rowOfId
        // need no change.
        if (known != m_rowOfId.end()) {
            *m_members.m_rows.GetAt(known->second) = row;
            continue;
        }
        const int index = m_members.AddCopy(row);
        if (index < 0)
            continue;  // out of memory: the member stays unknown until the next refresh
        m_ids.Add(id);
        m_rowOfId.emplace(id, index);
    }
    // Needed even when rows were only replaced, since a new row may carry another card text or app
    // code.
    m_cardIndex.Invalidate();
}

const MemberCardIndex* MemberDirectory::CardIndex() const
{
    if (!m_cardIndex.IsValid()) {
        try {
            m_cardIndex.Build(m_members);
        } catch (const std::bad_alloc&) {
            m_cardIndex.Invalidate();
            return nullptr;
        }
    }
    return &m_cardIndex;
}

int MemberDirectory::FindByCardId(const CString& id) const
{
    const MemberCardIndex* index = CardIndex();
    if (!index)
        return FindByCardIdByScan(m_members, id);
    const CardIdForms forms(id);
    if (forms.IsAppCode())
        return index->FindParseId(m_members, forms.appUserId);
    // The direct and the mirrored form rank equally and the lower row wins: with hits in rows 7
    // and 3 the result is 3. The reversed pairs and then the number are tried only when both have
    // missed, so a hit by them never displaces an earlier one.
    int found = index->FindAusweis(m_members, forms.lowered);
    if (!forms.mirrored.IsEmpty()) {
        const int mirrored = index->FindAusweis(m_members, forms.mirrored);
        if (mirrored >= 0 && (found < 0 || mirrored < found))
            found = mirrored;
    }
    if (found >= 0)
        return found;
    if (!forms.reversedPairs.IsEmpty()) {
        found = index->FindAusweis(m_members, forms.reversedPairs);
        if (found >= 0)
            return found;
    }
    return forms.tryNumber ? index->FindNumber(forms.number) : -1;
}

int MemberDirectory::FindByAusweisNumber(DWORD number) const
{
    const MemberCardIndex* index = CardIndex();
    return index ? index->FindNumber(number) : FindByAusweisNumberByScan(m_members, number);
}

int MemberDirectory::FindById(DWORD id) const
{
    const auto found = m_rowOfId.find(id);
    return found == m_rowOfId.end() ? -1 : found->second;
}

bool MemberDirectory::IsRefreshDue() const
{
    return m_lastRefresh == 0 || GetTickCount64() - m_lastRefresh >= kRefreshIntervalMs;
}

MemberDirectory& GetMemberDirectory()
{
    // Built at the first call; the language makes that first construction safe when several
    // threads arrive together.
    static MemberDirectory directory;
    return directory;
}
