/*
 * Holds the member rows in memory, loads and saves them as a cache file, and brings them up to
 * date from the web service. Three lookups hang on the row order: m_ids by position, m_rowOfId by
 * id, and the card index by card. Replacing a row in place keeps the first two right, while
 * removing rows calls for IndexIds. Refresh fetches changes since the last stamp, merges them, and
 * compares member counts to notice deletions. Card lookups build the index when it is needed and
 * scan the rows if memory does not allow it.
 */
#include "devices/members/MemberDirectory.h"

#include <algorithm>
#include <new>

#include "data/rows/RowCacheFile.h"
#include "devices/webapi/ApiResult.h"
#include "devices/webapi/ApiSession.h"
#include "devices/members/CardIdMatching.h"
#include "devices/members/MemberScan.h"
#include "foundation/system/Folders.h"
#include "platform/Clock.h"

namespace {

// Both member.php and getids.php are asked with this filter; with different ones, DropDeleted
// would compare lists of different members.
constexpr const char* kMemberTypes = "typ=0,2";
// The card index is updated in place while a merge changes at most this share of the rows.
constexpr int kIndexUpdateShare = 8;

// A missing, empty or non-numeric "id" reads as 0: such a row is nobody (no booking or usage
// record can name it), so it never becomes a member.
DWORD IdOf(const CSqlItem& row) { return DWORD(row.GetLong("id")); }

CString CachePath() { return GetDataPath(MemberDirectory::kCacheFileName); }

} // namespace

// Clearing the stamp and the refresh time as well makes the next refresh due at once and lets it
// ask for all members instead of changes.
void MemberDirectory::Clear()
{
    m_ids.RemoveAll();
    m_members.Empty();
    m_rowOfId.clear();
    m_cardIndex.Invalidate();
    m_stamp.Clear();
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
        // emplace keeps the first entry, so for a repeated id FindById gives the first row.
        m_rowOfId.emplace(id, i);
    }
}

// Leaves m_ids and m_rowOfId untouched, so the caller must run IndexIds afterwards.
bool MemberDirectory::DropRowsWithoutId()
{
    auto& rows = m_members.m_rows.Items();
    const auto end = std::remove_if(rows.begin(), rows.end(),
                                    [](const std::unique_ptr<CSqlItem>& row) { return !row || IdOf(*row) == 0; });
    if (end == rows.end())
        return false;
    rows.erase(end, rows.end());
    return true;
}

bool MemberDirectory::LoadCache()
{
    Clear();
    if (!ReadRowCacheFile(CachePath(), m_stamp, m_members)) {
        // A failed read may have filled the stamp or some rows already.
        Clear();
        return false;
    }
    const bool dropped = DropRowsWithoutId();
    IndexIds();
    CardIndex();  // at start-up rather than at the first card
    // Dropped rows mark the directory as changed, since it now differs from the file.
    m_changed = dropped;
    return true;
}

bool MemberDirectory::SaveCache()
{
    const CString path = CachePath();
    // An empty directory is stored as no file at all.
    if (m_members.GetCount() == 0) {
        RemoveFile(path);
        m_changed = false;
        return true;
    }
    // Other terminals on the data folder save the same file.
    if (!WithDataFolderLock([&] { return WriteRowCacheFile(path, m_stamp, m_members); }))
        return false;
    m_changed = false;
    return true;
}

// A failed call returns before anything is changed, so the members already held stay usable. False
// can also come after the merge, when the counts differ and the id list cannot be fetched; the
// merged rows are then kept.
bool MemberDirectory::Refresh(bool full)
{
    const ApiSession& session = GetApiSession();
    if (session.IsEmpty())
        return false;
    CMyStringArray lines;
    lines.Add(kMemberTypes);
    if (!full && !m_stamp.IsEmpty())
        lines.Add("stamp=" + m_stamp.FormatSql());
    ApiResult reply;
    if (!session.Call("member.php", lines, reply) || reply.m_header.GetInt("result") != 1)
        return false;

    SqlResult& rows = reply.m_rows;
    // Cleared only now that the answer is here, not before the call.
    if (full) {
        Clear();
    } else if (GetCount() > 0 && rows.GetCount() > 0
               && GetRow(0).GetFieldCount() != rows.GetRow(0).GetFieldCount()) {
        // Rows of two layouts are not mixed. The full pass does not enter this branch, so it
        // cannot repeat itself.
        return Refresh(true);  // the service's field layout changed
    }
    const bool brought = rows.GetCount() > 0;
    // A second behind the server, so that a change in the same second is fetched again.
    m_stamp = rows.m_serverTime;
    // Empties the reply, so the row count and the server time are taken before it.
    MergeRows(rows);
    m_lastRefresh = GetTickCount64();
    if (brought)
        m_changed = true;
    // A server time of 12:00:05 is kept as 12:00:04. An empty one stays empty, and the next
    // request then goes out without a stamp.
    if (!m_stamp.IsEmpty())
        m_stamp.SubtractTime(0, 0, 1);
    if (full) {
        m_changed = true;
        return true;
    }

    // A stamped answer brings changed rows, and the count is what reveals deletions: 500 held
    // against 498 reported leads to DropDeleted. If the numbers still differ afterwards,
    // everything is fetched anew.
    const int count = reply.m_header.GetInt("count");
    if (GetCount() == count)
        return true;
    if (!DropDeleted())
        return false;
    return GetCount() == count || Refresh(true);
}

