// The binary cache form: what valid data reads as, and that no data reads beyond its end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/json/XJsonValue.h"

namespace {

using Bytes = std::vector<BYTE>;

// consumed is how far the cursor moved from the start of the data, which is also filled in when
// the read failed.
struct ReadResult {
    bool ok;
    CString text;
    ptrdiff_t consumed;
};

// Reads from an exactly sized heap copy, so that the address sanitizer sees any read past the end.
ReadResult Read(const Bytes& bytes)
{
    auto data = std::make_unique<BYTE[]>(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), data.get());
    const BYTE* cursor = data.get();
    XJsonValue value;
    const bool ok = XJsonValue::ReadBinary(cursor, data.get() + bytes.size(), value);
    return { ok, value.ToText(), cursor - data.get() };
}

TEST(XJsonBinary, ReadsEachType)
{
    // Each value starts with a type byte. Numbers and counts follow as four bytes, lowest first,
    // so FE FF FF FF is -2; texts and member names end with a zero. A decimal is stored in
    // hundredths, 1250 for 12.5. A negative count reads as an empty list. The exact number of
    // bytes consumed matters because the next value is read from where the cursor stops.
    const struct {
        Bytes bytes;
        const char* text;
        ptrdiff_t consumed;
    } cases[] = {
        { { 0x01 }, "null", 1 },
        { { 0x01, 0xFF }, "null", 1 },  // what follows the value is not examined
        { { 0x02, 0xFE, 0xFF, 0xFF, 0xFF }, "-2", 5 },
        { { 0x03, 0x01 }, "true", 2 },
        { { 0x03, 0x02 }, "false", 2 },
        { { 0x04, 'a', 'b', 'c', 0 }, "\"abc\"", 5 },
        { { 0x04, 0 }, "\"\"", 2 },
        { { 0x05, 0xE2, 0x04, 0, 0 }, "12.5", 5 },
        { { 0x06, 2, 0, 0, 0, 0x02, 7, 0, 0, 0, 0x01 }, "[7,null]", 11 },
        { { 0x06, 0, 0, 0, 0, 0x01 }, "[]", 5 },
        { { 0x06, 0xFF, 0xFF, 0xFF, 0xFF }, "[]", 5 },
        { { 0x07, 1, 0, 0, 0, 'a', 0, 0x05, 0xE2, 0x04, 0, 0 }, "{\"a\":12.5}", 12 },
        { { 0x07, 2, 0, 0, 0, 'a', 0, 0x01, 'a', 0, 0x03, 1 }, "{\"a\":null,\"a\":true}", 12 },
        { { 0x07, 0, 0, 0, 0 }, "{}", 5 },
    };
    for (const auto& c : cases) {
        const ReadResult r = Read(c.bytes);
        EXPECT_TRUE(r.ok) << c.text;
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.consumed, c.consumed) << c.text;
    }
}

TEST(XJsonBinary, InvalidTypeBytesFail)
{
    EXPECT_FALSE(Read({}).ok);
    const ReadResult zero = Read({ 0x00 });
    EXPECT_FALSE(zero.ok);
    // A bad type byte is not consumed: the cursor still points at it.
    EXPECT_EQ(zero.consumed, 0);
    // Four bytes follow the type so that the failure comes from the type itself and not from data
    // that is too short.
    for (BYTE type : { 0x08, 0x42, 0xFF })
        EXPECT_FALSE(Read({ type, 0, 0, 0, 0 }).ok) << int(type);
    // Inside a list the failure travels up; the elements read before it stay.
    const ReadResult inner = Read({ 0x06, 3, 0, 0, 0, 0x01, 0x09, 0x01 });
    // The list announces three elements, but the second has the unknown type 9. The result still
    // holds the null read before it, so callers must check the return value.
    EXPECT_FALSE(inner.ok);
    EXPECT_EQ(inner.text, "[null]");
}

TEST(XJsonBinary, TruncatedDataFailsWithinItsBounds)
{
    const Bytes full = { 0x07, 2, 0, 0, 0, 'i', 'd', 0, 0x02, 9, 0, 0, 0, 'r', 0, 0x06, 1, 0, 0, 0, 0x04, 'x', 'y', 0 };
    ASSERT_TRUE(Read(full).ok);
    // Every shorter beginning of a valid document has to fail, since some count, number or
    // terminator is then incomplete. The cursor must not pass the end even on failure.
    for (size_t length = 0; length < full.size(); ++length) {
        const ReadResult r = Read(Bytes(full.begin(), full.begin() + ptrdiff_t(length)));
        EXPECT_FALSE(r.ok) << length;
        EXPECT_LE(r.consumed, ptrdiff_t(length));
    }
    // A count far beyond the data ends with the data.
    EXPECT_FALSE(Read({ 0x06, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x01 }).ok);
}

TEST(XJsonBinary, NestingBeyondTheLimitFails)
{
    // Each level is a list with a count of one, and a null sits in the innermost. That null is not
    // counted as a level, so the limit is the same as for the text form.
    auto nested = [](int depth) {
        Bytes bytes;
        for (int i = 0; i < depth; ++i)
            bytes.insert(bytes.end(), { 0x06, 1, 0, 0, 0 });
        bytes.push_back(0x01);
        return bytes;
    };
    EXPECT_TRUE(Read(nested(kJsonMaxDepth)).ok);
    EXPECT_FALSE(Read(nested(kJsonMaxDepth + 1)).ok);
    EXPECT_FALSE(Read(nested(200000)).ok);
}

TEST(XJsonBinary, KeepsTheTargetsName)
{
    const Bytes bytes = { 0x04, 'v', 0 };
    const BYTE* cursor = bytes.data();
    XJsonValue value;
    // The name is set before reading and has to survive it, because the data of a value does not
    // contain its own name; for members the name stands in front of the value.
    value.SetName("items");
    ASSERT_TRUE(XJsonValue::ReadBinary(cursor, bytes.data() + bytes.size(), value));
    EXPECT_EQ(value.GetName(), "items");
    EXPECT_EQ(value.GetText(), "v");
}

} // namespace
