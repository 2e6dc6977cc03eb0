/*
 * Answers a card lookup by walking the rows once per rule, and tries the next rule only when the
 * one before found no row. A match under an earlier rule therefore wins even if a later rule would
 * fit a row nearer the top.
 */
#include "devices/members/MemberScan.h"

#include "devices/members/CardIdMatching.h"

namespace {

const CString kParseId = "parseid";
const CString kAusweis = "ausweis";

template <typename Matches>
int FirstRow(const SqlResult& rows, const CString& field, Matches matches)
{
    for (int i = 0; i < rows.GetCount(); ++i)
        if (matches(rows.GetRow(i).GetString(field)))
            return i;
    return -1;
}

} // namespace

int FindByCardIdByScan(const SqlResult& rows, const CString& id)
{
    const CardIdForms forms(id);
    // An app code ends here even without a match, so it is never compared with card numbers.
    if (forms.IsAppCode())
        return FirstRow(rows, kParseId, [&](const CString& parseId) { return parseId.CompareNoCase(forms.appUserId) == 0; });
    const int matched = FirstRow(rows, kAusweis, [&](const CString& ausweis) { return MatchesCardId(ausweis, forms.lowered); });
    if (matched >= 0)
        return matched;
    if (!forms.reversedPairs.IsEmpty()) {
        const int reversed = FirstRow(rows, kAusweis, [&](const CString& ausweis) {
            return ausweis.CompareNoCase(forms.reversedPairs) == 0;
        });
        if (reversed >= 0)
            return reversed;
    }
    return forms.tryNumber ? FindByAusweisNumberByScan(rows, forms.number) : -1;
}

int FindByAusweisNumberByScan(const SqlResult& rows, DWORD number)
{
    if (number == 0)
        return -1;
    return FirstRow(rows, kAusweis, [number](const CString& ausweis) {
        DWORD value = 0;
        // A field that ReadCardNumber rejects is skipped, so the zero in value never counts as a
        // match.
        return ReadCardNumber(ausweis, value) && value == number;
    });
}
