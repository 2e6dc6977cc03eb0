// The compiled-in language files against the string tables: every German text that has words
// has a row in each file, and the row keeps what the program fills in or draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/CodePage.h"
#include "platform/PrintfFormat.h"
#include "resources/LanguageFiles.h"
#include "resources/StringTable.h"

namespace {

struct LanguageFile {
    int language;
    const char* name;
};

// The numbers are the language indexes passed to SetCurrentLanguage, so each must stay paired with
// its file. Index 5 has no entry, which the last test relies on.
const LanguageFile kLanguageFiles[] = {
    {0, "lang_vek_de.ini"}, {1, "lang_vek_nl.ini"}, {2, "lang_vek_com.ini"}, {3, "lang_vek_fr.ini"}, {4, "lang_vek_es.ini"},
};

const std::regex kConversion("%[-+ #0-9.*]*(hh|h|ll|l|z)?[a-zA-Z]");
// Only capitals and slashes between square brackets count as a placeholder; brackets around
// lower-case words are ordinary text that may be translated.
const std::regex kPlaceholder("\\[[A-Z/]+\\]");
const std::regex kTag("<[^>]*>");
const std::regex kDigits("[0-9]+");

// Matches come back in text order with repeats kept, so a placeholder used twice must also appear
// twice in the translation.
std::vector<std::string> AllMatches(const std::string& text, const std::regex& pattern)
{
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// Works on its own copy. Sorting both sides lets a translation change the word order without
// failing the comparison.
std::vector<std::string> Sorted(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

// A text with no letter once its conversions are gone (a number, "%d") needs no translation.
bool HasWords(const std::string& utf8)
{
    // The conversions go first because their own letters would count as words: "%d" alone would
    // otherwise ask for a translation.
    const std::string rest = std::regex_replace(utf8, kConversion, "");
    return std::any_of(rest.begin(), rest.end(), [](char c) {
        // Bytes from 0x80 up belong to a multi-byte UTF-8 character and count as letters. The cast
        // is needed because a signed char would make them negative.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
    });
}

// The German texts of every string table (UTF-8), each once.
std::vector<std::string> GermanTexts()
{
    std::vector<std::string> texts;
    for (unsigned id : resources::StringIds()) {
        std::string_view text;
        // The order of the conditions matters: text is filled only by a successful FindString, and
        // the search for duplicates comes last because it walks the whole list.
        if (resources::FindString(id, text) && HasWords(std::string(text))
            && std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.emplace_back(text);
    }
    return texts;
}

std::string Unescape(std::string cell)
{
    for (const auto& [escape, plain] : {std::pair{"\\n", "\n"}, std::pair{"\\t", "\t"}}) {
        // Two characters become one, so the search goes on right behind the inserted character.
        for (size_t at = cell.find(escape); at != std::string::npos; at = cell.find(escape, at + 1))
            cell.replace(at, 2, plain);
    }
    return cell;
}

// German text -> translation of every item row, in UTF-8 with the cell escapes taken.
std::map<std::string, std::string> ReadRows(std::string_view content)
{
    std::map<std::string, std::string> rows;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        // The last line may lack a line feed; it then runs to the end of the content.
        if (end == std::string_view::npos)
            end = content.size();
        std::string line(content.substr(start, end - start));
        start = end + 1;
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (line.rfind("item=", 0) != 0)
            continue;
        const std::string value = line.substr(5);
        const size_t tab = value.find('\t');
        // The cells are split at the real tab before their escapes are taken. In the other order a
        // written "\t" inside the German text would become a tab and cut the cell short.
        const std::string german = Unescape(value.substr(0, tab));
        // A row without a tab gets an empty translation, which the tests then report. For a German
        // text that occurs twice, emplace keeps the first row.
        rows.emplace(german, tab == std::string::npos ? "" : Unescape(value.substr(tab + 1)));
    }
    return rows;
}

std::string Signature(const std::string& format)
{
    // A format that cannot be described still yields a comparable word, so the caller needs no
    // separate error path.
    std::string signature;
    return platform::DescribeFormat(format, signature) ? signature : "malformed";
}

size_t LineFeeds(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

std::string LowerCase(std::string text)
{
    // Changes ASCII letters only, by adding 32 ('A' 65 to 'a' 97); the bytes of UTF-8 characters
    // pass through untouched.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return text;
}

std::vector<std::string> Tags(const std::string& text)
{
    // Tags keep their order, unlike placeholders, because opening and closing tags have to nest.
    // Case is levelled, so <B> matches <b>.
    std::vector<std::string> tags = AllMatches(text, kTag);
    std::transform(tags.begin(), tags.end(), tags.begin(), LowerCase);
    return tags;
}

std::vector<std::string> Digits(const std::string& text)
{
    // Conversions are removed first so that the width in "%02d" is not taken for a number in the
    // text. Numbers may change places but must all be there.
    return Sorted(AllMatches(std::regex_replace(text, kConversion, ""), kDigits));
}

} // namespace

class LanguageFilesTest : public ::testing::Test {
protected:
    // The language and the table are global, so a test that leaves them set would change the texts
    // seen by later tests.
    void TearDown() override
    {
        SetCurrentLanguage(0);
        GetTranslationTable().Clear();
    }
};

TEST_F(LanguageFilesTest, EveryTextHasAFaithfulRowInEveryLanguage)
{
    const std::vector<std::string> texts = GermanTexts();
    // With an empty list the loops below would check nothing and still pass.
    ASSERT_FALSE(texts.empty());
    for (const LanguageFile& file : kLanguageFiles) {
        SCOPED_TRACE(file.name);
        std::string_view content;
        ASSERT_TRUE(resources::FindLanguageFile(file.name, content));
        EXPECT_NE(content.substr(0, 3), "\xEF\xBB\xBF") << "UTF-8 without a byte-order mark";
        const std::map<std::string, std::string> rows = ReadRows(content);
        for (const std::string& german : texts) {
            SCOPED_TRACE(german);
            const auto row = rows.find(german);
            // The test must stop here when the row is absent, because the next line reads through
            // the iterator.
            ASSERT_NE(row, rows.end()) << "no row";
            const std::string& translation = row->second;
            ASSERT_FALSE(translation.empty());
            if (file.language == 0) {
                EXPECT_EQ(translation, german);
            }
            EXPECT_EQ(Signature(translation), Signature(german)) << translation;
            EXPECT_EQ(Sorted(AllMatches(translation, kPlaceholder)), Sorted(AllMatches(german, kPlaceholder)))
                << translation;
            EXPECT_EQ(Tags(translation), Tags(german)) << translation;
            EXPECT_EQ(LineFeeds(translation), LineFeeds(german)) << translation;
            EXPECT_EQ(Digits(translation), Digits(german)) << translation;
            // A character without a place in the ANSI code page does not survive the way there and
            // back, so the round trip finds texts the program could not show.
            EXPECT_EQ(platform::AnsiToUtf8(platform::Utf8ToAnsi(translation)), translation)
                << "not in the language's code page: " << translation;
        }
    }
}

TEST_F(LanguageFilesTest, EachFileLoadsAndTranslatesTheProgramsTexts)
{
    const std::vector<std::string> texts = GermanTexts();
    TranslationTable& table = GetTranslationTable();
    for (const LanguageFile& file : kLanguageFiles) {
        SCOPED_TRACE(file.name);
        std::string_view content;
        ASSERT_TRUE(resources::FindLanguageFile(file.name, content));
        const std::map<std::string, std::string> rows = ReadRows(content);

        // Must come before the load: the file name passed is the German one each time, and the
        // current language decides which file is really read.
        SetCurrentLanguage(file.language);
        ASSERT_TRUE(table.LoadBuiltIn("lang_vek_de.ini")) << "the per-language name stands for every language";
        // ReadRows holds each German text once, so equal counts also show that the table dropped
        // no row.
        EXPECT_EQ(table.GetRowCount(), int(rows.size()));
        if (file.language == 0)
            continue;
        for (const std::string& german : texts) {
            const auto row = rows.find(german);
            ASSERT_NE(row, rows.end()) << german;
            // The table works with ANSI texts while the files are UTF-8, so both the key and the
            // expected result are converted.
            EXPECT_EQ(table.Lookup(platform::Utf8ToAnsi(german), file.language).str(), platform::Utf8ToAnsi(row->second))
                << german;
        }
    }
    // A string as the program shows it.
    SetCurrentLanguage(2);
    ASSERT_TRUE(table.LoadBuiltIn("lang_vek_de.ini"));
    EXPECT_EQ(TextFromId(1041), "Please sign in with your card...");
    EXPECT_EQ(LoadFormattedText(139, 7), "The reader was detected on COM 7.");
}

TEST_F(LanguageFilesTest, UnknownFileLeavesTheTableEmpty)
{
    TranslationTable& table = GetTranslationTable();
    SetCurrentLanguage(2);
    // A successful load comes first, so that the count of 0 shows the failed load cleared old
    // rows.
    ASSERT_TRUE(table.LoadBuiltIn("lang_vek_de.ini"));
    EXPECT_FALSE(table.LoadBuiltIn("lang_other_de.ini"));
    EXPECT_EQ(table.GetRowCount(), 0);
    SetCurrentLanguage(5);
    EXPECT_FALSE(table.LoadBuiltIn("lang_vek_de.ini")) << "Italian is not shipped";
}