bool MemberDirectory::DropDeleted()
{
    CMyStringArray lines;
    lines.Add(kMemberTypes);
    ApiResult reply;
    // An answer without the "ids" field counts as a failure; read as an empty list it would remove
    // every member.
    if (!GetApiSession().Call("getids.php", lines, reply) || reply.m_header.GetInt("result") != 1
        || !reply.m_header.HasField("ids"))
        return false;
    CMyDWordArray known;
    known.ParseList(reply.m_header.GetString("ids"));
    // FindSorted needs the list in order.
    known.Sort();

    auto& rows = m_members.m_rows.Items();
    size_t kept = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (known.FindSorted(m_ids.GetAt(int(i))) < 0)
            continue;
        // Closes the gaps in place: of the ids 10, 20, 30 with 20 gone, the third row moves to
        // position 1 and kept ends at 2. Before the first gap a row is moved onto itself, which
        // leaves a unique_ptr intact. m_ids still has the old positions here and is rebuilt
        // afterwards.
        rows[kept++] = std::move(rows[i]);
    }
    if (kept == rows.size())
        return true;
    rows.resize(kept);
    IndexIds();
    m_changed = true;
    return true;
}

void MemberDirectory::MergeRows(SqlResult& reply)
{
    auto& rows = m_members.m_rows.Items();
    std::vector<int> merged;
    for (std::unique_ptr<CSqlItem>& row : reply.m_rows.Items()) {
        const DWORD id = row ? IdOf(*row) : 0;
        if (id == 0)
            continue;
        const auto known = m_rowOfId.find(id);
        if (known != m_rowOfId.end()) {
            // The row keeps its position, so m_ids and m_rowOfId stay right. If one reply names an
            // id twice, the later row wins.
            rows[size_t(known->second)] = std::move(row);
            merged.push_back(known->second);
            continue;
        }
        const size_t index = rows.size();
        try {
            rows.push_back(std::move(row));
            m_ids.Add(id);
            m_rowOfId.emplace(id, int(index));
            merged.push_back(int(index));
        } catch (const std::bad_alloc&) {
            // out of memory: the member stays unknown until the next refresh
            rows.resize(index);
            m_ids.SetSize(int(index));
        }
    }
    reply.Empty();
    UpdateCardIndex(merged);
}

void MemberDirectory::UpdateCardIndex(const std::vector<int>& merged)
{
    if (merged.empty())
        return;
    // A handful of changed members (the usual refresh) costs one pass over the index; beyond
    // that, the next lookup builds it anew.
    if (merged.size() > size_t(GetCount()) / kIndexUpdateShare) {
        m_cardIndex.Invalidate();
        return;
    }
    try {
        m_cardIndex.Update(m_members, merged);
    } catch (const std::bad_alloc&) {
        m_cardIndex.Invalidate();
    }
}

// Returns nullptr when memory runs out during the build; callers then scan the rows instead.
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

// The forms are tried in a fixed order, and a later one counts only if the earlier ones found
// nothing. An app code is decided by "parseid" alone, with no fallback to the card number.
int MemberDirectory::FindByCardId(const CString& id) const
{
    const MemberCardIndex* index = CardIndex();
    if (!index)
        return FindByCardIdByScan(m_members, id);
    const CardIdForms forms(id);
    if (forms.IsAppCode())
        return index->FindParseId(m_members, forms.appUserId);
    int found = index->FindAusweis(m_members, forms.lowered);
    if (!forms.mirrored.IsEmpty()) {
        const int mirrored = index->FindAusweis(m_members, forms.mirrored);
        // The direct and the mirrored form rank equally, so the lower row wins: hits in rows 12
        // and 5 give 5.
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
    // Finds numbers stored without leading zeros: the ID "00001234" differs from "1234" as text,
    // but both have the value 1234.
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
    // 0 stands for no refresh since the start or the last Clear. LoadCache leaves it at 0, so
    // loaded members are due for a refresh at once.
    return m_lastRefresh == 0 || GetTickCount64() - m_lastRefresh >= kRefreshIntervalMs;
}

MemberDirectory& GetMemberDirectory()
{
    // Constructed at the first call and shared by all callers.
    static MemberDirectory directory;
    return directory;
}
