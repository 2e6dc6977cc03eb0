#pragma once
// Wire formats of the card readers.
//
// Binary readers answer framed requests:
//   AA | 00 (any value in replies) | L | L data bytes (a reply's first is the status) | check | BB
// where check is the XOR of L and the data bytes (sent, never verified on receipt).
// Text readers send one line per card: hexadecimal digits (optionally "U" first, for a reader
// that sends the bits of each byte mirrored) or an app code starting "QR", ended by CR.
//
// The decoders take bytes from a receive ring on the consumer side.
#include <cstdint>

#include "devices/serial/ReceiveRing.h"
#include "platform/CString.h"

namespace CardFrames {

constexpr uint8_t FrameStart = 0xAA;
constexpr uint8_t FrameEnd = 0xBB;
constexpr uint8_t LineEnd = 0x0D;

constexpr uint8_t ProbeRequest[] = {0xAA, 0x00, 0x01, 0x86, 0x87, 0xBB};
constexpr uint8_t PollRequest[] = {0xAA, 0x00, 0x03, 0x25, 0x52, 0x00, 0x74, 0xBB};
// Sent to a reader that did not answer the probe as a binary reader.
constexpr char TextReaderCommand[] = "x\r\n";

// Reads every unread byte; true when their printable part names a binary reader.
bool TakeProbeAnswer(ReceiveRing& ring);

// Takes one reply to the poll request: drops bytes before the start byte, then reads the frame.
// The card ID (upper-case hex of the ID bytes, last byte first), or empty for a reply without a
// card (status not 0), a short reply, one whose end byte is not in its place, or none.
CString TakePollReply(ReceiveRing& ring);

// Takes one line, up to and including its CR, and gives its card ID (possibly empty).
// False without touching the ring when no complete line is unread.
bool TakeTextLine(ReceiveRing& ring, CString& id);

} // namespace CardFrames

// Mirrors the bit order of every byte of a hex text ("12" -> "48", "A0" -> "05"), keeping the
// case of each digit; pairs that are not two hex digits are copied, an odd length is returned
// unchanged.
CString ReverseBitsInHexBytes(const CString& hex);
