// The print page on the framework frame: page 101 in both styles (Metro bar items; menu and
// toolbar) and in another language, the page line and its spin buttons, the commands' states,
// zoom and landscape, the PDF's file name, the PDF mail against a recording xdg-email and
// printing through a private CUPS scheduler; print-page-*.png in the build folder.
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ShellOpen.h"
#include "platform/gui/host/Snapshot.h"
#include "platform/gui/WinResources.h"
#include "resources/LanguageFiles.h"
#include "tests/document/PdfTestSupport.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PrintScheduler.h"
#include "tests/support/ShellOpenStub.h"
#include "tests/ui/print/PrintPageFixture.h"
#include "ui/bars/CMyToolbar.h"

using namespace printtest;

namespace {

using Arguments = std::vector<std::string>;

// Any entry that stat can reach counts, a folder too. Every failure reads as false, so a missing
// parent folder looks the same as a missing file.
bool Exists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// Goes by position and not by command, since popups and separators have no command of their own to
// look up. A separator comes out as an empty string, which is why the expected lists contain ""
// and why an index in the result is also the position in the menu.
std::vector<std::string> MenuTexts(CMenu& menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        texts.emplace_back(text.GetString());
    }
    return texts;
}

// English from the compiled-in language files while the object lives.
struct ScopedEnglishFiles {
    // Has to be built before the page is shown, because the page takes its texts while it is being
    // created. The load is checked with EXPECT, as a fatal ASSERT cannot be used in a constructor;
    // after a failed load the test goes on and its text comparisons fail as well.
    ScopedEnglishFiles()
    {
        SetCurrentLanguage(2);
        EXPECT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
    }
    // Language and table are shared by the whole process, so both are put back for the tests that
    // follow. It goes to language 0 with an empty table and not to whatever was set before, so
    // these objects must not be nested.
    ~ScopedEnglishFiles()
    {
        SetCurrentLanguage(0);
        GetTranslationTable().Clear();
    }
};

TEST_F(PrintPageTest, TheTouchStyleFillsTheMetroBarAndLoadsNoMenu)
{
    ShowPrintPage(UNI_STYLE_TOUCH_FLAT);
    EXPECT_EQ(frame->GetCurrentPageId(), CNewFrame::kPrintPage);
    // The two null checks are the counterpart of the classic test below, where the same two
    // getters must give a menu and a toolbar.
    EXPECT_EQ(frame->GetChildFrame()->GetMenu().m_hMenu, nullptr);
    EXPECT_EQ(frame->GetChildFrame()->GetToolbar(), nullptr);

    // The rows stand in the order of the bar from left to right, and the loop compares them by
    // index. Rows with command 0 are entries without a command, a label or an image; they still
    // count as items, so leaving one out would shift all the rows behind it.
    const struct {
        int command;
        const char* label;
        // Tells whether the item has an image at all. The index itself is not fixed here, so the
        // images may be renumbered without touching this table.
        bool image;
        int alignment;
    } expected[] = {
        {53262, "", true, 0},           {kPrint, "Drucken", false, 0}, {kSavePdf, "Pdf erstellen", false, 0},
        {kPdfMail, "Pdf-Mail", false, 0}, {0, "", false, 0},          {kZoom, "Zoom", true, 0},
        {0, "", false, 0},              {kLandscape, "Querformat", false, 0}, {53301, "", true, METRO_ITEM_ALIGN_RIGHT},
    };
    CMetroBarCtrl& strip = frame->GetMetroBar().GetCommandStrip();
    // This must be an ASSERT: the loop runs to the strip's own count, and a strip with more items
    // than the table has rows would make expected[i] read past its end.
    ASSERT_EQ(strip.GetItemCount(), static_cast<int>(std::size(expected)));
    EXPECT_TRUE(frame->GetMetroBar().IsWindowVisible());
    for (int i = 0; i < strip.GetItemCount(); ++i) {
        const MetroBarItem& item = strip.GetItem(i);
        SCOPED_TRACE(expected[i].command);
        EXPECT_EQ(item.command, expected[i].command);
        EXPECT_EQ(item.label, expected[i].label);
        EXPECT_EQ(item.image >= 0, expected[i].image);
        EXPECT_EQ(item.alignment, expected[i].alignment);
    }
}

