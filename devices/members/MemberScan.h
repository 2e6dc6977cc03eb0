#pragma once
// The card-ID rules applied to the member rows one by one, in row order. This is what every
// lookup of the member directory must give; the directory answers from its index
// (MemberCardIndex.h) and falls back to these scans when the index cannot be built. Any thread,
// on rows that it alone uses.
#include "data/rows/SqlResult.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// An app code ("QR...") with an app user id inside: the first row whose "parseid" equals it
// ignoring case, nothing else. Any other ID, lower-cased: the first row whose "ausweis"
// MatchesCardId; for an even length of at least 8, the first whose "ausweis" equals the byte
// pairs in reverse order; for at most 8 decimal digits, FindByAusweisNumberByScan. -1 for none.
int FindByCardIdByScan(const SqlResult& rows, const CString& id);

// The first row whose "ausweis" is digits alone with this value (ReadCardNumber); -1 for 0.
int FindByAusweisNumberByScan(const SqlResult& rows, DWORD number);
