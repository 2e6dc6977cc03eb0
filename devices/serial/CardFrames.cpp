/*
 * Turns the unread bytes of a receive ring into card IDs, and tells a binary reader by the text of
 * its probe answer. The decoders consume what they read, so the bytes of a rejected frame are gone
 * and the caller has to poll again. A text line instead stays in the ring until its CR has
 * arrived, and one marked as mirrored goes through the bit reversal. Nothing is remembered between
 * calls except what the ring still holds.
 */
#include "devices/serial/CardFrames.h"

#include <array>

namespace {

constexpr int MaxReplyData = 40;
constexpr int MinCardReplyData = 6; // status, one further byte, at least four ID bytes

constexpr std::array<char[3], 256> MakeHexTable()
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<char[3], 256> table {};
    for (int i = 0; i < 256; ++i) {
        table[i][0] = digits[i >> 4];
        table[i][1] = digits[i & 15];
        table[i][2] = '\0';
    }
    return table;
}
constexpr std::array<char[3], 256> HexOfByte = MakeHexTable();

bool IsIdDigit(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '=';
}

// The hex digit whose four bits are those of `digit` in reverse order, in the same case;
// 0 for a character that is not a hex digit.
char MirroredDigit(char digit)
{
    static constexpr char upper[] = "084C2A6E195D3B7F";
    static constexpr char lower[] = "084c2a6e195d3b7f";
    if (digit >= '0' && digit <= '9')
        return upper[digit - '0'];
    if (digit >= 'A' && digit <= 'F')
        return upper[digit - 'A' + 10];
    if (digit >= 'a' && digit <= 'f')
        return lower[digit - 'a' + 10];
    return 0;
}

} // namespace

namespace CardFrames {

bool TakeProbeAnswer(ReceiveRing& ring)
{
    CString text;
    for (int c = ring.ReadByte(); c >= 0; c = ring.ReadByte())
        if (c >= 0x20 && c <= 0x7E)
            text += char(c);
    return text.Find("IDT") >= 0 || text.Find("IOT") >= 0 || text.Find("HF-M") >= 0;
}

CString TakePollReply(ReceiveRing& ring)
{
    int c;
    do
        c = ring.ReadByte();
    while (c >= 0 && c != FrameStart);
    if (c < 0)
        return CString();
    ring.ReadByte(); // address byte, not examined
    // On an empty ring this is -1: the copy loop does not run and the end-byte test fails, so a
    // truncated frame needs no check of its own.
    const int length = ring.ReadByte();
    uint8_t data[MaxReplyData];
    int n = 0;
    for (; n < length && n < MaxReplyData; ++n) {
        const int b = ring.ReadByte();
        if (b < 0)
            break;
        data[n] = uint8_t(b);
    }
    ring.ReadByte(); // check byte, not verified
    // The end byte in its place: a start byte among garbage does not make a frame.
    const bool framed = ring.ReadByte() == FrameEnd;
    if (!framed || n < MinCardReplyData || data[0] != 0)
        return CString();
    CString id;
    // The data 00 04 12 34 56 78 gives "78563412"; stopping at index 2 keeps the status and the
    // byte after it out of the ID.
    for (int i = n - 1; i >= 2; --i)
        id += HexOfByte[data[i]];
    return id;
}

bool TakeTextLine(ReceiveRing& ring, CString& id)
{
    // With a CR known to be unread, the loop below stops at it and leaves the next line for
    // another call.
    if (!ring.Contains(LineEnd))
        return false;
    CString digits;
    CString line;
    bool mirrored = false;
    for (int c = ring.ReadByte(); c >= 0; c = ring.ReadByte()) {
        if (c == LineEnd)
            break;
        if (IsIdDigit(c))
            digits += char(c);
        else if ((c == 'U' || c == 'u') && digits.IsEmpty())
            mirrored = true;
        if (c >= 0x20 && c <= 0x7F)
            line += char(c);
    }
    // "U12A0" sets mirrored, collects 12A0 and gives "4805"; an odd number of digits has no whole
    // bytes and stays as read.
    if (line.Left(2).CompareNoCase("QR") == 0)
        id = line;
    else if (mirrored && !digits.IsEmpty() && digits.GetLength() % 2 == 0)
        id = ReverseBitsInHexBytes(digits);
    else
        id = digits;
    return true;
}

} // namespace CardFrames

CString ReverseBitsInHexBytes(const CString& hex)
{
    const int length = hex.GetLength();
    if (length % 2 != 0)
        return hex;
    CString mirrored;
    for (int i = 0; i < length; i += 2) {
        const char high = hex[i];
        const char low = hex[i + 1];
        // Reversing a byte also swaps its halves: 12 is 0001 0010 and becomes 0100 1000, so the
        // new high digit comes from the old low one.
        const char newHigh = MirroredDigit(low);
        const char newLow = MirroredDigit(high);
        if (newHigh && newLow) {
            mirrored += newHigh;
            mirrored += newLow;
        } else {
            mirrored += high;
            mirrored += low;
        }
    }
    return mirrored;
}
