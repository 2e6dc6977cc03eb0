// The text grammar and tree operations both JSON models share, and what JsonValue does its own way.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "foundation/json/JsonValue.h"
#include "foundation/json/XJsonValue.h"
#include "platform/CodePage.h"

namespace {

// Each TYPED_TEST below is compiled once per model, with TypeParam standing for JsonValue and then
// for XJsonValue. Only behaviour both models share belongs here; where they differ, a test either
// asks the model, as QuotedByRule does with kEscapeNonAscii, or stands in a TEST of one model.
template <class Model>
class BothModels : public ::testing::Test {};
using Models = ::testing::Types<JsonValue, XJsonValue>;
TYPED_TEST_SUITE(BothModels, Models);

struct TextCase {
    const char* input;
    const char* written;  // nullptr: the text does not read
};

TYPED_TEST(BothModels, ReadsAndWritesTheGrammar)
{
    // Reading ends with the first complete value and ignores the rest: "nullx" reads as null and
    // "012" as 0. Inside a list the same digits fail, because after the 0 neither a comma nor a
    // bracket follows. Decimals are written with one place when the second is zero, so 0.995
    // rounds up and comes out as "1.0".
    const TextCase cases[] = {
        { "[]", "[]" },
        { "{}", "{}" },
        { " \t\r\n[ 1 , 2 ]x", "[1,2]" },
        { "{\"a\" : 1 , \"b\":[true,false,null]}", "{\"a\":1,\"b\":[true,false,null]}" },
        { "[1,]", nullptr },
        { "{\"a\":1,}", nullptr },
        { "[1 2]", nullptr },
        { "{\"a\" 1}", nullptr },
        { "{a:1}", nullptr },
        { "[1", nullptr },
        { "", nullptr },
        { "tru", nullptr },
        { "TRUE", "true" },
        { "Null", "null" },
        { "nullx", "null" },
        { "12", "12" },
        { "-7", "-7" },
        { "12.0", "12.0" },
        { "1.5", "1.5" },
        { "-0.05", "-0.05" },
        { "0.995", "1.0" },
        { "1.050", "1.05" },
        { "012", "0" },
        { "[012]", nullptr },
        { "1e5", "1" },
        { "+1", nullptr },
        { ".5", nullptr },
        { "-", nullptr },
        { "-x", nullptr },
        { "1.", nullptr },
        { "\"a\\\"b\\\\c\\/d\"", "\"a\\\"b\\\\c/d\"" },
        { "\"\\b\\f\\n\\r\\t\"", "\"\\b\\f\\n\\r\\t\"" },
        { "\"line\nfeed\"", "\"line\\nfeed\"" },
        { "\"\\u0041\\u004a\"", "\"AJ\"" },
        { "\"\\u0000\"", nullptr },
        { "\"\\u12G4\"", nullptr },
        { "\"\\u12\"", nullptr },
        { "\"\\q\"", nullptr },
        { "\"open", nullptr },
        { "\"\\", nullptr },
        // Outside the 32-bit range a number saturates and the rest of the document still reads.
        { "[2147483647,2147483648,-2147483648,-99999999999999999999]", "[2147483647,2147483647,-2147483648,-2147483648]" },
        { "{\"ts\":1700000000000,\"id\":5}", "{\"ts\":2147483647,\"id\":5}" },
        { "[21474836.47,99999999.99,-21474836.48,-99999999.999]", "[21474836.47,21474836.47,-21474836.48,-21474836.48]" },
    };
    for (const TextCase& c : cases) {
        TypeParam value;
        const bool ok = value.Parse(c.input);
        EXPECT_EQ(ok, c.written != nullptr) << c.input;
        // The second condition matters when a text reads although it should not: the check above
        // has reported that already, and a null pointer must not reach the comparison.
        if (ok && c.written) {
            EXPECT_EQ(value.ToText(), c.written) << c.input;
        }
    }
}

TYPED_TEST(BothModels, ReadsNumbersToHundredths)
{
    // A decimal is held as an int counting hundredths, so GetNumber gives 150 for 1.5. The third
    // place rounds: 0.125 becomes 13 hundredths, 0.1249 becomes 12. GetText keeps two places
    // ("12.00") where ToText writes "12.0", so the two forms are not interchangeable. Beyond the
    // int range the hundredths saturate, as -21474836.49 shows.
    const struct {
        const char* input;
        int type;
        int number;
        const char* stringForm;
    } cases[] = {
        { "12", JsonType::Integer, 12, "12" },
        { "12.0", JsonType::Decimal, 1200, "12.00" },
        { "1.5", JsonType::Decimal, 150, "1.50" },
        { "-0.05", JsonType::Decimal, -5, "-0.05" },
        { "0.995", JsonType::Decimal, 100, "1.00" },
        { "1.050", JsonType::Decimal, 105, "1.05" },
        { "0.125", JsonType::Decimal, 13, "0.13" },
        { "0.1249", JsonType::Decimal, 12, "0.12" },
        { "-21474836.49", JsonType::Decimal, INT_MIN, "-21474836.48" },
    };
    for (const auto& c : cases) {
        TypeParam value;
        ASSERT_TRUE(value.Parse(c.input)) << c.input;
        EXPECT_EQ(value.GetType(), c.type) << c.input;
        EXPECT_EQ(value.GetNumber(), c.number) << c.input;
        EXPECT_EQ(value.GetText(), c.stringForm) << c.input;
    }
}

TYPED_TEST(BothModels, FormatsDecimalsWithOneOrTwoPlaces)
{
    // The second place is left out only when it is zero: 1230 gives "12.3", 1234 gives "12.34".
    // Values between -99 and -1 need their sign written separately, since -5 / 100 is 0 and would
    // lose it. INT_MIN is here because it cannot be negated within an int.
    const struct {
        int hundredths;
        const char* text;
    } cases[] = {
        { 1200, "12.0" }, { 0, "0.0" }, { -300, "-3.0" }, { 1230, "12.3" }, { 50, "0.5" },
        { -50, "-0.5" }, { 1234, "12.34" }, { 5, "0.05" }, { -5, "-0.05" }, { INT_MIN, "-21474836.48" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypeParam::FormatDecimal(c.hundredths), c.text) << c.hundredths;
}

TYPED_TEST(BothModels, NestingBeyondTheLimitFailsCleanly)
{
    // nested(3) gives "[[[]]]", so the argument is the number of lists open at the deepest point.
    // The limit itself must still read and one more must fail.
    auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
    TypeParam value;
    EXPECT_TRUE(value.Parse(nested(kJsonMaxDepth).c_str()));
    EXPECT_FALSE(value.Parse(nested(kJsonMaxDepth + 1).c_str()));
    // A reader that called itself for each bracket without a limit would run out of stack here
    // instead of returning false.
    EXPECT_FALSE(value.Parse(std::string(1000000, '[').c_str()));
    EXPECT_FALSE(value.Parse(std::string(500000, '{').insert(0, "{\"a\":").c_str()));
}

TYPED_TEST(BothModels, ParseKeepsTheNameAndReplacesTheRest)
{
    TypeParam value;
    // This member must be gone after the parse, while the name set next stays: a node's name is
    // its place in the parent, not part of the text being read.
    value.SetString("old", "x");
    value.SetName("row");
    ASSERT_TRUE(value.Parse("[1]"));
    EXPECT_EQ(value.GetName(), "row");
    EXPECT_EQ(value.ToText(), "[1]");
    // A failed parse does not bring back the former content, here the list [1]. Callers have to
    // look at the result before they use the value.
    EXPECT_FALSE(value.Parse("{\"a\":1,\"b\":"));
    EXPECT_EQ(value.Get("a").GetNumber(), 1);  // the partial result up to the error
}

TYPED_TEST(BothModels, FailedLookupsReturnAFreshMissingValue)
{
    TypeParam value;
    ASSERT_TRUE(value.Parse("{\"s\":\"text\",\"list\":[1]}"));
    TypeParam& missing = value.Get("s").Get("x");  // a string has no members
    EXPECT_EQ(missing.GetType(), JsonType::Missing);
    // Writing through a failed lookup is allowed and has no effect on the tree, so a caller that
    // does not check its lookup cannot damage the document.
    missing.SetString("written", "into the missing value");
    EXPECT_EQ(value.Get("s").GetText(), "text");

    // Index 5 is past the two members, so this lookup fails too and hands out the same object,
    // emptied again. A reference from a failed lookup therefore holds its content only until the
    // next failed lookup on that thread.
    TypeParam& again = value.At(5);
    EXPECT_EQ(&again, &missing);
    EXPECT_EQ(again.GetType(), JsonType::Missing);
    EXPECT_FALSE(again.Has("written"));
    // A missing value is written as an empty string, not as null.
    EXPECT_EQ(again.ToText(), "\"\"");
    EXPECT_EQ(value.Get("list").At(-1).GetType(), JsonType::Missing);
    EXPECT_EQ(value.ToText(), "{\"s\":\"text\",\"list\":[1]}");
}

TYPED_TEST(BothModels, EveryThreadHasItsOwnMissingValue)
{
    TypeParam value;
    // This reference is kept across the worker's run, to show that a failed lookup on another
    // thread neither empties nor changes it.
    TypeParam& mine = value.Get("absent");
    mine.SetString("a", "main thread");
    const TypeParam* theirs = nullptr;
    bool theirsWasClean = false;
    // The worker stores its findings in locals of this thread. The join orders those writes before
    // the checks below, so no lock is needed.
    std::thread([&] {
        TypeParam other;
        TypeParam& missing = other.Get("absent");
        theirs = &missing;
        theirsWasClean = !missing.Has("a");
        missing.SetString("b", "worker");
    }).join();
    // Only the addresses are compared. The worker's value belongs to a thread that has ended, so
    // the pointer must not be followed.
    EXPECT_NE(theirs, &mine);
    EXPECT_TRUE(theirsWasClean);
    EXPECT_TRUE(mine.Has("a"));
    EXPECT_FALSE(mine.Has("b"));
}

TYPED_TEST(BothModels, SetKeepsDuplicatesAndTheLastOneWins)
{
    TypeParam value;
    // SetString adds a member even when the name exists; it does not replace. Both stay in the
    // text in the order they were added, and Get finds the later one. A null text becomes the JSON
    // value null, not an empty string.
    value.SetString("a", "first");
    value.SetString("a", "second");
    value.SetString("n", nullptr);
    EXPECT_EQ(value.ToText(), "{\"a\":\"first\",\"a\":\"second\",\"n\":null}");
    EXPECT_EQ(value.Get("a").GetText(), "second");

    TypeParam list;
    ASSERT_TRUE(list.Parse("[1,2]"));
    list.SetString("b", "x");  // not an object yet: cleared first
    EXPECT_EQ(list.ToText(), "{\"b\":\"x\"}");
}

TYPED_TEST(BothModels, CopiesAreDeepAndMayComeFromTheSameTree)
{
    TypeParam doc;
    ASSERT_TRUE(doc.Parse("{\"a\":{\"b\":[1,{\"c\":\"d\"}]}}"));
    TypeParam copy;
    copy.Assign(doc);
    // The change is made three levels down in the source, so a copy that shared any of its nodes
    // would show it.
    doc.Get("a").Get("b").At(1).SetString("c", "changed");
    EXPECT_EQ(copy.ToText(), "{\"a\":{\"b\":[1,{\"c\":\"d\"}]}}");

    // The source lives inside the target: it must be copied before the target is cleared.
    copy.Assign(copy.Get("a").Get("b"));
    EXPECT_EQ(copy.ToText(), "[1,{\"c\":\"d\"}]");
    // The argument refers to the first element of the very list that Set clears to make an object.
    // It has to be copied before the clearing, or the 1 would be lost.
    copy.Set("first", copy.At(0));
    EXPECT_EQ(copy.ToText(), "{\"first\":1}");

    // NewValue hands over an owned empty object, unlike a failed lookup, whose value stays with
    // the thread.
    auto fresh = TypeParam::NewValue();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->ToText(), "{}");
    EXPECT_TRUE(fresh->Parse("[true]"));
    ASSERT_TRUE(copy.GetChildren());
    // CopyFrom adds to the children already there. The list element has no name, so in the object
    // it turns up as a member with an empty one.
    EXPECT_TRUE(copy.GetChildren()->CopyFrom(*fresh->GetChildren()));
    EXPECT_EQ(copy.ToText(), "{\"first\":1,\"\":true}");
}

TYPED_TEST(BothModels, StringFormOfTypedObjects)
{
    // The value of "__type" is matched without regard to case. A date reads as its "iso", a
    // pointer as its "objectId", and a file as its "url" if it has one, otherwise as its "name".
    // If the member is absent the text is empty.
    const struct {
        const char* input;
        const char* stringForm;
    } cases[] = {
        { "{\"__type\":\"Date\",\"iso\":\"2024-05-01 10:00:00\"}", "2024-05-01 10:00:00" },
        { "{\"__type\":\"POINTER\",\"objectId\":\"X7\"}", "X7" },
        { "{\"__type\":\"file\",\"name\":\"a.jpg\"}", "a.jpg" },
        { "{\"__type\":\"file\",\"name\":\"a.jpg\",\"url\":\"http://h/a.jpg\"}", "http://h/a.jpg" },
        { "{\"__type\":\"date\"}", "" },
    };
    for (const auto& c : cases) {
        TypeParam value;
        ASSERT_TRUE(value.Parse(c.input));
        EXPECT_EQ(value.GetText(), c.stringForm) << c.input;
    }
}

TYPED_TEST(BothModels, SurrogateHalvesBecomeTheDefaultCharacter)
{
    TypeParam value;
    ASSERT_TRUE(value.Parse("\"\\ud83d\\ude00 \\u4e2d\""));
    EXPECT_EQ(value.GetText(), "?? ?");
}

TYPED_TEST(BothModels, EscapesFollowTheCodePage)
{
    // The code page is shared state that decides which byte an escape becomes. It is set back to
    // Western at the end for the tests that follow.
    platform::SetAnsiCodePage(platform::kCodePageCentralEurope);
    TypeParam value;
    ASSERT_TRUE(value.Parse("\"\\u0141\""));  // L with stroke
    EXPECT_EQ(value.GetText(), "\xA3");
    platform::SetAnsiCodePage(platform::kCodePageWestern);
}

// The writer against its rules applied byte by byte: every byte value at every place of a run
// long enough for the word-wise scan (before, inside and after a word), in names and values, and
// appended to text already in the string, which stays.
template <class Model>
std::string QuotedByRule(const std::string& text)
{
    std::string out = "\"";
    // The byte has to be unsigned: as a signed char, everything from 0x80 up would be negative and
    // the range test below would take it for a control character.
    for (const unsigned char b : text) {
        const char* shortEscape = b == '"' ? "\\\"" : b == '\\' ? "\\\\" : b == '\b' ? "\\b" : b == '\t' ? "\\t"
            : b == '\n' ? "\\n" : b == '\f' ? "\\f" : b == '\r' ? "\\r" : nullptr;
        // The umlauts in both cases and the sharp s, as Western code page bytes. Even the model
        // that escapes non-ASCII characters writes these seven raw.
        const bool german = b == 0xC4 || b == 0xD6 || b == 0xDC || b == 0xDF || b == 0xE4 || b == 0xF6 || b == 0xFC;
        if (shortEscape) {
            out += shortEscape;
        } else if (Model::kEscapeNonAscii && (b < 0x20 || b >= 0x7F) && !german) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(platform::AnsiByteToUnicode(b, platform::GetAnsiCodePage())));
            out += escape;
        } else {
            // A model that does not escape non-ASCII also gets here with control bytes that have
            // no short form, such as 0x01.
            out += char(b);
        }
    }
    return out + "\"";
}

