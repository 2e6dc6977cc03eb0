// A caption's translation: its own row first, else each run of text between its tags.
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/CaptionTranslation.h"

namespace {

TEST(CaptionTranslationTest, TheWholeCaptionsRowElseEachRunBetweenTheTags)
{
    uitest::ScopedEnglish english({"Abbrechen\tCancel", "Starten\tStart", "Gebühr\tFee",
                                   "<htext><h1>Gebühr\t<htext><h1>The fee", "nur mit\tonly with"});
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"Starten", "Start"},
        {"<btext><h1><link>Abbrechen</link>", "<btext><h1><link>Cancel</link>"},
        {"<htext><h1>Geb\xFChr", "<htext><h1>The fee"},               // its own row
        {"<b> Abbrechen </b>nur mit<link>Geb\xFChr", "<b> Cancel </b>only with<link>Fee"},
        {"<link>Unbekannt</link>", "<link>Unbekannt</link>"},          // no row: as it is
        {"3 < 4 Abbrechen", "3 < 4 Abbrechen"},                        // a "<" without ">" is text
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TranslateCaption(c.caption, 2), c.shown) << c.caption;
    EXPECT_EQ(TranslateCaption("<h1>Abbrechen", 0), "<h1>Abbrechen") << "German stays as authored";
}

} // namespace
