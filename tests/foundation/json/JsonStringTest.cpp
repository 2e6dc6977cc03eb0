// The names and texts of the JSON nodes: every length on either side of the object's own room and of
// the pool's largest block keeps its bytes through copies, moves, assignments from a part of itself
// and the CString made on request.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "foundation/json/JsonString.h"

namespace {

template <class Text>
class JsonStrings : public ::testing::Test {};
using Sizes = ::testing::Types<JsonString<16>, JsonString<32>>;
TYPED_TEST_SUITE(JsonStrings, Sizes);

std::string Sample(size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += char('a' + i % 26);
    return text;
}

TYPED_TEST(JsonStrings, KeepTheirBytesInEveryForm)
{
    for (size_t length : { 0, 1, 14, 15, 30, 31, 126, 127, 128, 300 }) {
        const std::string text = Sample(length);
        TypeParam original(text);
        ASSERT_EQ(original.View(), text) << length;
        EXPECT_EQ(original.CStr()[length], '\0') << length;

        TypeParam copy = original;
        const CString& asked = copy.AsCString();
        EXPECT_EQ(asked.str(), text) << length;
        EXPECT_EQ(&copy.AsCString(), &asked) << "made once, then kept";
        EXPECT_EQ(copy.View(), text) << length;
        EXPECT_EQ(TypeParam(copy).View(), text) << "a copy of the CString form";

        TypeParam moved = std::move(copy);
        EXPECT_EQ(moved.View(), text) << length;
        EXPECT_TRUE(copy.IsEmpty());  // NOLINT(bugprone-use-after-move): moved-from texts are empty
        moved = original;
        EXPECT_EQ(moved.View(), text) << length;

        // A part of itself, in each form: the bytes are taken before the old ones go.
        TypeParam tail = original;
        tail.Assign(tail.View().substr(length / 2));
        EXPECT_EQ(tail.View(), text.substr(length / 2)) << length;
        tail.AsCString();
        tail.Assign(tail.View().substr(tail.View().size() / 2));
        EXPECT_EQ(tail.View(), text.substr(length / 2).substr((length - length / 2) / 2)) << length;
        const TypeParam& same = tail;
        tail = same;
        EXPECT_EQ(tail.View(), text.substr(length / 2).substr((length - length / 2) / 2)) << length;

        moved.Assign(static_cast<const char*>(nullptr));
        EXPECT_TRUE(moved.IsEmpty());
        EXPECT_EQ(moved.AsCString(), "");
    }
}

} // namespace