TYPED_TEST(BothModels, WritesEveryByteByTheModelsRuleWhereverItStands)
{
    // Zero is left out because it would end the text passed to SetString. With words of eight
    // bytes, the places are the start and the inside of the first word, both ends of the second,
    // and the four bytes left over after it.
    for (int b = 1; b < 256; ++b)
        for (size_t at : { size_t(0), size_t(5), size_t(8), size_t(15), size_t(19) }) {
            std::string text(20, 'k');
            text[at] = char(b);
            TypeParam value;
            value.SetString(text.c_str(), text.c_str());
            std::string out = "prefix";
            value.AppendText(out);
            const std::string quoted = QuotedByRule<TypeParam>(text);
            ASSERT_EQ(out, "prefix{" + quoted + ":" + quoted + "}") << "byte " << b << " at " << at;
        }
    TypeParam big;
    // The lengths run from 0 to 96 and start again, so the output grows in uneven steps and its
    // buffer is outgrown at changing places within a member.
    for (int i = 0; i < 2000; ++i)
        big.SetString(std::to_string(i).c_str(), std::string(size_t(i % 97), 'x').c_str());
    TypeParam read;
    ASSERT_TRUE(read.Parse(big.ToText()));
    EXPECT_EQ(read.ToText(), big.ToText()) << "a text grown many times over reads back the same";
}

