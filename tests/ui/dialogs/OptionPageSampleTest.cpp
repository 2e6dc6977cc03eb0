// The framework's option page as staff see it: the frame with page 100 and a filled option list,
// in the classic and the dark touch look, in German and English, on a small (800 x 600) and a
// large screen (1920 x 1080). Written as option-page-<look>-<language>-<width>.png in the build
// folder for a person to look at; the test checks what one would notice first.
#include <gtest/gtest.h>

#include <string>

#include "platform/gui/host/Snapshot.h"
#include "tests/ui/app/FrameTestSupport.h"
#include "ui/controls/options/COptionCtrl.h"
#include "ui/dialogs/CUniOptionDlg.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/theme/DarkTheme.h"

namespace {

using namespace frametest;

// The fields stand in the order in which Show passes them to AddEntry; the tables below fill them
// by position, so a new field belongs at the end or both tables must change.
struct Option {
    const char* title;
    const char* description;
    const char* link;
    int image;
    int command;
};

// What an application might put on the page, in German and English.
const Option kGerman[] = {
    {"Sprache und Datumsformat", "W\xE4hlen Sie die Programmsprache und das Datumsformat f\xFCr diesen Arbeitsplatz.",
     "Sprache w\xE4hlen", 0, 53252},
    {"Handbuch", "Das Handbuch erkl\xE4rt alle Einstellungen und Abl\xE4ufe des Programms.", "Handbuch \xF6" "ffnen", 1, 53258},
    {"Programminformationen", "Versionsnummer, Hersteller und Webadresse des Programms.", "Info anzeigen", 2, 53301},
    {"Neustart", "Beendet das Programm und startet es sofort wieder, etwa nach einer \xC4nderung der Einstellungen.",
     "Programm neu starten", 3, 53333},
    {"Symbolleiste", "Blendet die Symbolleiste ein oder aus.", "Ein- oder ausblenden", 4, 53302},
};
// Row for row the same images and commands as kGerman, only the texts differ. Both tables must
// also have the same number of rows: Show picks one with a conditional expression, which yields an
// array to loop over only if both array types are equal.
const Option kEnglish[] = {
    {"Language and date format", "Choose the program language and the date format for this workstation.",
     "Choose the language", 0, 53252},
    {"Manual", "The manual explains every setting and procedure of the program.", "Open the manual", 1, 53258},
    {"Program information", "Version number, maker and web address of the program.", "Show information", 2, 53301},
    {"Restart", "Ends the program and starts it again at once, for example after a change of the settings.",
     "Restart the program", 3, 53333},
    {"Toolbar", "Shows or hides the toolbar.", "Show or hide", 4, 53302},
};

class OptionPageSample : public FrameTest {
protected:
    OptionPageSample() { InstallControlFactory(); }
    // The factory, the language and the translation table outlive the fixture, so they are put
    // back here for the tests that follow.
    ~OptionPageSample() override
    {
        SetControlFactory(nullptr);
        SetCurrentLanguage(0);
        GetTranslationTable().Clear();
    }

    // Returns void because the ASSERT macros leave the function without a value. The style is set
    // before the frame and its page are created, so both are built under it.
    void Show(int style, int width, int height, bool english)
    {
        SetUniOption(UNI_OPTION_STYLE, style);
        frame = new TestFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Vek", WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height}));
        services.SetMainWindow(frame->m_hWnd);
        ASSERT_TRUE(frame->ShowPage(CNewFrame::kOptionPage, false));
        auto* page = dynamic_cast<CUniOptionDlg*>(frame->GetChildFrame()->GetPage());
        ASSERT_NE(page, nullptr);
        list = page->GetOptionCtrl();
        ASSERT_NE(list, nullptr);
        // Entries are appended in table order, so m_entries[0] and m_entries[1] in the test are
        // the first two rows of the table.
        for (const Option& o : english ? kEnglish : kGerman) list->AddEntry(o.title, o.description, o.link, o.image, o.command);
        host.Pump();
    }

    // Belongs to the page of the frame shown last. Show sets it anew for every picture; it must
    // not be used after DestroyFrame.
    COptionCtrl* list = nullptr;
};

TEST_F(OptionPageSample, ThePageInBothLooksBothLanguagesAndTwoScreenSizes)
{
    // Classic has to come first: the dark theme is applied in the second pass and nothing in the
    // loop takes it back.
    for (const bool touch : {false, true}) {
        if (touch) ApplyDarkTheme();
        for (const bool english : {false, true}) {
            // The same file is loaded for both languages; what differs is the language number set
            // before it. Both steps precede Show, which builds the page.
            SetCurrentLanguage(english ? 2 : 0);
            ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
            for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
                const std::string name = std::string("option-page-") + (touch ? "touch" : "classic") + "-" +
                                         (english ? "en" : "de") + "-" + std::to_string(width) + ".png";
                SCOPED_TRACE(name);
                Show(touch ? UNI_STYLE_TOUCH : UNI_STYLE_CLASSIC, width, height, english);
                const OptionEntry& first = list->m_entries[0];
                EXPECT_GT(first.linkArea.right, first.linkArea.left) << "a link to click";
                // In a single column the second entry would lie below the first, its link starting
                // at about the same left edge, and this would fail.
                EXPECT_LT(first.linkArea.right, list->m_entries[1].linkArea.left) << "two columns";
                CRect client;
                list->GetClientRect(&client);
                // Content 700 high in a client area of 500 must scroll by 200; content that fits
                // gives 0, not a negative range.
                EXPECT_EQ(list->m_maxScroll, std::max(0, list->m_contentHeight - client.Height()));
                EXPECT_TRUE(platform::gui::WriteWindowPng(frame->m_hWnd, std::string(VEK_BINARY_DIR) + "/" + name));
                DestroyFrame();
            }
        }
    }
}

} // namespace
