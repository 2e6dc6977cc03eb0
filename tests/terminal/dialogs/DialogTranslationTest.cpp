// The dialogs in the languages shipped: every text of every template, in the dialog base's
// translation, whatever markup stands around its words; and the settings dialogs in English.
#include <map>
#include <string_view>
#include <vector>

#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/CodePage.h"
#include "resources/GuiResources.h"
#include "resources/LanguageFiles.h"
#include "terminal/dialogs/ClouddriveDlg.h"
#include "terminal/dialogs/LeserDlg.h"
#include "tests/terminal/dialogs/SettingsDialogFixture.h"
#include "ui/dialogs/CNewDialog.h"

namespace {

using namespace dialogtest;

// The number goes to SetCurrentLanguage, the name to Rows, so a wrong pairing would compare the
// dialogs with the rows of another language.
struct ShippedLanguage {
    int language;
    const char* file;
};
// The number 0, to which the tests return at their end, has no entry here, so the loop below
// covers only languages that replace the German texts.
const ShippedLanguage kShipped[] = {{1, "lang_vek_nl.ini"}, {2, "lang_vek_com.ini"}, {3, "lang_vek_fr.ini"}, {4, "lang_vek_es.ini"}};

// Only the letters A to Z are changed, by adding 32: 'K' (75) becomes 'k' (107). ANSI umlauts stay
// as they are, so two texts that differ in "Ü" and "ü" remain different keys.
std::string Lower(std::string text)
{
    for (char& c : text) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return text;
}

// German text -> translation, both in the ANSI code page, the German lower-cased as the table
// compares it.
std::map<std::string, std::string> Rows(const char* file)
{
    std::string_view content;
    // ASSERT_TRUE would not compile in a function that returns a value. When the file is not
    // found, the content stays empty and an empty map comes back.
    EXPECT_TRUE(resources::FindLanguageFile(file, content)) << file;
    std::map<std::string, std::string> rows;
    for (size_t start = 0; start < content.size();) {
        size_t end = content.find('\n', start);
        // A last line without a line break still counts: its end is the end of the content, and
        // the start set from it then ends the loop.
        if (end == std::string_view::npos) end = content.size();
        const std::string_view line = content.substr(start, end - start);
        start = end + 1;
        const size_t tab = line.find('\t');
        if (line.rfind("item=", 0) != 0 || tab == std::string_view::npos) continue;
        // In "item=Abbrechen", a tab and "Cancel", the tab is at 14, so 9 characters from position
        // 5 form the key and all after the tab forms the value. When a German text occurs twice,
        // emplace keeps the first row.
        rows.emplace(Lower(platform::Utf8ToAnsi(line.substr(5, tab - 5))), platform::Utf8ToAnsi(line.substr(tab + 1)));
    }
    return rows;
}

// The runs of text between a caption's markup tags, without their blanks; only those with a
// letter, which a language can say otherwise, and no web address.
std::vector<std::string> Runs(const std::string& text)
{
    // For "<h1><link>Kein Port</link>" each tag flushes what was gathered before it, the empty
    // runs are dropped, and "Kein Port" is the one result.
    std::vector<std::string> runs;
    std::string run;
    auto flush = [&] {
        const size_t first = run.find_first_not_of(' '), last = run.find_last_not_of(' ');
        if (first != std::string::npos) {
            const std::string word = run.substr(first, last - first + 1);
            const bool address = word.rfind("www.", 0) == 0 || word.find("://") != std::string::npos;
            // An address is replaced by an empty string here, so the loop has no letter to find
            // and nothing is pushed.
            for (char c : address ? std::string() : word)
                if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
                    runs.push_back(word);
                    break;
                }
        }
        run.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // A '<' without a later '>' opens no tag. It is kept as ordinary text, so the rest of the
        // caption is not lost.
        const size_t close = text[i] == '<' ? text.find('>', i) : std::string::npos;
        if (close == std::string::npos) {
            run += text[i];
            continue;
        }
        flush();
        // The loop's own increment then steps past the '>'.
        i = close;
    }
    // Text after the last tag, or a caption without tags, has no tag behind it that would flush
    // it.
    flush();
    return runs;
}

std::string WindowTextOf(HWND window)
{
    char text[1024] = {};
    ::GetWindowText(window, text, sizeof text);
    return text;
}

