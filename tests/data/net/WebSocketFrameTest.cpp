/*
 * Checks the web-socket frame codec byte by byte in both directions. Encoding is tested with a
 * fixed key, so that the wire bytes can be foretold, and with drawn keys, which decoding has to
 * undo. Decoding is fed hand-built frames: whole, cut short, masked, and announcing too much. A
 * positive result of Decode is the number of bytes the frame took, and the payload gathers in the
 * record across calls.
 */
#include "data/net/WebSocketFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ByteArray Bytes(const std::vector<unsigned char>& bytes)
{
    ByteArray array;
    array.Append(bytes.data(), int(bytes.size()));
    return array;
}

std::string Text(const ByteArray& bytes)
{
    return std::string(bytes.GetData(), bytes.GetData() + bytes.GetSize());
}

TEST(WebSocketFrame, EncodesLengthCodesMaskAndKey)
{
    // The lengths sit on both sides of each change of form: up to 125 the code is the length
    // itself, 126 announces two more length bytes, 127 eight.
    const struct {
        size_t length;
        unsigned char code;
        size_t header;  // bytes before the masking key
    } cases[] = {
        {0, 0, 2}, {125, 125, 2}, {126, 126, 4}, {65535, 126, 4}, {65536, 127, 10},
    };
    const uint8_t key[4] = {0x11, 0x22, 0x33, 0x44};
    for (const auto& c : cases) {
        ByteArray payload;
        for (size_t i = 0; i < c.length; ++i)
            payload.Add(static_cast<unsigned char>(i * 7));
        WebSocketFrame frame(WebSocketFrame::kBinary, payload);
        ByteArray wire;
        frame.EncodeWithKey(wire, key);

        // For 126 bytes of payload: 4 of header, 4 of key and 126 masked bytes make 134.
        ASSERT_EQ(size_t(wire.GetSize()), c.header + 4 + c.length) << c.length;
        // FIN (0x80) together with the binary opcode (2).
        EXPECT_EQ(wire[0], 0x82) << c.length;
        EXPECT_EQ(wire[1], 0x80 | c.code) << c.length;
        uint64_t extended = 0;
        // The extended length is in network byte order: 65536 arrives as 00 00 00 00 00 01 00 00.
        for (size_t i = 2; i < c.header; ++i)
            extended = (extended << 8) | wire[int(i)];
        if (c.header > 2) {
            EXPECT_EQ(extended, c.length);
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(wire[int(c.header) + i], key[i]);
        // Samples the long payloads. As 997 leaves 1 when divided by 4, successive samples go
        // through all four key bytes in turn.
        for (size_t i = 0; i < c.length; i += 997)
            EXPECT_EQ(wire[int(c.header + 4 + i)] ^ key[i % 4], payload[int(i)]) << c.length << " at " << i;
    }
}

TEST(WebSocketFrame, EveryEncodeDrawsAFreshKeyThatDecodingUndoes)
{
    WebSocketFrame ping(WebSocketFrame::kPing, "dalvexm1", 8);
    ByteArray first;
    ByteArray second;
    ping.Encode(first);
    ping.Encode(second);
    // Eight bytes of payload need a two-byte header, so the key is at offsets 2 to 5.
    EXPECT_NE(Text(first).substr(2, 4), Text(second).substr(2, 4));

    WebSocketFrame decoded;
    ASSERT_EQ(decoded.Decode(second), second.GetSize());
    EXPECT_EQ(decoded.opcode, WebSocketFrame::kPing);
    EXPECT_TRUE(decoded.fin);
    EXPECT_TRUE(decoded.masked);
    EXPECT_EQ(Text(decoded.payload), "dalvexm1");
}

TEST(WebSocketFrame, DecodesServerFramesOnlyWhenWhole)
{
    // Unmasked text "hello" without FIN, then a 16-bit length frame of 300 bytes.
    ByteArray wire = Bytes({0x01, 0x05, 'h', 'e', 'l', 'l', 'o'});
    // Tries each proper prefix, from no bytes to 6 of the 7; none may leave a part of the payload
    // in the record.
    for (int cut = 0; cut < wire.GetSize(); ++cut) {
        ByteArray part = wire;
        part.RemoveAt(cut, wire.GetSize() - cut);
        WebSocketFrame frame;
        EXPECT_EQ(frame.Decode(part), WebSocketFrame::kIncomplete) << cut;
        EXPECT_TRUE(frame.payload.IsEmpty());
    }
    WebSocketFrame frame;
    ASSERT_EQ(frame.Decode(wire), 7);
    EXPECT_FALSE(frame.fin);
    EXPECT_EQ(frame.opcode, WebSocketFrame::kText);
    EXPECT_FALSE(frame.masked);
    // Decode leaves the input as it was; dropping the 7 used bytes is up to the caller.
    EXPECT_EQ(wire.GetSize(), 7);

    // FIN with opcode 0, a continuation; 0x01 0x2C is 300.
    ByteArray longer = Bytes({0x80, 126, 0x01, 0x2C});
    for (int i = 0; i < 300; ++i)
        longer.Add('x');
    // The whole frame takes 4 + 300 = 304 bytes, so this is one short. It must add nothing, or the
    // joined text checked below would be too long.
    EXPECT_EQ(frame.Decode(longer.GetData(), 303), WebSocketFrame::kIncomplete);
    ASSERT_EQ(frame.Decode(longer), 304);
    EXPECT_TRUE(frame.fin);
    EXPECT_EQ(frame.opcode, WebSocketFrame::kContinuation);
    // The payload is appended to what the record held.
    EXPECT_EQ(Text(frame.payload), "hello" + std::string(300, 'x'));
}

TEST(WebSocketFrame, AMaskedServerFrameIsUnmasked)
{
    // 0x83 is the mask bit with length 3; the frame takes 2 + 4 + 3 = 9 bytes.
    const ByteArray wire = Bytes({0x81, 0x83, 1, 2, 3, 4, 'a' ^ 1, 'b' ^ 2, 'c' ^ 3});
    WebSocketFrame frame;
    ASSERT_EQ(frame.Decode(wire), 9);
    EXPECT_EQ(Text(frame.payload), "abc");
}

TEST(WebSocketFrame, RefusesLengthsBeyondTheLimit)
{
    WebSocketFrame frame;
    // 2^63 and the first length above the limit, announced before any payload came.
    EXPECT_EQ(frame.Decode(Bytes({0x82, 127, 0x80, 0, 0, 0, 0, 0, 0, 0})), WebSocketFrame::kInvalid);
    const uint64_t above = WebSocketFrame::kMaxPayloadBytes + 1;
    std::vector<unsigned char> header {0x82, 127};
    // Highest byte first, as the eight-byte length is sent.
    for (int i = 7; i >= 0; --i)
        header.push_back(static_cast<unsigned char>(above >> (8 * i)));
    EXPECT_EQ(frame.Decode(Bytes(header)), WebSocketFrame::kInvalid);

    // What the record holds counts towards the limit.
    frame.payload.Vector().resize(WebSocketFrame::kMaxPayloadBytes - 1);
    // One byte of room is left: two more go beyond the limit, while one fills it exactly and is
    // taken, using 2 + 1 = 3 bytes of input.
    EXPECT_EQ(frame.Decode(Bytes({0x80, 2, 'a', 'b'})), WebSocketFrame::kInvalid);
    EXPECT_EQ(frame.Decode(Bytes({0x80, 1, 'a'})), 3);
}

} // namespace
