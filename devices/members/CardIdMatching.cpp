/*
 * Turns a read card ID into the forms it may be stored in and compares them with stored card
 * numbers. MatchesCardId tests one pair and covers the direct and the mirrored form, while
 * CardIdForms prepares the forms for a whole lookup. Both take the mirrored form from
 * MirroredCardId, so they agree on which IDs have one.
 */
#include "devices/members/CardIdMatching.h"

#include "devices/live/AppCode.h"
#include "devices/serial/CardFrames.h"
#include "foundation/text/ParseHelpers.h"

namespace {

constexpr int kMirroredIdLength = 10;
constexpr int kReversedPairsMinLength = 8;
constexpr int kNumberMaxLength = 8;
constexpr const char* kBlanks = " \t\r\n";

} // namespace

CString MirroredCardId(const CString& id)
{
    return id.GetLength() == kMirroredIdLength ? ReverseBitsInHexBytes(id) : CString();
}

bool MatchesCardId(const CString& ausweis, const CString& id)
{
    thread_local CString lastId;
    thread_local CString lastMirrored;
    if (ausweis.IsEmpty() || id.IsEmpty())
        return false;
    // A scan of many members with one ID mirrors the bits once; both cached texts start empty,
    // which is a matching pair.
    if (!(id == lastId)) {
        lastId = id;
        lastMirrored = MirroredCardId(id);
    }
    return ausweis.CompareNoCase(id) == 0
        || (!lastMirrored.IsEmpty() && ausweis.CompareNoCase(lastMirrored) == 0);
}

CString ReverseBytePairs(const CString& text)
{
    const int length = text.GetLength();
    if (length % 2 != 0)
        return text;
    CString reversed;
    reversed.str().reserve(size_t(length));
    for (int i = length - 2; i >= 0; i -= 2) {
        reversed += text[i];
        reversed += text[i + 1];
    }
    return reversed;
}

bool ReadCardNumber(const CString& ausweis, DWORD& number)
{
    CString digits(ausweis);
    digits.Trim(kBlanks);
    // The empty test is needed because IsAllDigits accepts the empty text.
    if (digits.IsEmpty() || !IsAllDigits(digits))
        return false;
    unsigned long long value = 0;
    for (int i = 0; i < digits.GetLength(); ++i) {
        value = value * 10 + unsigned(digits[i] - '0');
        // Tested after each digit, so the next multiplication cannot overflow 64 bits: 4294967295
        // passes, 4294967296 is refused and number stays unchanged.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    number = DWORD(value);
    return true;
}

bool IsAllDigits(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

CardIdForms::CardIdForms(const CString& id)
{
    if (::IsAppCode(id)) {
        appUserId = ParseAppCode(id);
        if (!appUserId.IsEmpty())
            return;
    }
    // An app code that yields no user id falls through to here and is treated as an ordinary card
    // ID.
    lowered = id;
    lowered.MakeLower();
    mirrored = MirroredCardId(lowered);
    const int length = lowered.GetLength();
    if (length >= kReversedPairsMinLength && length % 2 == 0)
        reversedPairs = ReverseBytePairs(lowered);
    // The empty ID passes too, but ReadCardNumber refuses it and number stays 0, for which
    // MemberCardIndex finds no row.
    tryNumber = length <= kNumberMaxLength && IsAllDigits(lowered);
    if (tryNumber)
        ReadCardNumber(lowered, number);
}
