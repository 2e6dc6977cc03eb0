/*
 * Turns a frame into its wire bytes and back. Encode draws a fresh key and leaves the writing to
 * EncodeWithKey; Decode parses the front of a receive buffer and changes the record only once the
 * whole frame is there. A caller can therefore repeat Decode on the same bytes with more added,
 * and after a success drop as many bytes as it returned.
 */
#include "data/net/WebSocketFrame.h"

#include <cstring>

#include "data/net/RandomBytes.h"

namespace {

constexpr uint8_t kFinBit = 0x80;
constexpr uint8_t kMaskBit = 0x80;
constexpr uint8_t kOpcodeBits = 0x0F;
constexpr uint8_t kLengthBits = 0x7F;
constexpr uint8_t kLength16 = 126;
constexpr uint8_t kLength64 = 127;

// Bytes 01 2C with a count of 2 give 1 * 256 + 44 = 300.
uint64_t ReadBigEndian(const unsigned char* bytes, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void AppendBigEndian(std::vector<unsigned char>& out, uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

} // namespace

WebSocketFrame::WebSocketFrame(int opcode, const ByteArray& payload)
    : WebSocketFrame(opcode, payload.GetData(), size_t(payload.GetSize()))
{
}

WebSocketFrame::WebSocketFrame(int opcode, const void* bytes, size_t size) : opcode(opcode), masked(true)
{
    payload.Append(static_cast<const unsigned char*>(bytes), int(size));
}

bool WebSocketFrame::Encode(ByteArray& out)
{
    FillRandomBytes(maskingKey, sizeof maskingKey);
    masked = true;
    EncodeWithKey(out, maskingKey);
    return true;
}

void WebSocketFrame::EncodeWithKey(ByteArray& out, const uint8_t key[4]) const
{
    const size_t length = size_t(payload.GetSize());
    std::vector<unsigned char>& wire = out.Vector();
    wire.clear();
    // The longest header is 14 bytes: 2 fixed, 8 of length and 4 of key.
    wire.reserve(14 + length);
    // A client never fragments what it sends.
    wire.push_back(static_cast<unsigned char>(kFinBit | (opcode & kOpcodeBits)));
    // The shortest length form is chosen: 125 gives the byte FD, 126 gives FE 00 7E, and 70000
    // gives FF followed by 00 00 00 00 00 01 11 70.
    if (length < kLength16) {
        wire.push_back(static_cast<unsigned char>(kMaskBit | length));
    } else if (length <= 0xFFFF) {
        wire.push_back(kMaskBit | kLength16);
        AppendBigEndian(wire, length, 2);
    } else {
        wire.push_back(kMaskBit | kLength64);
        AppendBigEndian(wire, length, 8);
    }
    wire.insert(wire.end(), key, key + 4);
    const unsigned char* data = payload.GetData();
    for (size_t i = 0; i < length; ++i)
        wire.push_back(static_cast<unsigned char>(data[i] ^ key[i % 4]));
}

int WebSocketFrame::Decode(const ByteArray& buffer)
{
    return Decode(buffer.GetData(), size_t(buffer.GetSize()));
}

int WebSocketFrame::Decode(const unsigned char* bytes, size_t size)
{
    if (size < 2)
        return kIncomplete;
    const bool finalFrame = (bytes[0] & kFinBit) != 0;
    const int code = bytes[0] & kOpcodeBits;
    const bool isMasked = (bytes[1] & kMaskBit) != 0;
    uint64_t length = bytes[1] & kLengthBits;
    size_t header = 2;
    if (length == kLength16) {
        header = 4;
        if (size < header)
            return kIncomplete;
        length = ReadBigEndian(bytes + 2, 2);
    } else if (length == kLength64) {
        header = 10;
        if (size < header)
            return kIncomplete;
        length = ReadBigEndian(bytes + 2, 8);
    }
    // Checked before anything is added: the length may be any 64-bit value.
    if (length > kMaxPayloadBytes || length + uint64_t(payload.GetSize()) > kMaxPayloadBytes)
        return kInvalid;
    uint8_t key[4] = {};
    if (isMasked) {
        if (size < header + 4)
            return kIncomplete;
        std::memcpy(key, bytes + header, 4);
        header += 4;
    }
    // The sum cannot overflow, since length is at most kMaxPayloadBytes here. A masked frame with
    // 5 bytes of payload has a header of 6, so 11 bytes must be present.
    if (header + length > size)
        return kIncomplete;

    // Only the payload accumulates over several calls; these fields then describe the last frame
    // read.
    fin = finalFrame;
    opcode = code;
    masked = isMasked;
    std::memcpy(maskingKey, key, 4);
    std::vector<unsigned char>& data = payload.Vector();
    // The key starts anew with each frame, so unmasking counts from where this frame's bytes begin
    // and leaves earlier payload alone.
    const size_t start = data.size();
    data.insert(data.end(), bytes + header, bytes + header + length);
    // Servers do not mask; a peer that does still means the plain bytes.
    if (isMasked) {
        for (size_t i = 0; i < length; ++i)
            data[start + i] ^= key[i % 4];
    }
    return static_cast<int>(header + length);
}

void WebSocketFrame::Reset()
{
    fin = true;
    opcode = kText;
    masked = false;
    std::memset(maskingKey, 0, sizeof maskingKey);
    payload.RemoveAll();
}
