// What the framework's JSON model adds to the shared grammar: exact names, \u escapes, building,
// comparison and the member diffs of the cloud rows.
#include <gtest/gtest.h>

#include <climits>

#include "foundation/json/XJsonValue.h"

namespace {

XJsonValue Parsed(const char* text)
{
    XJsonValue value;
    // ASSERT_TRUE returns without a value and cannot be used in a function that returns one. After
    // a failure the test goes on with whatever was read.
    EXPECT_TRUE(value.Parse(text)) << text;
    return value;
}

TEST(XJsonValue, MatchesNamesExactly)
{
    // Names that differ in case are different members here, while JsonValue would find the last of
    // the three for both. Of two equal names the later one counts.
    XJsonValue value = Parsed("{\"a\":1,\"A\":2,\"a\":3}");
    EXPECT_EQ(value.Get("A").GetNumber(), 2);
    EXPECT_EQ(value.Get("a").GetNumber(), 3);
    EXPECT_FALSE(value.Has("b"));
    EXPECT_EQ(value.GetCount(), 3);
    EXPECT_EQ(value.Get("a").GetCount(), 0);
}

TEST(XJsonValue, EscapesEverythingButAsciiAndGermanLetters)
{
    XJsonValue value = Parsed("\"\\u00e9\"");
    EXPECT_EQ(value.GetText(), "\xE9");
    EXPECT_EQ(value.ToText(), "\"\\u00E9\"");
    // The German letters stay single bytes. The euro sign, the control byte and 0x7F become
    // escapes with upper-case digits, and the slash is left alone.
    value.SetText("Gr\xFC\xDF" "e \xC4\xD6\xDC\xE4\xF6 \x80\x01\x7F/");
    EXPECT_EQ(value.ToText(), "\"Gr\xFC\xDF" "e \xC4\xD6\xDC\xE4\xF6 \\u20AC\\u0001\\u007F/\"");
    EXPECT_EQ(XJsonValue::QuoteString("tab\there"), "\"tab\\there\"");
    EXPECT_EQ(XJsonValue::QuoteString(nullptr), "\"\"");
    // Names are quoted the same way.
    XJsonValue object;
    // Because the accented letters are escaped, the UTF-8 text is plain ASCII here.
    object.SetInt("\xE9t\xE9", 1);
    EXPECT_EQ(object.ToUtf8Text(), "{\"\\u00E9t\\u00E9\":1}");
}

TEST(XJsonValue, ContainersReadAsTheirJson)
{
    XJsonValue value = Parsed("{\"list\":[1,\"x\"],\"o\":{\"__type\":\"other\",\"v\":1}}");
    EXPECT_EQ(value.Get("list").GetText(), "[1,\"x\"]");
    EXPECT_EQ(value.Get("o").GetText(), "{\"__type\":\"other\",\"v\":1}");
}

TEST(XJsonValue, BuildsValues)
{
    XJsonValue row;
    // A fresh value takes its kind from its first use: SetInt makes it an object, AppendInt below
    // makes one a list.
    row.SetInt("id", 7);
    row.SetString("stamp", "now()");
    row.Set("flag", XJsonValue(true));
    EXPECT_EQ(row.ToText(), "{\"id\":7,\"stamp\":\"now()\",\"flag\":true}");

    XJsonValue ids;
    ids.AppendInt(3);
    XJsonValue named("x");
    named.SetName("kept");
    ids.Append(named);
    EXPECT_EQ(ids.ToText(), "[3,\"x\"]");
    // A list element keeps its name although the list does not write it.
    EXPECT_EQ(ids.At(1).GetName(), "kept");
    ids.Append(ids);  // a copy of itself, taken before it grows
    EXPECT_EQ(ids.ToText(), "[3,\"x\",[3,\"x\"]]");

    XJsonValue text(5);
    text.SetName("n");
    // SetText changes the type from integer to string but leaves the name. Null gives an empty
    // string here, whereas SetString with a null text stores the JSON null.
    text.SetText("five");
    EXPECT_EQ(text.GetType(), JsonType::String);
    EXPECT_EQ(text.GetName(), "n");
    text.SetText(nullptr);
    EXPECT_EQ(text.ToText(), "\"\"");

    XJsonValue container("keeps its text");
    // Turning a value into a container does not clear its old string, which GetString still
    // returns although ToText no longer shows it. Types other than containers are refused and
    // change nothing.
    EXPECT_TRUE(container.MakeContainer(JsonType::Object));
    EXPECT_EQ(container.GetType(), JsonType::Object);
    EXPECT_EQ(container.GetString(), "keeps its text");
    EXPECT_EQ(container.ToText(), "{}");
    EXPECT_FALSE(container.MakeContainer(JsonType::String));
    EXPECT_EQ(container.GetType(), JsonType::Object);

    XJsonValue copy(row);
    // The copy was made before this change and must not share its nodes with the row.
    row.Get("id").SetText("changed");
    EXPECT_EQ(copy.Get("id").GetNumber(), 7);
}

TEST(XJsonValue, GetIntReadsLeadingDigitsOfStrings)
{
    // Strings are read up to the first character that does not belong to the number, after leading
    // blanks, and saturate at the int range. A decimal returns its hundredths, so 12.5 gives 1250
    // and not 12.
    const struct {
        const char* json;
        int value;
    } cases[] = {
        { "\"12abc\"", 12 }, { "\"  -7\"", -7 }, { "\"x1\"", 0 }, { "\"99999999999\"", INT_MAX },
        { "12.5", 1250 }, { "true", 1 }, { "null", 0 }, { "[4]", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parsed(c.json).GetInt(), c.value) << c.json;
}

TEST(XJsonValue, ComparesByTheRightSidesType)
{
    // Unordered means that none of the three operators holds. Code that takes "neither less nor
    // greater" for equal would therefore treat "a" and "A" as the same, which == does not.
    enum Expect { Less, Equal, Greater, Unordered };
    // The left side is converted to the type on the right: "5x" against 6 is compared as 5.
    // Decimals are compared by value, so 12.00 equals 12 and 12.5 is greater. In text a comma also
    // serves as the decimal point and what follows the number is ignored, so "12,50 EUR" equals
    // 12.5. Against true, "1" is equal but 2 is less.
    const struct {
        const char* left;
        const char* right;
        Expect expect;
    } cases[] = {
        { "5", "5", Equal },
        { "\"5\"", "5", Equal },
        { "\"5x\"", "6", Less },
        { "12.00", "12", Equal },
        { "12.5", "12", Greater },
        { "\"abc\"", "\"ABD\"", Less },
        { "\"a\"", "\"A\"", Unordered },  // == is exact, < and > ignore case
        { "false", "true", Less },
        { "true", "false", Greater },
        { "\"1\"", "true", Equal },
        { "2", "true", Less },
        { "\"12,50 EUR\"", "12.5", Equal },
        { "12", "12.5", Less },
        { "12.5", "12.50", Equal },
        { "null", "0.01", Less },
        { "[1]", "\"[1]\"", Equal },
    };
    for (const auto& c : cases) {
        const XJsonValue left = Parsed(c.left), right = Parsed(c.right);
        EXPECT_EQ(left == right, c.expect == Equal) << c.left << " == " << c.right;
        EXPECT_EQ(left < right, c.expect == Less) << c.left << " < " << c.right;
        EXPECT_EQ(left > right, c.expect == Greater) << c.left << " > " << c.right;
    }
}

TEST(XJsonValue, ReducesAndMergesRows)
{
    const XJsonValue cached = Parsed("{\"id\":4,\"stamp\":\"2024-01-01 00:00:00\",\"name\":\"Anna\",\"min\":10}");
    XJsonValue changed = Parsed("{\"id\":4,\"stamp\":\"now()\",\"name\":\"Anna\",\"min\":\"10\",\"max\":20}");
    XJsonValue::NameList equal;
    // The names come in the order of the changed row. The stamp differs and "max" does not exist
    // in the cached row, so neither is listed.
    changed.CollectEqualMembers(cached, equal);
    ASSERT_EQ(equal.GetCount(), 3);
    EXPECT_EQ(equal[0], "id");
    EXPECT_EQ(equal[1], "name");
    EXPECT_EQ(equal[2], "min");  // string forms are compared, not types

    equal.RemoveAt(0);  // the id stays in the request
    changed.RemoveMembers(equal);
    EXPECT_EQ(changed.ToText(), "{\"id\":4,\"stamp\":\"now()\",\"max\":20}");

    XJsonValue row = cached;
    // Merge replaces a member at its place and adds new ones at the end; members the other row
    // does not have stay. Set would have left two stamps.
    row.Merge(Parsed("{\"stamp\":\"2024-02-02 10:00:00\",\"max\":20}"));
    EXPECT_EQ(row.ToText(), "{\"id\":4,\"stamp\":\"2024-02-02 10:00:00\",\"name\":\"Anna\",\"min\":10,\"max\":20}");

    XJsonValue scalar(3);
    // A value that is not an object becomes one, and its former content, the 3, is dropped.
    scalar.Merge(Parsed("{\"a\":1}"));
    EXPECT_EQ(scalar.ToText(), "{\"a\":1}");
}

TEST(XJsonValue, RemovesEveryMemberOfARemovedName)
{
    XJsonValue value = Parsed("{\"a\":1,\"b\":2,\"a\":3,\"c\":4}");
    XJsonValue::NameList names;
    // Both members called "a" go, not only the one a lookup would find. A name that does not occur
    // is ignored, and the rest keeps its order.
    names.Add("a");
    names.Add("x");
    value.RemoveMembers(names);
    EXPECT_EQ(value.ToText(), "{\"b\":2,\"c\":4}");
}

} // namespace