// The reader's word-wise scan of strings: a quote, a backslash or any other byte at either end and
// inside texts of lengths on both sides of a word and of the node's own room for names and texts,
// each text starting at every place within a word, as a member name and as a value.
TYPED_TEST(BothModels, ReadsEveryByteWhereverItStands)
{
    // 7, 8 and 9 lie around one word, 14 and 15 around the room of a 16-byte text, 30 and 31
    // around that of a 32-byte one. For length 1 the three places are the same.
    for (size_t length : { 1, 7, 8, 9, 14, 15, 30, 31, 40 })
        for (size_t at : { size_t(0), length / 2, length - 1 })
            for (int b = 1; b < 256; ++b) {
                std::string text(length, 'k');
                text[at] = char(b);
                std::string quoted;
                for (const char c : text) {
                    // Only these two bytes need a backslash. Control bytes go in raw, which the
                    // reader accepts, so every byte value passes through the scan itself.
                    if (c == '"' || c == '\\')
                        quoted += '\\';
                    quoted += c;
                }
                // Leading blanks are skipped by the reader but move the name along in memory.
                // Eight shifts cover each offset within an eight-byte word.
                for (size_t skew = 0; skew < 8; ++skew) {
                    const std::string json = std::string(skew, ' ') + "{\"" + quoted + "\":\"" + quoted + "\"}";
                    TypeParam value;
                    ASSERT_TRUE(value.Parse(json.c_str())) << "byte " << b << " at " << at << " of " << length;
                    ASSERT_EQ(value.At(0).GetName().str(), text) << "byte " << b << " at " << at << " of " << length;
                    ASSERT_EQ(value.At(0).GetString().str(), text) << "byte " << b << " at " << at << " of " << length;
                }
            }
}