TEST_F(PrintPageTest, TheClassicStyleHasTheMenuAndTheToolbar)
{
    ShowPrintPage(UNI_STYLE_CLASSIC);
    CMenu& menu = frame->GetChildFrame()->GetMenu();
    ASSERT_NE(menu.m_hMenu, nullptr);
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"&Programm", "A&usgabe", "&Ansicht", "&Hilfe"}));
    // Submenu 2 is the third popup, "&Ansicht", counted from 0 as in the list checked just above.
    // A popup added before it would move this index.
    EXPECT_EQ(MenuTexts(*menu.GetSubMenu(2)),
              (std::vector<std::string>{"&Symbolleiste", "Status&leiste", "", "&Zoom", "&Querformat"}));

    CMyToolbar* toolbar = frame->GetChildFrame()->GetToolbar();
    // Fatal, because the next lines call through the pointer.
    ASSERT_NE(toolbar, nullptr);
    std::vector<UINT> buttons;
    for (int i = 0; i < toolbar->GetCount(); ++i) buttons.push_back(toolbar->GetItemID(i));
    // The zeros are the gaps between the groups, which have no command. The same commands stand in
    // the same order as on the Metro bar, but the grouping differs: here a gap also follows the
    // first button and kPrint.
    EXPECT_EQ(buttons, (std::vector<UINT>{53262, 0, kPrint, 0, kSavePdf, kPdfMail, 0, kZoom, kLandscape, 0, 53301}));
    EXPECT_FALSE(frame->GetMetroBar().m_hWnd) << "the classic frame has no Metro bar";
}

TEST_F(PrintPageTest, InEnglishTheMenuTheBarAndThePageLineAreTranslated)
{
    // Declared before the page is shown and alive to the end of the body, so both the page and the
    // direct call of PdfFileName see the English table.
    ScopedEnglishFiles english;
    ShowPrintPage(UNI_STYLE_CLASSIC);
    EXPECT_EQ(MenuTexts(frame->GetChildFrame()->GetMenu()),
              (std::vector<std::string>{"&Program", "&Output", "&View", "&Help"}));
    EXPECT_EQ(PageLineText(), "<h1>Page 1 of 1");
    // The name used for an empty title is translated too: it is "document.pdf" here and
    // "dokument.pdf" in the German tests.
    EXPECT_EQ(CUniDruckenDlg::PdfFileName(""), "document.pdf");
}

TEST_F(PrintPageTest, EveryMenuTextHasARowInEachLanguageFile)
{
    const platform::gui::MenuResource* menu = platform::gui::FindMenuResource(CUniDruckenDlg::kMenuId);
    ASSERT_NE(menu, nullptr);
    for (const char* file : {"lang_vek_de.ini", "lang_vek_nl.ini", "lang_vek_com.ini", "lang_vek_fr.ini", "lang_vek_es.ini"}) {
        std::string_view content;
        ASSERT_TRUE(resources::FindLanguageFile(file, content)) << file;
        // The added line break lets the search below find a row that stands on the very first line
        // of the file.
        const std::string rows = "\n" + std::string(content);
        for (unsigned i = 0; i < menu->itemCount; ++i) {
            // An entry without text may carry a null pointer, from which no std::string may be
            // built. It becomes an empty text and is skipped, since there is nothing to translate.
            const std::string text = menu->items[i].text ? menu->items[i].text : "";
            if (!text.empty()) {
                // The line break in front and the tab behind make this a match of the whole key.
                // For "&Zoom" the search is for "item=&Zoom" followed by a tab, so a row for a
                // longer text that begins the same way does not count. What stands after the tab
                // is not checked.
                EXPECT_NE(rows.find("\nitem=" + text + "\t"), std::string::npos) << file << ": " << text;
            }
        }
    }
}

