#pragma once
// One RFC 6455 frame: the wire form a client sends and the decoder of what a peer sends.
// It works on bytes only, so that any byte stream can carry it (a TCP socket, a TLS stream).
//
// Wire form (big-endian):
//   byte 0      FIN (bit 7), three reserved bits, opcode (bits 0-3)
//   byte 1      MASK (bit 7), length code (bits 0-6): the length itself below 126,
//               126: a 16-bit length follows, 127: a 64-bit length follows
//   [2 or 8]    extended length
//   [4]         masking key when MASK is set; payload byte i is XORed with key byte i mod 4
//   payload
//
// A record belongs to one thread at a time.
#include <cstddef>
#include <cstdint>

#include "foundation/bytes/ByteArray.h"

class WebSocketFrame {
public:
    enum Opcode : int {
        kContinuation = 0,
        kText = 1,
        kBinary = 2,
        kClose = 8,
        kPing = 9,
        kPong = 10,
    };

    // The largest payload a decoded frame may announce, and the most that Decode collects in
    // one record: a peer cannot make the client hold more than this.
    static constexpr uint64_t kMaxPayloadBytes = uint64_t(16) << 20;

    // Decode results other than a byte count.
    static constexpr int kIncomplete = 0;
    static constexpr int kInvalid = -1;

    // An empty record: FIN, text, not masked, no payload.
    WebSocketFrame() = default;
    // A frame to send: FIN, masked, a copy of the payload.
    WebSocketFrame(int opcode, const ByteArray& payload);
    WebSocketFrame(int opcode, const void* payload, size_t size);

    // Replaces out by the frame's wire form, masked with a new random key (kept in the record).
    // Always true.
    bool Encode(ByteArray& out);
    // As Encode, with the given masking key.
    void EncodeWithKey(ByteArray& out, const uint8_t key[4]) const;

    // Reads one frame from the front of the bytes into the record. The payload is appended to
    // what the record holds already; a masked payload is unmasked. Returns the number of bytes
    // the frame occupies, kIncomplete while the bytes do not hold it whole, or kInvalid when it
    // announces more than kMaxPayloadBytes (with what the record holds). The bytes themselves are
    // not changed.
    int Decode(const ByteArray& buffer);
    int Decode(const unsigned char* bytes, size_t size);

    // Back to the empty record.
    void Reset();

    bool IsControl() const { return (opcode & 0x8) != 0; }

    bool fin = true;
    int opcode = kText;
    bool masked = false;
    uint8_t maskingKey[4] = {};
    ByteArray payload;
};