// A tree read on a worker, with long texts and a name asked for there, is read and freed on
// another thread, as the posted live changes are; and one built here is freed on a worker.
TYPED_TEST(BothModels, TreesPassBetweenThreads)
{
    // The texts differ in length on purpose: the name has 34 characters and the values 200 and 40,
    // so none of them fits within the node itself.
    const std::string text = "{\"a member name longer than its room\":\"" + std::string(200, 'x') + "\",\"n\":[\""
        + std::string(40, 'y') + "\",7]}";
    std::unique_ptr<TypeParam> tree;
    std::thread([&] {
        tree = TypeParam::NewValue();
        ASSERT_TRUE(tree->Parse(text.c_str()));
        // Asking for the name makes its CString on the worker, so the tree handed over also holds
        // memory of that kind from the other thread.
        EXPECT_EQ(tree->At(0).GetName(), "a member name longer than its room");
    }).join();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->ToText(), text);
    EXPECT_EQ(tree->Get("n").At(0).GetString().GetLength(), 40);
    // Frees on this thread what the worker allocated.
    tree.reset();

    auto built = std::make_unique<TypeParam>();
    built->SetString("a member name longer than its room", std::string(100, 'z').c_str());
    // The result is not needed; the call makes the node keep a CString, which the worker then has
    // to free.
    built->At(0).GetString();
    // The capture takes over ownership, and the lambda is mutable because reset changes what it
    // captured. The tree is freed inside the thread, before the join returns.
    std::thread([owned = std::move(built)]() mutable { owned.reset(); }).join();
}