TEST_F(PrintPageTest, AnEmptyDocumentShowsPageOneOfOneWithSpinButtonsThatDoNothing)
{
    ShowPrintPage();
    EXPECT_EQ(PageLineText(), "<h1>Seite 1 von 1");
    CHtmlTextCtrl& line = PageLine();
    EXPECT_TRUE(line.m_spin);
    EXPECT_FALSE(line.m_spinEnabled) << "the spin buttons in the disabled look";
    TapSpin(1);
    EXPECT_EQ(PageLineText(), "<h1>Seite 1 von 1");
    // m_currentPage counts from 0 while the page line counts from 1, so index 0 belongs to "Seite
    // 1".
    EXPECT_EQ(frame->Page()->m_currentPage, 0);
    EXPECT_FALSE(BarItem(kLandscape).enabled) << "landscape cannot be chosen while its document is empty";
}

TEST_F(PrintPageTest, TheSpinButtonsTurnThePagesAndStopAtBothEnds)
{
    // The pages are filled in before the page is shown, so that it finds three of them when it
    // sets up its line and its spin buttons.
    FillPages(GetPrintDocument(FALSE), 3);
    CUniDruckenDlg& page = ShowPrintPage();
    EXPECT_TRUE(PageLine().m_spinEnabled);
    EXPECT_EQ(GetPrintDocument(FALSE).m_multiPage, 1);
    EXPECT_EQ(GetPrintDocument(FALSE).m_frameColor, 0xA0A0A0u);

    // The taps build on each other, so their order matters: the first one tries to go back from
    // page 1, the fourth to go on from page 3, and both must leave the line as it was.
    const struct {
        // 0 is the button that turns back, 1 the one that turns on.
        int spin;
        const char* line;
    } taps[] = {
        {0, "<h1>Seite 1 von 3"},  // back on the first page
        {1, "<h1>Seite 2 von 3"}, {1, "<h1>Seite 3 von 3"},
        {1, "<h1>Seite 3 von 3"},  // on from the last page
        {0, "<h1>Seite 2 von 3"},
    };
    for (const auto& tap : taps) {
        TapSpin(tap.spin);
        EXPECT_EQ(PageLineText(), tap.line);
        // The page and its preview each keep a page number. They must move together, or the line
        // would name another page than the one drawn.
        EXPECT_EQ(page.m_portraitPreview.m_page, page.m_currentPage);
    }
    // A tap on the text beside the spin buttons turns nothing.
    CRect client;
    PageLine().GetClientRect(&client);
    // Five pixels from the right edge at half height, which is clear of the spin buttons. The host
    // clicks in screen coordinates, so the point is converted first.
    POINT right{client.right - 5, client.CenterPoint().y};
    PageLine().ClientToScreen(&right);
    host.Click(right);
    host.Pump();
    EXPECT_EQ(PageLineText(), "<h1>Seite 2 von 3");
}

