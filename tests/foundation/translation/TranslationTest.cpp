/*
 * Loads translation rows from in-memory lines and checks what lookups, resource texts and
 * formatted texts give back. The lines go through LoadLines into one table shared by the whole
 * process, and the text functions then read that table according to the current language. The
 * language therefore has to be set before a per-language file is loaded and before texts are read.
 * Language 0 is German, which is both the lookup key and the text shown when no usable translation
 * exists. The tests at the end cover the stateless helpers for file names, entities, searching and
 * accents.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"

namespace {

CStringArray Lines(std::initializer_list<const char*> lines)
{
    CStringArray out;
    for (const char* line : lines)
        out.Add(line);
    return out;
}

} // namespace

class TranslationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Language and table outlive the test object, so both are put back here; otherwise rows of
        // one test would answer lookups in the next.
        SetCurrentLanguage(0);
        GetTranslationTable().Clear();
    }
    TranslationTable& table = GetTranslationTable();
};

TEST_F(TranslationTest, PerLanguageFileFillsGermanAndTheCurrentLanguage)
{
    SetCurrentLanguage(3);
    // The language code in the name follows the current language, here 3 for fr, although the
    // caller passes the de name.
    EXPECT_EQ(TranslationTable::ResolveFileName("lang_vek_de.ini"), "lang_vek_fr.ini");
    // In a per-language file the first cell is German and the second belongs to the current
    // language. Keys match in either case, entities and UTF-8 are decoded, a written \n becomes a
    // line break and a trailing \r is dropped. The row spelled "item =" with a blank is not taken,
    // as its lookup below shows.
    table.LoadLines(Lines({
                        "item=Abbrechen\tAnnuler",
                        "ITEM=Gr&#246;&#223;e\tTaille \xC3\xA9tendue",
                        "item=Nur Deutsch",
                        "item =Schl\xC3\xBCssel\tcl\xC3\xA9",
                        "item=Zwei\\nZeilen\tDeux\\nlignes\r",
                        "item=abbrechen\tsecond row never used",
                        "item=\tno German text",
                        "no equals sign",
                    }),
        "lang_vek_de.ini");
    // Keys and results hold one byte per character, so the UTF-8 pair C3 A9 comes back as E9. The
    // literal is split before the e because a hex escape would otherwise take that letter as
    // another digit.
    struct Case { const char* german; const char* shown; } cases[] = {
        {"Abbrechen", "Annuler"},
        {"ABBRECHEN", "Annuler"},
        {"Gr\xF6\xDF" "e", "Taille \xE9tendue"},
        {"Nur Deutsch", "Nur Deutsch"},
        {"Schl\xFCssel", "Schl\xFCssel"},
        {"Zwei\nZeilen", "Deux\nlignes"},
        {"Unbekannt", "Unbekannt"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.Lookup(c.german, 3), c.shown) << c.german;
    // The file filled only column 3, so language 2 falls back to the German text.
    EXPECT_EQ(table.Lookup("Abbrechen", 2), "Abbrechen");
    EXPECT_EQ(table.GetRowCount(), 5);
}

TEST_F(TranslationTest, MultiLanguageFileSwitchesToTabsAndDecodingOnUtf8Line)
{
    SetCurrentLanguage(2);
    // A name without a known language code means one column per language, counted from 0:
    // "Ja#Ja#Yes" puts Yes in column 2. Cells are split at # until the utf8=1 line and at tabs
    // after it.
    table.LoadLines(Lines({
                        "item=Ja#Ja#Yes",
                        "item=Gr\xC3\xBC\xC3\x9F" "e#Groet#Greeting",
                        "utf8=0",
                        "Utf8=1",
                        "item=Nein\tNee\tNo\tNon\tNo\tNo\tNie\tExtra",
                        "item=Gr\xC3\xBC\xC3\x9F" "e\tGroet\tGreeting &#8364;",
                    }),
        "lang_mylib.ini");
    EXPECT_EQ(table.Lookup("Ja", 2), "Yes");
    EXPECT_EQ(table.Lookup("Ja", 3), "Ja") << "columns 3-6 stay empty";
    EXPECT_EQ(table.Lookup("Nein", 6), "Nie");
    EXPECT_EQ(table.Lookup("Nein", 3), "Non");
    // Before the utf8 line the cell is taken byte for byte, after it decoded.
    EXPECT_EQ(table.Lookup("Gr\xC3\xBC\xC3\x9F" "e", 2), "Greeting");
    // Decoding turns C3 BC into the single byte FC, so this key differs from the one above, and
    // &#8364; becomes the euro byte 80.
    EXPECT_EQ(table.Lookup("Gr\xFC\xDF" "e", 2), "Greeting \x80");
}

TEST_F(TranslationTest, TextsAreTranslatedOnlyOutsideGerman)
{
    SetCurrentLanguage(2);
    table.LoadLines(Lines({"item=%02d:%02d Uhr\t%02d:%02d h", "item=Preis [PREIS]\tPrice [PREIS]"}), "lang_vek_de.ini");
    CString text;
    ASSERT_TRUE(LoadText(text, 29020));
    EXPECT_EQ(text, "%02d:%02d h");
    EXPECT_EQ(LoadFormattedText(29020, 9, 5), "09:05 h");
    CString price("Preis [PREIS]");
    // The row is found by the text with its placeholder still in it, and the value goes in
    // afterwards. Filling in first would search for "Preis 5,00", which has no row.
    EXPECT_TRUE(TranslateText(price, "[PREIS]", "5,00"));
    EXPECT_EQ(price, "Price 5,00");

    // The English row is still loaded; language 0 alone brings the German text back.
    SetCurrentLanguage(0);
    EXPECT_EQ(LoadFormattedText(29020, 9, 5), "09:05 Uhr");
    EXPECT_EQ(TextFromId(29020), "%02d:%02d Uhr");
}

TEST_F(TranslationTest, FormatUsesTranslationOnlyWithTheSameConversions)
{
    SetCurrentLanguage(2);
    // A translation is used as a format only if its conversions fit the arguments of the German
    // one. "%n" would write through an argument, "%s" would read a number as a pointer, and
    // "%02d%%" has one conversion because %% takes no argument. A width of 1024 is still accepted,
    // while a precision of 2000 is refused.
    struct Case { const char* translation; std::string expected; } cases[] = {
        {"%02d:%02d h", "09:05 h"},
        {"%s:%s", "09:05 Uhr"},
        {"%02d h", "09:05 Uhr"},
        {"%02d:%02d:%02d", "09:05 Uhr"},
        {"%n%n", "09:05 Uhr"},
        {"%02d%%", "09:05 Uhr"},
        {"%ld:%02d", "09:05 Uhr"},
        {"%999999999d:%02d", "09:05 Uhr"},  // would ask for a gigabyte
        {"%02d:%.2000d", "09:05 Uhr"},
        {"%02d:%1024d", "09:" + std::string(1023, ' ') + "5"},
        {"%02lc:%02d", "09:05 Uhr"},  // a wide character in place of the number
    };
    for (const auto& c : cases) {
        // Each load has to take the place of the previous one: the %1024d case shows its own
        // translation although earlier passes loaded rows for the same German text.
        table.LoadLines(Lines({CString("item=%02d:%02d Uhr\t") + c.translation}), "lang_vek_de.ini");
        EXPECT_EQ(LoadFormattedText(29020, 9, 5), c.expected.c_str()) << c.translation;
    }
    // A call whose arguments do not fit the German format prints the text as it stands.
    EXPECT_EQ(LoadFormattedText(29020, "nine", 5), "%02d:%02d Uhr");
    EXPECT_EQ(LoadFormattedText(29020), "%02d:%02d Uhr");
}

TEST_F(TranslationTest, MissingResources)
{
    // A missing resource leaves an output argument untouched, while the functions that return a
    // text give an empty one.
    CString text("kept");
    EXPECT_FALSE(LoadText(text, 65000));
    EXPECT_EQ(text, "kept");
    FormatText(text, 65000, 1);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(LoadFormattedText(65000, 1), "");
    EXPECT_EQ(TextFromId(0), "");
    EXPECT_EQ(TextFromId(65000), "");
}

TEST(TranslationHelpers, FileLanguageAndCodes)
{
    // The code is read after the underscore in either case, and the extension does not matter, as
    // "lang_pl.txt" shows. Unknown codes give -1, the result for the multi-language file
    // "lang_mylib.ini" too.
    struct Case { const char* name; int language; } cases[] = {
        {"lang_vek_de.ini", 0}, {"lang_vek_FR.ini", 3}, {"lang_vek_com.ini", 2}, {"lang_mylib.ini", -1},
        {"lang_x.ini", -1}, {"lang.ini", -1}, {"a.b_pl", -1}, {"lang_pl.txt", 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslationTable::GetFileLanguage(c.name), c.language) << c.name;
    // A number past the last language falls back to de, whereas -1 stands for the current
    // language.
    EXPECT_EQ(GetLanguageCode(7), "de");
    EXPECT_EQ(GetLanguageCode(6), "pl");
    SetCurrentLanguage(2);
    EXPECT_EQ(GetLanguageCode(-1), "com");
    // These tests have no fixture to restore the language, so it is reset by hand.
    SetCurrentLanguage(0);
}

TEST(TranslationHelpers, EntitiesSearchAndAccents)
{
    // Numeric entities become UTF-8, even without the closing semicolon. One without digits
    // vanishes, and numbers above 65535 or too long for an integer become the replacement
    // character EF BF BD. Named entities stay as they are.
    struct Case { const char* in; const char* out; } entities[] = {
        {"&#8364;", "\xE2\x82\xAC"}, {"&#65;&#66", "AB"}, {"a&#233;b", "a\xC3\xA9" "b"}, {"&amp;", "&amp;"},
        {"&#;x", "x"}, {"&#128512;", "\xEF\xBF\xBD"}, {"&#99999999999999;", "\xEF\xBF\xBD"},
    };
    for (const auto& c : entities) {
        CString text(c.in);
        TranslationTable::DecodeEntities(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
    EXPECT_EQ(FindNoCase("Hallo Welt", "WELT", 0), 6);
    // The match begins at 6, so a search from 7 misses it. Starts beyond the length of 10 or below
    // zero give -1 as well.
    EXPECT_EQ(FindNoCase("Hallo Welt", "WELT", 7), -1);
    EXPECT_EQ(FindNoCase("Hallo Welt", "WELT", 11), -1);
    EXPECT_EQ(FindNoCase("Hallo Welt", "WELT", -1), -1);
    EXPECT_EQ(FindNoCase("GR\xD6SSE", "\xF6", 0), 2);
    // Umlauts and sharp s become two letters, other accented letters lose their accent, and the
    // euro byte has no plain letter and stays.
    CString word("Gr\xF6\xDF" "e Se\xF1or \xC9t\xE9 \x80");
    TransliterateAccents(word);
    EXPECT_EQ(word, "Groesse Senor Ete \x80");
}