TEST(JsonValue, MatchesNamesIgnoringCase)
{
    JsonValue value;
    // The names "a", "A" and "a" count as one here, so each lookup finds the third member, at
    // index 2 with the value 3. Ignoring case also covers the umlaut, 0xC4 against 0xE4.
    ASSERT_TRUE(value.Parse("{\"a\":1,\"A\":2,\"a\":3,\"\xc4rger\":4}"));
    EXPECT_EQ(value.Get("a").GetNumber(), 3);
    EXPECT_EQ(value.Get("A").GetNumber(), 3);
    EXPECT_EQ(value.Get("\xe4RGER").GetNumber(), 4);
    EXPECT_FALSE(value.Has("aa"));
    EXPECT_EQ(value.GetChildren()->IndexOf("A"), 2);
    // The child list answers an index out of range with an Empty value, whereas At of the value
    // itself gives a Missing one.
    EXPECT_EQ(value.GetChildren()->At(9).GetType(), JsonType::Empty);
}

TEST(JsonValue, WritesBytesAsTheyAre)
{
    JsonValue value;
    ASSERT_TRUE(value.Parse("\"\\u00e9\x01\x80\""));
    EXPECT_EQ(value.GetText(), "\xE9\x01\x80");
    EXPECT_EQ(value.ToText(), "\"\xE9\x01\x80\"");
}

