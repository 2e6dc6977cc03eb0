#pragma once
// The terminal's copy of the studio's members as the member service's web API delivers them:
// one row (CSqlItem) per member, in the order they first arrived, with their "id" values in
// the same order. Refresh asks only for the members changed since the last server time stamp
// and drops members the service no longer lists; the cache file (data/rows/RowCacheFile.h) carries the
// rows from one run to the next. FindByCardId matches a read card ID or app code with a member
// (rules in MemberScan.h), through an index that is rebuilt after the rows change.
//
// Member fields used here: "id" (numeric), "ausweis" (the card number: hex ID or decimal),
// "parseid" (the app user id), "standort" (location id); "typ" and "grp" are read by the
// terminal page.
//
// Threads: the user-interface thread alone (start-up, the terminal page, shut-down); no lock.
#include <unordered_map>
#include <vector>

#include "data/rows/SqlResult.h"
#include "devices/members/MemberCardIndex.h"
#include "devices/members/UncertainBookings.h"
#include "foundation/time/CDateTime.h"
#include "foundation/containers/MyDWordArray.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class MemberDirectory {
public:
    static constexpr const char* kCacheFileName = "vek_member.cache";
    // The terminal page refreshes before a lookup when the last refresh is this old.
    static constexpr ULONGLONG kRefreshIntervalMs = 300000;

    MemberDirectory() = default;
    MemberDirectory(const MemberDirectory&) = delete;
    MemberDirectory& operator=(const MemberDirectory&) = delete;

    // Empties ids and rows, empties the stamp and zeroes the last refresh; the changed flag
    // keeps its value.
    void Clear();

    // One "member.php" exchange: with full false and a stamp, only the members changed since
    // the stamp; with full true every member, replacing the rows. Afterwards, when the number of
    // rows differs from the service's "count", members the service no longer lists are dropped
    // (DropDeleted), and a full refresh follows when the numbers still differ. False without a
    // session, when the service cannot be reached or does not answer "result" 1; the directory
    // then stays as it was.
    bool Refresh(bool full);
    // One "getids.php" exchange: removes every member whose id the service does not list.
    // False, with nothing removed, when the request fails or the reply lacks "ids".
    bool DropDeleted();

    // Books a fee as a sale on the member's account ("addbon.php"): article -21 (sunbed) or -20
    // (drink), the price in cents, the VAT rate of the index (0-2) into the studio's rates, the
    // member's location. True when the service accepted it. PrepareBooking, then
    // SendFeeBooking (below).
    bool BookFee(DWORD memberId, int article, int price, int vatIndex);
    // The booking as it will be sent: the rate of the index (0 outside 0-2) and the member's
    // location (0 for a member the directory does not hold).
    FeeBookingRequest PrepareBooking(DWORD memberId, int article, int price, int vatIndex) const;

    // Loads the cache file from the data folder, replacing everything; rows without a usable
    // "id" (missing, empty, not a number: it reads as 0) are left out, as a refresh leaves them
    // out. False, with the directory empty, for a missing or damaged file; true clears the
    // changed flag unless rows were left out.
    bool LoadCache();
    // Writes the cache file (deletes it when there are no members) and clears the changed flag.
    // False when it cannot be written; the old file then stays.
    bool SaveCache();

    // Merges rows as a "member.php" reply lists them: a row whose "id" is new is appended, one
    // whose "id" is known replaces that member's row in its place; rows with id 0 are skipped.
    // The rows are taken out of the reply, which is left empty. Does not touch the changed flag,
    // the stamp or the last refresh.
    void MergeRows(SqlResult& reply);

    // The row index of the member the card ID or app code belongs to, or -1.
    int FindByCardId(const CString& id) const;
    // The first row whose "ausweis" is digits alone (blanks around them aside) with this value;
    // -1 for 0 or none.
    int FindByAusweisNumber(DWORD number) const;
    // The row index of the member with this "id", or -1.
    int FindById(DWORD id) const;

    int GetCount() const { return m_members.GetCount(); }
    // The row; an empty row outside the rows.
    const CSqlItem& GetRow(int index) const { return m_members.GetRow(index); }
    const CMyDWordArray& GetIds() const { return m_ids; }
    const SqlResult& GetRows() const { return m_members; }

    // GetTickCount64 of the last refresh that got an answer; 0 = never.
    ULONGLONG GetLastRefresh() const { return m_lastRefresh; }
    // True when never refreshed or the last refresh is kRefreshIntervalMs old or more.
    bool IsRefreshDue() const;
    // The server time of the last answered refresh minus 1 second; empty = never.
    const CDateTime& GetStamp() const { return m_stamp; }
    // True while the rows differ from the cache file.
    bool IsChanged() const { return m_changed; }

private:
    // Removes the rows whose "id" reads as 0; true when there were any.
    bool DropRowsWithoutId();
    // Rebuilds the id lookup after rows were loaded or removed.
    void IndexIds();
    // After rows at these indices were replaced or appended.
    void UpdateCardIndex(const std::vector<int>& merged);
    const MemberCardIndex* CardIndex() const;

    ULONGLONG m_lastRefresh = 0;
    bool m_changed = false;
    CDateTime m_stamp;
    CMyDWordArray m_ids;
    SqlResult m_members{false};
    std::unordered_map<DWORD, int> m_rowOfId;  // first row of each id
    mutable MemberCardIndex m_cardIndex;
};

// The process-wide directory, built empty on first use.
MemberDirectory& GetMemberDirectory();

// Sends a prepared booking with the process-wide session; true when the service accepted it.
// The request is sent again only when it cannot have reached the service, so that no member is
// charged twice for one choice. The staff's list (UncertainBookings.h) gets the booking's line
// before the request goes out and a second one with its outcome; a booking whose outcome is
// unknown (time-out, status 400 or more, a reply without "result") fails. Without a session
// nothing is sent or listed. Any thread: the request ends early when the thread's abort scope
// asks (data/HttpAbort.h), and its outcome is then unknown.
bool SendFeeBooking(FeeBookingRequest booking);
