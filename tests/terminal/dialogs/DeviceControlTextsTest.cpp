// The texts of the device control dialogs in other languages: every text of their templates has
// its row in each language file (the dialog base translates them when a dialog starts), and the
// texts the dialog sets itself are translated too.
#include <string>
#include <string_view>

#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/gui/WinResources.h"
#include "resources/LanguageFiles.h"
#include "terminal/dialogs/RelaisDlg.h"
#include "tests/terminal/dialogs/DeviceControlFixture.h"

namespace {

using dialogtest::DeviceControlTest;
using dialogtest::NestedModalScript;

// A text with words outside its markup tags needs a translation.
bool HasWords(std::string_view text)
{
    bool inTag = false;
    for (const char c : text) {
        if (c == '<' || c == '>') inTag = c == '<';
        else if (!inTag && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return true;
    }
    return false;
}

TEST_F(DeviceControlTest, EveryTemplateTextHasARowInEachLanguageFile)
{
    for (const char* file : {"lang_vek_de.ini", "lang_vek_nl.ini", "lang_vek_com.ini", "lang_vek_fr.ini", "lang_vek_es.ini"}) {
        std::string_view content;
        ASSERT_TRUE(resources::FindLanguageFile(file, content)) << file;
        const std::string rows = "\n" + std::string(content);
        for (UINT id : {319u, 323u, 324u}) {
            const platform::gui::DialogResource* dialog = platform::gui::FindDialogTemplate(id);
            ASSERT_NE(dialog, nullptr) << id;
            std::vector<std::string> texts{dialog->caption};
            for (unsigned i = 0; i < dialog->itemCount; ++i) texts.emplace_back(dialog->items[i].caption);
            for (const std::string& text : texts)
                if (HasWords(text))
                    EXPECT_NE(rows.find("\nitem=" + text + "\t"), std::string::npos) << file << ": " << text;
        }
    }
}

// English from the compiled-in language files while the object lives.
struct ScopedEnglishFiles {
    ScopedEnglishFiles() { SetCurrentLanguage(2); }
    ~ScopedEnglishFiles()
    {
        SetCurrentLanguage(0);
        GetTranslationTable().Clear();
    }
};

TEST_F(DeviceControlTest, TheDialogSpeaksTheLanguageShown)
{
    ScopedEnglishFiles english;
    ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini")) << "read in the English version";
    GetRelais().SetDriverType(Relais::WebRelay);
    RelaisDlg dialog(&owner);
    NestedModalScript script(owner, {[](HWND window) {
                                         char caption[64] = {};
                                         ::GetWindowText(window, caption, sizeof caption);
                                         EXPECT_STREQ(caption, "Device control");
                                         EXPECT_EQ(Text(window, IDOK), "Close");
                                         EXPECT_EQ(Text(window, 1001), "IP address of the relay:");
                                         EXPECT_EQ(Text(window, 1045), "<h1><link>KMTronic web relay (LAN)</link>");
                                         EXPECT_EQ(Text(window, 1047), "e.g. '192.168.1.199'");
                                     },
                                     Key(VK_RETURN)});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(script.StepsRun(), 2u);
}

} // namespace
