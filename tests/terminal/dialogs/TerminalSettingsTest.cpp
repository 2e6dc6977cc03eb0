// The options page's terminal settings, driven on the off-screen host as staff use them: the
// colour link and its choice menu, the defaults button, a picture chosen in the open dialog and
// copied into the picture folder, the autostart box; what "data.ini" and the autostart folder hold
// afterwards; the picture chooser in the language shown and sized for a finger.
// terminal-settings.png in the build folder shows the dialog in the terminal's look.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/CodePage.h"
#include "platform/gui/dialogs/CommonDialogs.h"
#include "platform/gui/dialogs/DialogTexts.h"
#include "platform/profile/Registry.h"
#include "terminal/app/TerminalLook.h"
#include "terminal/dialogs/TerminalDlg.h"
#include "terminal/dialogs/TerminalOptions.h"
#include "tests/support/RunCommand.h"
#include "tests/terminal/dialogs/TerminalSettingsFixture.h"
#include "ui/dialogs/CaptionTranslation.h"
#include "ui/theme/DarkTheme.h"

namespace {

namespace fs = std::filesystem;
using namespace terminaltest;
using Settings = TerminalSettingsTest;

// Control ids in the settings dialog's template. The tests reach the controls by these numbers, so
// they must change together with the template.
constexpr int kPreview = 1038, kChoose = 1039, kDefaults = 1040, kColor = 1041, kText = 1006, kAutostart = 1043;

// ASSERT_TRUE returns from the function it stands in, here this helper: after a failed write the
// calling test is marked failed but runs on.
void SetStored(const char* key, const char* value)
{
    Stammdaten settings;
    ASSERT_TRUE(settings.WriteGlobal(key, value));
}

// Reads the file list of the picture chooser as it stands at the moment of the call, in the order
// shown. The tests compare whole vectors, so they check the sorting as well as the content.
std::vector<std::string> Listed(HWND fileDialog)
{
    std::vector<std::string> items;
    HWND list = ::GetDlgItem(fileDialog, 1102);
    const int n = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // LB_GETTEXT is told no buffer size, so an entry may have at most 255 characters before
        // its terminating zero.
        char text[256] = {};
        ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// CB_SETCURSEL changes the selection without notifying the parent. The CBN_SELCHANGE a user's pick
// would raise is therefore sent by hand; without it the dialog would not hear of the new type and
// the list would keep the old filter.
void ShowFileType(HWND fileDialog, int index)
{
    ::SendDlgItemMessage(fileDialog, 1104, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessage(fileDialog, WM_COMMAND, MAKEWPARAM(1104, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(fileDialog, 1104)));
}

TEST_F(Settings, OnADrinksTerminalTheDefaultColourIsDarkAndWeissStoresWhite)
{
    SetTerminalType(kDrinksTerminal);
    CString shown, chosen;
    // The steps are laid down before the dialog opens, since EditTerminalSettings returns with the
    // button that closed it. The first step ends by opening the menu, the second answers the menu,
    // and the third finds the settings dialog again with the new colour.
    Script({
        [&](HWND d) {
            shown = TextOf(d, kColor);
            TapLink(d, kColor);
        },
        TapMenuEntry(true),  // "Weiss"
        [&](HWND d) {
            chosen = TextOf(d, kColor);
            Tap(d, IDOK);
        },
    });
    EXPECT_EQ(EditTerminalSettings(&owner), IDOK);
    // With no step left over, the script ran to its end, the menu step included.
    EXPECT_EQ(StepsLeft(), 0u);
    EXPECT_EQ(shown, "<link>Schwarz</link>") << "\"Textcolor\" absent: -1, dark on a drinks terminal";
    EXPECT_EQ(chosen, "<link>Weiss</link>");
    // White has to be stored as an explicit 0 here: -1 or an absent value would bring back the
    // dark default of a drinks terminal.
    EXPECT_EQ(Stored("Textcolor"), "0");
}

TEST_F(Settings, ColourTextFollowsTheStoredValueAndTheTerminalType)
{
    // An absent value or -1 means the terminal type's own default, white for sunbeds and dark for
    // drinks, while a stored colour wins over the type. So 0 gives "Weiss" on both types, and 3
    // gives "Schwarz" even on a sunbed terminal.
    const struct {
        int terminalType;
        const char* stored;  // nullptr: absent
        const char* shown;
    } cases[] = {
        {kSunbedTerminal, nullptr, "<link>Weiss</link>"}, {kSunbedTerminal, "0", "<link>Weiss</link>"},
        {kSunbedTerminal, "3", "<link>Schwarz</link>"},   {kDrinksTerminal, "0", "<link>Weiss</link>"},
        {kDrinksTerminal, "-1", "<link>Schwarz</link>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.terminalType) + (c.stored ? c.stored : " absent"));
        SetTerminalType(c.terminalType);
        // Removes what an earlier case stored, so that a nullptr case runs with the key really
        // absent wherever it stands in the table.
        Stammdaten().DeleteGlobal("Textcolor");
        if (c.stored) SetStored("Textcolor", c.stored);
        CString shown;
        // Left with Cancel, so that reading the link does not store a colour as a side effect.
        Script({[&](HWND d) {
            shown = TextOf(d, kColor);
            Tap(d, IDCANCEL);
        }});
        EXPECT_EQ(EditTerminalSettings(&owner), IDCANCEL);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(Settings, DefaultsClearPictureAndColourAndShowTheModesPicture)
{
    WritePicture(PicturePath("eigen.jpg"), kGreen);
    SetStored("TerminalText", "Willkommen im Studio");
    // Both types run against the same store, so the picture name and the colour are set anew in
    // each pass; the first pass leaves them empty and -1.
    for (const int type : {kSunbedTerminal, kDrinksTerminal}) {
        SCOPED_TRACE(type);
        SetTerminalType(type);
        SetStored("JpgName", "eigen.jpg");
        // The starting colour is not the type's default, so that the button has something to
        // change: drinks starts from white (0) and must end as "Schwarz", sunbed starts from 6 and
        // must end as "Weiss".
        SetStored("Textcolor", type == kDrinksTerminal ? "0" : "6");
        COLORREF before = 0, after = 0;
        CString color, text;
        // -1 is no state the test expects, so a step that did not run shows up as a failure
        // instead of passing for an unticked box.
        int autostart = -1;
        Script({
            [&](HWND d) {
                before = PreviewColor(d);
                Tap(d, kDefaults);
            },
            [&](HWND d) {
                after = PreviewColor(d);
                color = TextOf(d, kColor);
                text = TextOf(d, kText);
                // FromHandlePermanent gives the C++ object the dialog itself attached to the
                // control, which the cast to CNewCheckBox relies on. FromHandle could return a
                // temporary plain CWnd, which has no m_state.
                autostart = static_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(::GetDlgItem(d, kAutostart)))->m_state;
                Tap(d, IDOK);
            },
        });
        EXPECT_EQ(EditTerminalSettings(&owner), IDOK);
        EXPECT_EQ(before, kGreen);
        EXPECT_EQ(after, type == kDrinksTerminal ? kJuice : kSky);
        EXPECT_EQ(color, type == kDrinksTerminal ? "<link>Schwarz</link>" : "<link>Weiss</link>")
            << "the link shows the default colour it now stands for";
        EXPECT_EQ(text, "Willkommen im Studio") << "the terminal text is not touched";
        EXPECT_EQ(autostart, 0);
        // Stored reports a missing key as "<absent>", so the empty text shows that the key exists
        // and holds nothing.
        EXPECT_EQ(Stored("JpgName"), "") << "stored, empty";
        EXPECT_EQ(Stored("Textcolor"), "-1");
        EXPECT_EQ(Stored("TerminalText"), "Willkommen im Studio");
    }
    EXPECT_FALSE(fs::exists(config / "autostart")) << "an unchanged box touches nothing";
}

TEST_F(Settings, APictureFromAnotherFolderIsCopiedAtOnceAlsoWhenCancelled)
{
    fs::create_directories(base / "usb");
    const std::string chosen = base / "usb/Strand.jpg";
    WritePicture(chosen, kGreen);
    // Two probes for the file type filter: an extension in capitals, which the picture type must
    // still list, and a name without any dot, which must appear under all files and nowhere else.
    // Their content does not matter, as neither is opened.
    for (const char* name : {"PIC.JPG", "LIESMICH"}) std::ofstream(base / ("usb/" + std::string(name))) << "x";
    std::vector<std::string> types, pictures, everything;
    COLORREF preview = 0;
    // The chooser gets two steps, since the folder change has to be done before its list can be
    // read. The copy is made when the picture is chosen, so the Cancel in the last step comes too
    // late to prevent it.
    Script({
        [&](HWND d) { Tap(d, kChoose); },
        [&](HWND fileDialog) {
            ::SetDlgItemText(fileDialog, 1103, (base / "usb").c_str());
            // Return on the name of a folder enters that folder and leaves the chooser open, which
            // is why the next step is handed the file dialog again.
            guitest::TapKey(VK_RETURN);
        },
        [&](HWND fileDialog) {
            for (int i = 0; i < 2; ++i) {
                char name[64] = {};
                ::SendDlgItemMessage(fileDialog, 1104, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
                types.push_back(name);
            }
            // Read before the type is switched, because the same list box is refilled for the
            // second type.
            pictures = Listed(fileDialog);
            ShowFileType(fileDialog, 1);
            everything = Listed(fileDialog);
            // Choose builds a step for the given path; it is called on the spot with the open
            // chooser, so that choosing belongs to this step.
            Choose(chosen)(fileDialog);
        },
        [&](HWND d) {
            preview = PreviewColor(d);
            Tap(d, IDCANCEL);
        },
    });
    EXPECT_EQ(EditTerminalSettings(&owner), IDCANCEL);
    EXPECT_EQ(StepsLeft(), 0u);
    // The order counts too: index 1, passed to ShowFileType above, has to be the entry for all
    // files.
    EXPECT_EQ(types, (std::vector<std::string>{"Bilder (*.jpg;*.gif)", "Alle Dateien (*.*)"}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"PIC.JPG", "Strand.jpg"})) << "patterns ignore case";
    EXPECT_EQ(everything, (std::vector<std::string>{"LIESMICH", "PIC.JPG", "Strand.jpg"}))
        << "all files, also one without a dot";
    EXPECT_EQ(preview, kGreen);
    EXPECT_EQ(ReadFile(PicturePath("Strand.jpg")), ReadFile(chosen)) << "copied although cancelled";
    EXPECT_EQ(Stored("JpgName"), "<absent>") << "cancel stores nothing";
}

TEST_F(Settings, ThePictureInThePictureFolderIsNotCopiedButOneInAFolderNamedInAnotherCaseIs)
{
    const std::string inFolder = PicturePath("bild.jpg");
    WritePicture(inFolder, kGreen);
    // The file is dated back by a day. Writing it again would stamp it with the present time, so
    // an unchanged date afterwards shows that it was left alone, however coarse the file system's
    // clock is.
    const auto old = fs::last_write_time(inFolder) - std::chrono::hours(24);
    fs::last_write_time(inFolder, old);
    EXPECT_EQ(ChoosePictureAndOk(inFolder), kGreen);
    EXPECT_EQ(fs::last_write_time(inFolder), old) << "the very file: nothing copied";
    EXPECT_EQ(Stored("JpgName"), "bild.jpg");

    // Needs a case-sensitive file system, where "BILDER" and "bilder" are two folders. A
    // comparison that ignored case would take the second picture for one already in the picture
    // folder and skip the copy.
    fs::create_directories(base / "BILDER");
    const std::string otherCase = base / "BILDER/bild.jpg";
    // Same file name but another colour, so the preview and the comparison of the bytes both tell
    // which of the two files was used.
    WritePicture(otherCase, kRed);
    EXPECT_EQ(ChoosePictureAndOk(otherCase), kRed);
    EXPECT_EQ(ReadFile(inFolder), ReadFile(otherCase)) << "another file on a case-sensitive file system";
    // The copy replaces bild.jpg under its own name and must not make the folder grow; anything
    // left beside it would raise the count above three.
    EXPECT_EQ(std::distance(fs::directory_iterator(base / "bilder"), {}), 3) << "no temporary file is left";
}

TEST_F(Settings, APictureThatCannotBeDecodedLeavesThePreviewButTakesTheName)
{
    const std::string broken = base / "kaputt.jpg";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // dialog reads the file.
    std::ofstream(broken) << "kein Bild";
    EXPECT_EQ(ChoosePictureAndOk(broken), kSky) << "the default picture stays in the preview";
    // The name is taken over independently of the preview: a picture that fails to decode is still
    // copied by name into the setting, although the preview goes on showing the default.
    EXPECT_EQ(Stored("JpgName"), "kaputt.jpg");
}

TEST_F(Settings, AStoredPictureNameIsOnlyANameInThePictureFolder)
{
    // Two files share one name and differ in colour. Following "../geheim.jpg" out of the picture
    // folder would show red; using just its last part, "geheim.jpg", finds the green one inside.
    WritePicture(base / "geheim.jpg", kRed);
    WritePicture(PicturePath("geheim.jpg"), kGreen);
    SetStored("JpgName", "../geheim.jpg");
    COLORREF preview = 0;
    Script({[&](HWND d) {
        preview = PreviewColor(d);
        Tap(d, IDOK);
    }});
    EXPECT_EQ(EditTerminalSettings(&owner), IDOK);
    EXPECT_EQ(preview, kGreen);
    EXPECT_EQ(Stored("JpgName"), "../geheim.jpg") << "an untouched name is written back as it was";
}

TEST_F(Settings, TheAutostartBoxCreatesAndRemovesTheEntryAndUnchangedTouchesNothing)
{
    // IconName supplies the name of the entry: "Studio Mitte" becomes "Studio Mitte.desktop" in
    // the autostart folder. It has to be set before the first run looks for that file.
    ASSERT_TRUE(platform::Registry::WriteString("HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Vek", "IconName",
                                                "Studio Mitte"));
    const std::string entry = config / "autostart/Studio Mitte.desktop";
    // Opens the dialog once, taps the box if asked and confirms with OK. It returns the state from
    // before the tap, that is, what the autostart folder made of the box when the dialog opened.
    // Each run starts from the files the run before it left, so the calls below cannot be
    // reordered.
    auto runWithBox = [&](bool tap) {
        int shown = -1;
        Script({[&](HWND d) {
            shown = static_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(::GetDlgItem(d, kAutostart)))->m_state;
            if (tap) Tap(d, kAutostart);
        },
                [&](HWND d) { Tap(d, IDOK); }});
        EXPECT_EQ(EditTerminalSettings(&owner), IDOK);
        return shown;
    };

    EXPECT_EQ(runWithBox(false), 0);
    EXPECT_FALSE(fs::exists(config / "autostart"));

    EXPECT_EQ(runWithBox(true), 0);
    // Asserted and not just expected, since the rest of the test works on this file.
    ASSERT_TRUE(fs::exists(entry));
    // Runs the desktop-file-validate tool, which must be installed on the machine; exit code 0
    // means that it accepts the entry.
    EXPECT_EQ(RunCommand({"desktop-file-validate", entry}), 0);
    EXPECT_TRUE(IsAutostartEntryPresent());

    // An entry whose program has moved is left as it is while the box stays ticked.
    std::ofstream(entry, std::ios::trunc) << "[Desktop Entry]\nType=Application\nName=Studio Mitte\nExec=/alt/vek\n";
    // The date is moved back after the writing, as the writing itself sets a new one. OK must then
    // leave both this date and the foreign Exec line as they are.
    const auto written = fs::last_write_time(entry) - std::chrono::hours(1);
    fs::last_write_time(entry, written);
    // The box is ticked because the entry's file is there; that its Exec line names another
    // program makes no difference.
    EXPECT_EQ(runWithBox(false), 1);
    EXPECT_EQ(fs::last_write_time(entry), written);
    EXPECT_NE(ReadFile(entry).find("Exec=/alt/vek"), std::string::npos);

    EXPECT_EQ(runWithBox(true), 1);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(IsAutostartEntryPresent());
}

TEST_F(Settings, AnAutostartNameWithoutAFileNameCountsAsNoEntry)
{
    ASSERT_TRUE(platform::Registry::WriteString("HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Vek", "IconName", ".."));
    // The folder has to exist for this test to say anything: with nothing on disk the answer would
    // be no for whatever name is stored.
    fs::create_directories(config / "autostart");
    EXPECT_FALSE(IsAutostartEntryPresent()) << "the folder itself is no entry";
}

TEST_F(Settings, TheDialogInTheTerminalsLook)
{
    ApplyDarkTheme();
    // A picture already in the folder is replaced by the real one, so that the snapshot shows what
    // a terminal would. Without overwrite_existing, copy_file fails on a file that is already
    // there.
    fs::copy_file(VEK_SOURCE_DIR "/resources/pictures/vek_sky.jpg", PicturePath("vek_sky.jpg"),
                  fs::copy_options::overwrite_existing);
    SetStored("TerminalText", "Bitte Karte an den Leser halten");
    SIZE client{}, expected{}, preview{}, expectedPreview{};
    bool written = false;
    Script({[&](HWND d) {
        auto* dialog = static_cast<CDialog*>(CWnd::FromHandlePermanent(d));
        // The sizes are given in dialog units and converted inside the open dialog, because
        // MapDialogRect goes by that dialog's font. The test thus holds for whatever font is in
        // use.
        RECT r{0, 0, 311, 245}, p{14, 36, 14 + 107, 36 + 65};  // the preview's place in the template
        dialog->MapDialogRect(&r);
        dialog->MapDialogRect(&p);
        expected = SIZE{r.right, r.bottom};
        // The first rectangle starts at 0,0, so its right and bottom are already the size. This
        // one starts at 14,36, and its corner has to be taken off to leave the mapped 107 by 65
        // units.
        expectedPreview = SIZE{p.right - p.left, p.bottom - p.top};
        ::GetClientRect(d, &r);
        client = SIZE{r.right, r.bottom};
        ::GetClientRect(::GetDlgItem(d, kPreview), &r);
        preview = SIZE{r.right, r.bottom};
        // Written before the Cancel, while the window still exists to be drawn.
        written = platform::gui::WriteWindowPng(d, VEK_BINARY_DIR "/terminal-settings.png");
        Tap(d, IDCANCEL);
    }});
    EditTerminalSettings(&owner);
    EXPECT_TRUE(written);
    EXPECT_EQ(client.cx, expected.cx) << "311 x 245 dialog units";
    EXPECT_EQ(client.cy, expected.cy);
    EXPECT_EQ(preview.cx, expectedPreview.cx) << "107 x 65 dialog units";
    EXPECT_EQ(preview.cy, expectedPreview.cy);
}

TEST_F(Settings, InEnglishEveryTextOfTheDialogIsTranslated)
{
    SetCurrentLanguage(2);
    ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
    std::vector<CString> texts;
    Script({[&](HWND d) {
        CString caption;
        CWnd::FromHandle(d)->GetWindowText(caption);
        texts.push_back(caption);
        // Walks the dialog's direct children in turn, so a control added later is checked without
        // being listed here.
        for (HWND child = ::GetWindow(d, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            CString text;
            CWnd::FromHandle(child)->GetWindowText(text);
            // Controls without text have nothing to translate, and "OK" reads the same in both
            // languages.
            if (!text.IsEmpty() && text != "OK") texts.push_back(text);
        }
        Tap(d, IDCANCEL);
    }});
    EditTerminalSettings(&owner);
    // Language and table are shared by the whole process. They are put back before the assertion
    // below, which would leave the test early and hand English on to the tests after it.
    SetCurrentLanguage(0);
    GetTranslationTable().Clear();
    // Guards the loop that follows: with no texts collected it would pass without having compared
    // anything.
    ASSERT_GE(texts.size(), 8u);
    for (const CString& text : texts) {
        // The words are UTF-8 in this source but ANSI in the windows, so each is converted first.
        // Unconverted, "Wählen" could not match and a text left in German would go unnoticed.
        for (const char* german : {"Hintergrund", "Wählen", "Textfarbe", "Terminal-Text", "Programm", "Standardwerte",
                                   "Abbrechen", "Terminal einrichten", "Weiss"})
            EXPECT_EQ(text.Find(CString(platform::Utf8ToAnsi(german).c_str())), -1) << text.GetString();
    }
}

// On Linux the program starts with the desktop session, whatever the language says.
TEST_F(Settings, TheAutostartBoxNamesTheDesktopSessionInEveryLanguage)
{
    const struct {
        int language;
        const char* session;
    } cases[] = {{0, "Desktop-Sitzung"}, {1, "bureaubladsessie"}, {2, "desktop session"}, {3, "session du bureau"},
                 {4, "sesi\xC3\xB3n de escritorio"}};
    for (const auto& c : cases) {
        // The table is loaded anew for each language, German (0) included, before the dialog opens
        // and takes its texts.
        SetCurrentLanguage(c.language);
        ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
        CString box;
        Script({[&](HWND d) {
            box = TextOf(d, kAutostart);
            Tap(d, IDCANCEL);
        }});
        EditTerminalSettings(&owner);
        // Two checks, because a caption could name the desktop session and still mention Windows
        // beside it.
        EXPECT_EQ(box.Find("Windows"), -1) << box.GetString();
        EXPECT_NE(box.Find(CString(platform::Utf8ToAnsi(c.session).c_str())), -1) << box.GetString();
    }
    // Puts the shared language and table back to German for the tests that follow.
    SetCurrentLanguage(0);
    GetTranslationTable().Clear();
}

// The picture chooser as the terminal opens it: in every language shipped its texts are the
// program's translation, and its rows and buttons are a finger high (9 mm at the screen's DPI).
TEST_F(Settings, ThePictureChooserSpeaksTheLanguageShownAndIsSizedForAFinger)
{
    InstallDialogTextTranslator();  // as the framework's start does
    ApplyTerminalLook();            // and then the terminal's
    // "ffnen" leaves out the umlaut at the start of the German word for opening, and it still
    // occurs in no other language's caption.
    const char* const german[] = {"Ordner", "Nach oben", "Dateiname", "Dateityp", "Abbrechen", "ffnen"};
    // Starts at 1, because language 0 is German itself and would rightly show these words.
    for (int language = 1; language <= 4; ++language) {
        SetCurrentLanguage(language);
        ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
        std::vector<std::string> texts;
        int rowHeight = 0, okHeight = 0;
        // The heights are taken while the chooser is open. Its Cancel is posted, not sent, so the
        // chooser closes after this step has returned; the last step then closes the settings
        // dialog underneath.
        Script({
            [&](HWND d) { Tap(d, kChoose); },
            [&](HWND fileDialog) {
                char text[256] = {};
                ::GetWindowText(fileDialog, text, sizeof text);
                texts.push_back(text);
                for (int id : {1101, 1105, 1106, 1107, IDOK, IDCANCEL}) {
                    ::GetDlgItemText(fileDialog, id, text, sizeof text);
                    texts.push_back(text);
                }
                rowHeight = static_cast<int>(::SendDlgItemMessage(fileDialog, 1102, LB_GETITEMHEIGHT, 0, 0));
                RECT ok{};
                ::GetWindowRect(::GetDlgItem(fileDialog, IDOK), &ok);
                okHeight = ok.bottom - ok.top;
                ::PostMessage(fileDialog, WM_COMMAND, IDCANCEL, 0);
            },
            [&](HWND d) { Tap(d, IDCANCEL); },
        });
        EditTerminalSettings(&owner);
        std::string shown;
        // The bar between the texts keeps a German word from being found across the end of one and
        // the start of the next.
        for (const std::string& text : texts) shown += text + "|";
        for (const char* word : german) {
            const std::string ansi = platform::Utf8ToAnsi(word);
            // Dutch says "Annuleren", "Openen"; no language shipped keeps these German words.
            EXPECT_EQ(shown.find(ansi), std::string::npos) << language << ": " << shown;
        }
        // 9 mm is 9 x 96 / 25.4 = 34.02 pixels, so 35 is the smallest whole number that reaches
        // it.
        EXPECT_GE(rowHeight, 35) << "9 mm at 96 DPI";
        EXPECT_GE(okHeight, 35);
    }
    // The translator and the touch size outlast the dialog; they are taken back so that later
    // tests get the chooser in its plain form.
    platform::gui::SetDialogTextTranslator(nullptr);
    platform::gui::SetFileDialogTouchSize(0);
    SetCurrentLanguage(0);
    GetTranslationTable().Clear();
}

} // namespace
