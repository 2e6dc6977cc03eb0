/*
 * Encodes a table of byte strings and compares the text: four zero bytes shrink to z, a tail of n
 * bytes gives n + 1 characters, and ~> closes the output.
 */
#include "document/Ascii85.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::string bytes;
    const char* encoded;
};

TEST(Ascii85Encode, EncodesGroupsZeroGroupsAndShortTails)
{
    const Case cases[] = {
        {"", "~>"},
        {std::string(4, '\0'), "z~>"},
        {std::string(1, '\0'), "!!~>"},
        {std::string(5, '\0'), "z!!~>"},
        {"Man ", "9jqo^~>"},
        {"Man", "9jqo~>"},
        {"\xFF\xFF\xFF\xFF", "s8W-!~>"},
        {"sure.", "F*2M7/c~>"},
    };
    for (const Case& c : cases) {
        // The old content must vanish, so the encoder replaces the string instead of appending.
        std::string out = "left over";
        EXPECT_EQ(Ascii85Encode(out, reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), 1);
        EXPECT_EQ(out, c.encoded) << "bytes of length " << c.bytes.size();
    }
}

} // namespace
