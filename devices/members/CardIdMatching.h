#pragma once
// The comparisons between a card ID as a reader delivers it and the card number ("ausweis") a
// studio stored for a member. Readers deliver the same card in several forms: upper or lower
// case, the bits of each byte mirrored (10-character IDs), the byte pairs in reverse order, or
// the card's decimal number.
//
// Threads: any; the last ID that MatchesCardId saw is kept per thread.
#include "platform/CString.h"
#include "platform/WinTypes.h"

// True when ausweis equals the ID ignoring case, or, for an ID of exactly 10 characters, equals
// the ID with the bits of every byte mirrored (ReverseBitsInHexBytes). An empty ausweis or ID
// never matches. The mirrored form is computed once per new ID, not once per comparison.
bool MatchesCardId(const CString& ausweis, const CString& id);

// The mirrored form that MatchesCardId compares with: the empty text unless the ID has exactly
// 10 characters.
CString MirroredCardId(const CString& id);

// For an even length, the two-character pairs in reverse order ("12AB34CD" -> "CD34AB12");
// an odd length is returned unchanged.
CString ReverseBytePairs(const CString& text);

// A stored card number read as a decimal number: only when the text is digits alone once
// blanks around it are trimmed, so that "12345ABC" or "12345 9" never stand for 12345.
// False for any other text and for a value above 32 bits.
bool ReadCardNumber(const CString& ausweis, DWORD& number);

// True when the text is empty or every character is a decimal digit.
bool IsAllDigits(const CString& text);

// The forms in which the rules compare one read ID, computed once per lookup.
struct CardIdForms {
    explicit CardIdForms(const CString& id);

    // An app code with an app user id inside is compared with "parseid" only.
    bool IsAppCode() const { return !appUserId.IsEmpty(); }

    CString appUserId;
    CString lowered;        // the ID in lower case (by the code page)
    CString mirrored;       // MirroredCardId of the lower-case ID
    CString reversedPairs;  // an even length of at least 8: ReverseBytePairs of it, else empty
    bool tryNumber = false; // at most 8 characters, all decimal digits
    DWORD number = 0;       // then their value
};