// In every language shipped, every template the program has, made by the dialog base with the
// terminal's control factory: each German run of a caption has its row (alone or as the
// whole caption), and where the row says it otherwise, the dialog shows it no more.
TEST_F(SettingsDialogTest, EveryTemplateTextShowsInTheLanguageShipped)
{
    const platform::gui::ResourceTables& tables = resources::GuiResources();
    for (const ShippedLanguage& shipped : kShipped) {
        // The load below names the same file for each language, so this number must be set first
        // to decide which translation is read.
        SetCurrentLanguage(shipped.language);
        ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
        const std::map<std::string, std::string> rows = Rows(shipped.file);
        for (size_t d = 0; d < tables.dialogCount; ++d) {
            const platform::gui::DialogResource& resource = tables.dialogs[d];
            CNewDialog dialog(resource.id, &owner);
            ASSERT_TRUE(dialog.Create(resource.id, &owner)) << resource.id;
            // The dialog's own caption is checked like an item's, paired with the dialog window.
            // Item texts follow with their child windows.
            std::vector<std::pair<std::string, HWND>> texts{{platform::Utf8ToAnsi(resource.caption), dialog.m_hWnd}};
            HWND child = ::GetWindow(dialog.m_hWnd, GW_CHILD);
            // Items and child windows are paired by position. The child advances in the loop
            // header so that an item skipped by continue still uses up its window; otherwise the
            // later captions would be compared with the wrong controls.
            for (unsigned i = 0; i < resource.itemCount; ++i, child = child ? ::GetWindow(child, GW_HWNDNEXT) : nullptr) {
                const platform::gui::DialogItemResource& item = resource.items[i];
                const std::string className = Lower(item.className);
                if (className == "edit" || className == "combobox" || item.caption[0] == '#') continue;
                texts.emplace_back(platform::Utf8ToAnsi(item.caption), child);
            }
            for (const auto& [german, window] : texts) {
                // The lookup uses the caption with its markup. Where such a row exists, the single
                // runs need no rows of their own.
                const bool wholeRow = rows.count(Lower(german)) > 0;
                const std::vector<std::string> shown = Runs(window ? WindowTextOf(window) : std::string());
                for (const std::string& run : Runs(german)) {
                    const auto row = rows.find(Lower(run));
                    EXPECT_TRUE(wholeRow || row != rows.end())
                        << shipped.file << ", dialog " << resource.id << ": no row for \"" << run << "\"";
                    // A word that is the same in both languages may rightly still be shown, so
                    // only a run whose own row says something else is looked for in the window.
                    if (wholeRow || row == rows.end() || Lower(row->second) == Lower(run)) continue;
                    // The run is compared with each run shown, not just the one at its position,
                    // since a translation may order its words differently.
                    for (const std::string& left : shown)
                        EXPECT_NE(Lower(left), Lower(run)) << shipped.file << ", dialog " << resource.id << ": " << german;
                }
            }
            dialog.DestroyWindow();
        }
    }
    // Language and table are shared by the whole process, so later tests would otherwise meet the
    // last language of the list.
    SetCurrentLanguage(0);
    GetTranslationTable().Clear();
}

// The base fixture is complete before English is switched on, and English is switched off again
// before the base is torn down. Dialogs created in a test body are therefore translated from the
// start.
class DialogTranslationTest : public SettingsDialogTest {
protected:
    DialogTranslationTest()
    {
        SetCurrentLanguage(2);
        GetTranslationTable().LoadBuiltIn("lang_vek_de.ini");
    }
    ~DialogTranslationTest() override
    {
        SetCurrentLanguage(0);
        GetTranslationTable().Clear();
    }
    static std::string Caption(HWND window)
    {
        char text[256] = {};
        GetWindowText(window, text, sizeof text);
        return text;
    }
};

TEST_F(DialogTranslationTest, TheTemplatesCaptionsAreTranslated)
{
    // Create makes the dialog without a modal loop, so its texts can be read directly with no
    // script of steps.
    ClouddriveDlg account(&owner);
    ASSERT_TRUE(account.Create(ClouddriveDlg::IDD, &owner));
    EXPECT_EQ(ItemText(account.m_hWnd, 1001), "<htext><h1><blue>Connect to Clouddrive");
    EXPECT_EQ(ItemText(account.m_hWnd, IDCANCEL), "Cancel");
    account.DestroyWindow();

    LeserDlg reader(&owner);
    ASSERT_TRUE(reader.Create(LeserDlg::IDD, &owner));
    EXPECT_EQ(Caption(reader.m_hWnd), "Card reader");
    EXPECT_EQ(ItemText(reader.m_hWnd, 1001), "<htext><h1><blue>Configure the reader");
    EXPECT_EQ(ItemText(reader.m_hWnd, 1002), "<htext><h1><blue>NFC tag");
    EXPECT_EQ(ItemText(reader.m_hWnd, LeserDlg::kStatusId),
              "<htext>To detect the reader automatically, simply hold a card to it now...");
    EXPECT_EQ(ItemText(reader.m_hWnd, LeserDlg::kPortLinkId), "<link>No reader connected</link>");
    reader.DestroyWindow();
}

} // namespace