TEST_F(PrintPageTest, TheCommandsFollowZoomLandscapeAndThePdfLibrary)
{
    FillPages(GetPrintDocument(FALSE), 2);
    FillPages(GetPrintDocument(TRUE), 1, "Quer");
    CUniDruckenDlg& page = ShowPrintPage();
    // Starts the table on page 2. Only so can the steps show that zooming keeps the page, while
    // changing the orientation goes back to page 1.
    TapSpin(1);
    // Each step starts from the state the previous one left, so rows cannot be moved or dropped on
    // their own. For example, the fourth row sends zoom while landscape is on and expects no
    // change, and the fifth comes back to portrait without the zoom that the third row cleared.
    const struct {
        const char* what;
        UINT command;  // sent first; 0 none
        bool landscape;
        bool zoom;
        bool pdf;
        bool zoomEnabled;
        const char* line;
    } steps[] = {
        {"portrait", 0, false, false, true, true, "<h1>Seite 2 von 2"},
        {"zoomed", kZoom, false, true, true, true, "<h1>Seite 2 von 2"},
        {"landscape clears the zoom", kLandscape, true, false, false, false, "<h1>Seite 1 von 1"},
        {"zoom is ignored in landscape", kZoom, true, false, false, false, "<h1>Seite 1 von 1"},
        {"back to portrait", kLandscape, false, false, true, true, "<h1>Seite 1 von 2"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.command) Command(step.command);
        // The state fields and window functions give numbers; "!= 0" turns them into bool, so that
        // any value but 0 matches true.
        EXPECT_EQ(GetPrintState().landscape != 0, step.landscape);
        EXPECT_EQ(GetPrintState().zoom != 0, step.zoom);
        EXPECT_EQ(page.m_portraitPreview.m_zoom != 0, step.zoom);
        // Each orientation has its own preview window, and in every step exactly one of the two is
        // visible.
        EXPECT_EQ(page.m_portraitPreview.IsWindowVisible() != 0, !step.landscape);
        EXPECT_EQ(page.m_landscapePreview.IsWindowVisible() != 0, step.landscape);
        EXPECT_EQ(PageLineText(), step.line);
        // The spin buttons depend on the number of pages: the portrait document has two and the
        // landscape one a single page.
        EXPECT_EQ(PageLine().m_spinEnabled != 0, !step.landscape) << "the landscape document has one page";
        EXPECT_EQ(BarItem(kSavePdf).enabled != 0, step.pdf) << "without the PDF library";
        EXPECT_EQ(BarItem(kPdfMail).enabled != 0, step.pdf);
        EXPECT_EQ(BarItem(kZoom).enabled != 0, step.zoomEnabled);
        EXPECT_EQ(BarItem(kZoom).checked != 0, step.zoom);
        // Stays enabled in every step, also while landscape is on, because the same command leads
        // back to portrait. It needs the page filled into the landscape document above; with that
        // document empty the command is off.
        EXPECT_TRUE(BarItem(kLandscape).enabled);
        EXPECT_EQ(BarItem(kLandscape).checked != 0, step.landscape);
        EXPECT_TRUE(BarItem(kPrint).enabled);
    }

    // The state outlives the page: shown again, the page is zoomed as it was left.
    Command(kZoom);
    ASSERT_TRUE(frame->ShowPage(CNewFrame::kPrintPage, false));
    host.Pump();
    // The page is taken from the frame again and not through the earlier reference, so the check
    // does not depend on ShowPage keeping the same object.
    EXPECT_EQ(frame->Page()->m_portraitPreview.m_zoom, 1);
    EXPECT_EQ(frame->Page()->m_currentPage, 0);
}

TEST_F(PrintPageTest, ThePdfFileNameStaysInsideItsFolder)
{
    // Only the part behind the last slash or backslash is used, so "../x" ends as "x.pdf". If
    // nothing usable is left, as with "/", "." or "..", the default name stands in. An ending
    // ".pdf" is recognised in any case and kept as written; otherwise ".pdf" is added, even when
    // it already occurs earlier in the name.
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Bericht.PDF", "Bericht.PDF"}, {"Bericht", "Bericht.pdf"}, {"", "dokument.pdf"},
        {"/", "dokument.pdf"},          {"..", "dokument.pdf"},     {".", "dokument.pdf"},
        {"../x", "x.pdf"},              {"a/b/Bericht.pdf", "Bericht.pdf"}, {"..\\..\\x.Pdf", "x.Pdf"},
        {"Bericht.pdf.txt", "Bericht.pdf.txt.pdf"},
    };
    for (const auto& c : cases) EXPECT_EQ(CUniDruckenDlg::PdfFileName(c.title), c.name) << c.title;
}