TEST(JsonValue, ContainersHaveNoStringForm)
{
    JsonValue value;
    // An object has a text only if its "__type" is a known one; "other" is not. XJsonValue returns
    // the JSON of such values instead, so code moved from one model to the other sees different
    // texts.
    ASSERT_TRUE(value.Parse("{\"list\":[1],\"o\":{\"__type\":\"other\"}}"));
    EXPECT_EQ(value.GetText(), "");
    EXPECT_EQ(value.Get("list").GetText(), "");
    EXPECT_EQ(value.Get("o").GetText(), "");
    value.SetBool("flag", true);
    EXPECT_EQ(value.Get("flag").GetText(), "true");
}

TEST(JsonValue, Utf8AtTheEdges)
{
    JsonValue value;
    // The literal is split before the "e" because a hex escape takes all hex digits that follow,
    // and the letter would become part of it. The euro sign is three bytes in UTF-8 and the single
    // byte 0x80 in the Western code page.
    ASSERT_TRUE(value.ParseUtf8("{\"name\":\"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\"}"));
    EXPECT_EQ(value.Get("name").GetText(), "Gr\xFC\xDF" "e \x80");
    EXPECT_EQ(value.ToUtf8Text(), "{\"name\":\"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\"}");
    EXPECT_FALSE(value.ParseUtf8(nullptr));
}

} // namespace