TEST_F(PrintPageTest, SaveAsPdfAsksWhereWithTheFileName)
{
    FillPages(GetPrintDocument(FALSE), 1);
    // The title only supplies the name proposed in the dialog. The file goes to the path the
    // dialog gives back, here with a different name, so the two cannot be mixed up unnoticed.
    GetPrintState().title = "Bericht";
    ShowPrintPage();
    const std::string chosen = folder / "Ablage.pdf";
    services.chosenPath = chosen.c_str();
    Command(kSavePdf);
    EXPECT_EQ(services.saveDialogs, (std::vector<std::string>{"Bericht.pdf"}));
    EXPECT_TRUE(pdftest::QpdfCheck(chosen));
    EXPECT_NE(pdftest::PdfText(chosen).find("Seite 1"), std::string::npos);

    services.chosenPath = "";  // cancelled: nothing is written, nothing is said
    // The file of the first run has to go, or the check after the cancelled run would find it and
    // fail.
    std::remove(chosen.c_str());
    Command(kSavePdf);
    EXPECT_FALSE(Exists(chosen));
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(PrintPageTest, PdfMailWritesTheFileIntoTheTemporaryFolderAndAttachesIt)
{
    ShellOpenStub mailer("xdg-email");
    // Lets the stub's folder be searched for xdg-email, so the commands reach the recorder and no
    // real mail program. Declared after the stub, it is destroyed first, and the path never points
    // to a stub that is already gone.
    platform::ScopedShellOpenPath path(mailer.Folder());
    FillPages(GetPrintDocument(FALSE), 2);
    ShowPrintPage();
    const struct {
        const char* what;
        const char* title;
        const char* recipient;
        const char* subject;
        // The folder below the test's own one in which the file must appear: "tmp" as a rule,
        // "daten" once the temporary folder is missing.
        const char* folderName;
        Arguments arguments;  // after the file, which comes as {"--attach", path}
    } cases[] = {
        {"no title", "", "", "", "tmp", {"--utf8", "--subject", "dokument.pdf"}},
        {"title, recipient and subject", "Bericht", "info@example.org", "Monatsbericht", "tmp",
         {"--utf8", "--subject", "Monatsbericht"}},
        {"a title that climbs out", "../x", "", "", "tmp", {"--utf8", "--subject", "x.pdf"}},
        {"no temporary folder", "Beleg.pdf", "", "", "daten", {"--utf8", "--subject", "Beleg.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintState& state = GetPrintState();
        state.title = c.title;
        state.mailRecipient = c.recipient;
        state.mailSubject = c.subject;
        // Nothing in the loop creates the folder again, so the row with "daten" has to remain the
        // last one.
        if (std::string(c.folderName) == "daten") std::filesystem::remove_all(folder / "tmp");
        Command(kPdfMail);

        const std::string file = folder / (std::string(c.folderName) + "/" + CUniDruckenDlg::PdfFileName(c.title).GetString());
        EXPECT_TRUE(pdftest::QpdfCheck(file));
        EXPECT_EQ(pdftest::PdfPageCount(file), 2);
        Arguments expected = c.arguments;
        // The order is part of the check: the options, then the attachment, then the recipient at
        // the very end.
        expected.insert(expected.end(), {"--attach", file});
        // Without a recipient the argument is left out altogether; an empty string in its place
        // would count as one argument more.
        if (*c.recipient) expected.emplace_back(c.recipient);
        // Takes one call per case, so a call cannot be compared with the arguments of another
        // case. The ASSERT must come before the value is read, since an empty optional has none.
        const std::optional<Arguments> call = mailer.TakeCall();
        ASSERT_TRUE(call.has_value()) << "xdg-email was not started";
        EXPECT_EQ(*call, expected);
    }
    // This is where "../x" would land if the title were joined to the temporary folder as it
    // stands.
    EXPECT_FALSE(Exists(folder / "x.pdf")) << "nothing beside the folders";
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(PrintPageTest, APdfThatCannotBeMadeIsReportedAndNotMailed)
{
    ShellOpenStub mailer("xdg-email");
    platform::ScopedShellOpenPath path(mailer.Folder());
    ShowPrintPage();  // an empty document gives no PDF
    Command(kPdfMail);
    ASSERT_EQ(services.messages.size(), 1u);
    // Compared with the text of the resource and not with a literal, so a change of wording does
    // not break the test.
    EXPECT_EQ(services.messages[0], TextFromId(29126).GetString());
    EXPECT_TRUE(mailer.Records().empty());
}

TEST_F(PrintPageTest, PrintSendsTheShownDocumentToThePrinter)
{
    PrintScheduler cups;
    // A machine on which the scheduler cannot start skips the test and says why, so a missing CUPS
    // does not look like a fault in the page.
    if (!cups.Start()) GTEST_SKIP() << cups.Problem();
    FillPages(GetPrintDocument(FALSE), 2);
    FillPages(GetPrintDocument(TRUE), 1, "Quer");
    GetPrintDocument(TRUE).m_pageRect = RECT{0, 0, 2970, 2100};
    GetPrintState().printAtOnce = 1;

    const auto confirm = [](HWND) { guitest::TapKey(VK_RETURN); };  // the default printer
    // One step for each print dialog. Both are queued before the page is shown, because the first
    // dialog already opens during ShowPrintPage and nothing written after that call could answer
    // it.
    dialogSteps = {confirm, confirm};
    // The request opens the print dialog as soon as the page is there, and is used up.
    ShowPrintPage();
    EXPECT_EQ(frame->stepsRun, 1u);
    // Back at 0, so showing the page another time does not print again.
    EXPECT_EQ(GetPrintState().printAtOnce, 0);
    // The job is handled by the scheduler, outside this process, so its documents are read only
    // after it has become idle.
    ASSERT_TRUE(cups.WaitUntilIdle());
    std::vector<std::string> kept = cups.KeptDocuments();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(pdftest::PdfPageCount(kept[0]), 2);
    EXPECT_NE(pdftest::PdfText(kept[0]).find("Seite 2"), std::string::npos);

    Command(kLandscape);
    Command(kPrint);
    EXPECT_EQ(frame->stepsRun, 2u);
    ASSERT_TRUE(cups.WaitUntilIdle());
    kept = cups.KeptDocuments();
    // The list keeps growing: the first job is still at index 0, the landscape one is at index 1.
    ASSERT_EQ(kept.size(), 2u);
    // The page rectangle of 2970 by 2100 is in tenths of a millimetre: 297 mm / 25.4 * 72 = 841.89
    // points, and 210 mm gives 595.276. The longer side comes first, so the sheet really lies
    // across.
    EXPECT_EQ(pdftest::PdfPageSize(kept[1]), "841.89 x 595.276 pts (A4)");
    EXPECT_NE(pdftest::PdfText(kept[1]).find("Quer 1"), std::string::npos);
}

// The page as staff see it, in both styles and both languages, on an 800 x 600 screen.
TEST_F(PrintPageTest, ThePageAsShown)
{
    for (int style : {UNI_STYLE_TOUCH_FLAT, UNI_STYLE_CLASSIC}) {
        for (bool english : {false, true}) {
            // Gives each round its own number: the language adds 0 or 1 to ten times the style.
            SCOPED_TRACE(style * 10 + english);
            uitest::SavedUniTables look;  // the dark look goes with the touch style
            // An optional, so that the English table exists only in the English rounds. It ends
            // with the round, and the next one starts in German again.
            std::optional<ScopedEnglishFiles> language;
            if (english) language.emplace();
            PageDocument& document = GetPrintDocument(FALSE);
            // All four rounds fill the same document; without the reset each would add its two
            // pages to those of the round before.
            document.Reset();
            document.AddText("Monatsbericht", RECT{200, 200, 1900, 400}, 1);
            for (int line = 0; line < 12; ++line) document.AddText("Eine Zeile des Berichts", RECT{200, 500 + line * 120, 1900, 600 + line * 120}, 0);
            document.NewItem()->type = PAGE_ITEM_PAGE_BREAK;
            document.AddText("Seite zwei", RECT{200, 200, 1900, 400}, 0);
            ShowPrintPage(style);
            // The bar's states as idle time sets them: landscape off while its document is empty.
            if (style == UNI_STYLE_CLASSIC) {
                CMyToolbar& toolbar = *frame->GetChildFrame()->GetToolbar();
                // Called by hand, since the test does not wait for idle time, when a toolbar
                // normally brings its buttons up to date.
                toolbar.OnUpdateCmdUI(frame, FALSE);
                EXPECT_TRUE(toolbar.GetButtonStyle(toolbar.CommandToIndex(kLandscape)) & TBBS_DISABLED);
            } else {
                EXPECT_FALSE(BarItem(kLandscape).enabled);
            }
            host.Pump();
            // The name is made from style and language, as in "print-page-touch-de.png", so the
            // four pictures do not overwrite each other.
            const std::string png = std::string(VEK_BINARY_DIR) + "/print-page-" + (style ? "touch" : "classic") + "-" +
                                    (english ? "en" : "de") + ".png";
            EXPECT_TRUE(platform::gui::WriteWindowPng(frame->m_hWnd, png));
            // The frame goes while this round's language and look are still in place, as they end
            // only with the block. The pointer is cleared so that nothing uses the destroyed
            // window afterwards.
            frame->DestroyWindow();
            frame = nullptr;
        }
    }
}

} // namespace
