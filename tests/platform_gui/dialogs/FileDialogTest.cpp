// The open and save dialogs: what they list, how a choice is made by keys and taps, the
// checks before they close, the focus given back when they close, and the services that run
// them for other threads.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/platform_gui/ControlTestSupport.h"
#include "platform/gui/dialogs/CDialog.h"
#include "platform/gui/dialogs/CFileDialog.h"
#include "platform/gui/dialogs/CommonDialogs.h"
#include "platform/gui/dialogs/DialogTexts.h"
#include "platform/gui/host/WindowSystemServices.h"

using namespace guitest;

namespace {

// The tests block in DoModal, or in a service that calls it, while the steps of a script drive the
// dialog from inside its loop by these control ids. A step reads the controls into locals of the
// test, because the windows are gone when the checks run. Steps that answer by keys or taps only
// inject input; the loop handles it after the step returns, so its effect is looked at in the next
// step. The ids 1100 (path) and 1104 (file types) are written as plain numbers.
constexpr int kList = 1102;
constexpr int kName = 1103;
// Pairs of a shown text and its patterns, divided by bars and closed by a double bar; a semicolon
// separates patterns. Index 0 of the types is the pictures, index 1 all files.
constexpr const char* kPictures = "Bilder (*.jpg;*.gif)|*.jpg;*.gif|Alle Dateien (*.*)|*.*||";

// Gives every test its own temporary folder with two pictures, a text file and a subfolder holding
// one more picture, and an owner window for the dialogs. The expected lists in the tests depend on
// exactly these names.
class FileDialogTest : public ControlTest {
protected:
    std::string folder;
    ProbeWnd owner;

    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X's in place with the name it made.
        char pattern[] = "/tmp/vek-filedialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        for (const char* name : {"a.jpg", "b.gif", "c.txt", "sub/d.jpg"}) {
            // For the names without a subfolder the parent is the temporary folder itself, and
            // create_directories does nothing for a folder that exists.
            std::filesystem::create_directories(std::filesystem::path(folder + "/" + name).parent_path());
            // The stream is a temporary, so the file is written and closed at the end of the
            // statement.
            std::ofstream(folder + "/" + name) << "x";
        }
        owner.CreateTop(RECT{0, 0, 800, 600});
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Returns the rows in the order shown. Folders stand in brackets, so "sub" appears as "[sub]".
    static std::vector<std::string> Listed(HWND dialog)
    {
        std::vector<std::string> items;
        HWND list = GetDlgItem(dialog, kList);
        const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[256] = {};
            // LB_GETTEXT is not told the size of the buffer, so names used in these tests have to
            // stay below 256 characters.
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    // Takes over the file dialog, so that a box it opens is answered when it waits.
    static void AnswerBoxes(ProbeWnd& probe, HWND dialog, int& boxes, std::function<void()> answer)
    {
        // A box sends its idle messages to its owner, the file dialog, and not to the test's owner
        // window. The script therefore cannot answer it, and the dialog itself has to be
        // subclassed.
        probe.SubclassWindow(dialog);
        probe.onMessage = [&boxes, answer](UINT m, WPARAM, LPARAM, LRESULT&) {
            // Returning false lets other messages go on to the dialog.
            if (m != WM_ENTERIDLE) return false;
            // Counts idle turns, which equals the number of boxes as long as the answer closes a
            // box in its first turn. The counter is held by reference and must outlive the dialog.
            ++boxes;
            answer();
            return true;
        };
    }
    // Enters a name as a user would, with Enter pressing the default button. A folder's name opens
    // that folder and keeps the dialog open; a file's name is taken as the choice.
    static void Name(HWND dialog, const char* name)
    {
        SetDlgItemText(dialog, kName, name);
        TapKey(VK_RETURN);
    }
};

// Three steps in one dialog: tap a file, switch to all files and enter the subfolder, then choose
// the file there.
TEST_F(FileDialogTest, TheOpenDialogListsFoldersAndFilesOfTheTypeAndGoesIntoAFolder)
{
    std::vector<std::string> first, inSub, allTypes;
    std::string tappedName;
    ModalScript script(owner, {
        [&](HWND d) {
            first = Listed(d);
            RECT r{};
            HWND list = GetDlgItem(d, kList);
            // Row 1 is a.jpg, since the folder stands in row 0.
            SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
            POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            // The row's rectangle is relative to the list, while injected mouse input takes screen
            // coordinates.
            ClientToScreen(list, &p);
            platform::gui::InjectMouseMove(p);
            platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, true);
            platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, false);
        },
        [&](HWND d) {
            // The tap was injected in the step before and has been handled by the loop since;
            // reading the name there would have been too early.
            char name[64] = {};
            GetDlgItemText(d, kName, name, sizeof name);
            tappedName = name;
            SendDlgItemMessage(d, 1104, CB_SETCURSEL, 1, 0);
            // CB_SETCURSEL does not notify the parent, so the message that a user's choice would
            // cause is sent by hand. Without it the list would keep the old type.
            SendMessage(d, WM_COMMAND, MAKEWPARAM(1104, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, 1104)));
            allTypes = Listed(d);
            Name(d, "sub");
        },
        [&](HWND d) {
            inSub = Listed(d);
            Name(d, "d.jpg");
        },
    });
    // The trailing slash makes this a start folder without a proposed file name.
    CFileDialog dialog(TRUE, nullptr, (folder + "/").c_str(), OFN_FILEMUSTEXIST, kPictures, &owner);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(first, (std::vector<std::string>{"[sub]", "a.jpg", "b.gif"}));
    EXPECT_EQ(tappedName, "a.jpg") << "a tap on a file takes its name";
    EXPECT_EQ(allTypes, (std::vector<std::string>{"[sub]", "a.jpg", "b.gif", "c.txt"}));
    EXPECT_EQ(inSub, (std::vector<std::string>{"d.jpg"}));
    EXPECT_EQ(dialog.GetPathName(), folder + "/sub/d.jpg");
    EXPECT_EQ(dialog.GetFileName(), "d.jpg");
    EXPECT_EQ(dialog.GetFileExt(), "jpg");
    EXPECT_EQ(dialog.GetFolderPath(), folder + "/sub");
}

TEST_F(FileDialogTest, PatternsIgnoreCaseAndAllFilesListsNamesWithoutADot)
{
    // An extension in capitals, a name without a dot and a name that ends in one: the first has to
    // match *.jpg, the other two only *.*.
    for (const char* name : {"PIC.JPG", "LIESMICH", "punkt."}) std::ofstream(folder + "/" + name) << "x";
    std::vector<std::string> pictures, everything;
    ModalScript script(owner, {[&](HWND d) {
        pictures = Listed(d);
        SendDlgItemMessage(d, 1104, CB_SETCURSEL, 1, 0);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(1104, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, 1104)));
        everything = Listed(d);
        TapKey(VK_ESCAPE);
    }});
    CFileDialog dialog(TRUE, nullptr, (folder + "/").c_str(), OFN_FILEMUSTEXIST, kPictures, &owner);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The order ignores case as well. By character code PIC.JPG would stand before a.jpg.
    EXPECT_EQ(pictures, (std::vector<std::string>{"[sub]", "a.jpg", "b.gif", "PIC.JPG"}));
    EXPECT_EQ(everything, (std::vector<std::string>{"[sub]", "a.jpg", "b.gif", "c.txt", "LIESMICH", "PIC.JPG", "punkt."}));
}

TEST_F(FileDialogTest, OpeningAMissingFileIsRefusedAndCancelGivesNothing)
{
    ProbeWnd fileDialog;  // takes over the dialog to answer the box it opens
    int boxes = 0;
    ModalScript script(owner, {
        [&](HWND d) {
            AnswerBoxes(fileDialog, d, boxes, [] { TapKey(VK_RETURN); });  // the box's OK
            // OFN_FILEMUSTEXIST makes the dialog refuse this name with a box. Once that is
            // answered, the loop goes on and the second step can press ESC.
            Name(d, "fehlt.jpg");
        },
        [&](HWND) { TapKey(VK_ESCAPE); },
    });
    CFileDialog dialog(TRUE, nullptr, (folder + "/a.jpg").c_str(), OFN_FILEMUSTEXIST, kPictures, &owner);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(script.StepsRun(), 2u) << "the dialog stayed open after the box";
}

TEST_F(FileDialogTest, SavingAsksBeforeReplacingAndAddsTheDefaultExtension)
{
    ProbeWnd fileDialog;
    int boxes = 0;
    // "a" becomes a.jpg through the default extension, and that file exists, so the box comes up
    // and No keeps the dialog open. "neu" becomes neu.jpg, which does not exist, so the dialog
    // closes without asking.
    ModalScript script(owner, {
        [&](HWND d) {
            AnswerBoxes(fileDialog, d, boxes, [] { platform::gui::InjectText("n"); });  // "&Nein"
            Name(d, "a");
        },
        [&](HWND d) { Name(d, "neu"); },
    });
    CFileDialog dialog(FALSE, "jpg", (folder + "/").c_str(), OFN_OVERWRITEPROMPT, kPictures, &owner);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes, 1) << "a.jpg exists: the user was asked, and said no";
    EXPECT_EQ(dialog.GetPathName(), folder + "/neu.jpg");
}

TEST_F(FileDialogTest, TheServicesRunTheDialogForAWorkerOnTheUserInterfaceThread)
{
    struct Services : platform::gui::WindowSystemServices {
        int MessageBox(const CString&, UINT, int) override { return IDOK; }
    } services;
    // The main window becomes the dialog's owner, which is how the script on that window gets its
    // idle turns.
    services.SetMainWindow(owner.m_hWnd);
    ModalScript script(owner, {[&](HWND d) { Name(d, "b.gif"); }});
    CString chosen;
    std::atomic<bool> done{false};
    // The worker blocks in OpenFileDialog until the dialog has closed, while this thread has to
    // keep pumping to run it. Joining before the pump would leave both threads waiting.
    std::thread worker([&] {
        chosen = services.OpenFileDialog(kPictures, (folder + "/").c_str());
        // Set after the result is stored, so the pump ends only when there is one.
        done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(chosen, folder + "/b.gif");
}

// A modal dialog that opens the chooser, as the options page's dialogs do (through the
// services, which name the main window as the owner); the idle turns of the modal loops it owns
// go to the test's script.
class OpeningDialog : public CDialog {
public:
    // Uses dialog template 100. The function gets the handle of the waiting dialog at every idle
    // turn.
    OpeningDialog(CWnd* parent, std::function<void(HWND)> idle) : CDialog(100, parent), m_idle(std::move(idle)) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE) {
            // lParam holds the dialog that waits, which may be one owned by this dialog and not
            // this dialog itself.
            m_idle(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    std::function<void(HWND)> m_idle;
};

// After the chooser closes, the dialog that opened it has the focus again: ESC reaches it.
TEST_F(FileDialogTest, AKeyAfterTheChooserClosesReachesTheDialogThatOpenedIt)
{
    struct Services : platform::gui::WindowSystemServices {
        int MessageBox(const CString&, UINT, int) override { return IDOK; }
    } services;
    services.SetMainWindow(owner.m_hWnd);
    CString chosen;
    bool escLost = false;
    // The first step does not return until the chooser has closed, so the second one runs nested
    // inside it. The third is back in the outer dialog's loop, and the fourth is reached only if
    // ESC did not end that dialog.
    const std::vector<std::function<void(HWND)>> steps = {
        [&](HWND) { chosen = services.OpenFileDialog(kPictures, (folder + "/").c_str()); },
        [&](HWND chooser) { Name(chooser, "b.gif"); },
        [&](HWND) { TapKey(VK_ESCAPE); },
        [&](HWND d) {  // still open: the key reached nobody
            escLost = true;
            // Ends the dialog with another result, so that a lost key fails the test instead of
            // hanging it.
            EndDialog(d, IDABORT);
        },
    };
    size_t next = 0;
    // Both loops, the dialog's and the chooser's, wait through here, whichever window owns them.
    auto idle = [&](HWND loop) {
        // The index moves on before the step is called. This matters for the first step: while it
        // is still running, the chooser's loop comes through here and must find the second.
        if (next < steps.size()) steps[next++](loop);
        // An empty message wakes the loop, so that it becomes idle once more and the next step
        // gets its turn.
        PostMessage(loop, WM_NULL, 0, 0);
    };
    owner.onMessage = [&](UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message != WM_ENTERIDLE) return false;
        idle(reinterpret_cast<HWND>(lParam));
        return true;
    };
    OpeningDialog dialog(&owner, idle);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(escLost);
    EXPECT_EQ(chosen, folder + "/b.gif");
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// Every text the dialogs show comes through the application's translator, the box a dialog
// opens included; the translator here marks each one.
TEST_F(FileDialogTest, TheApplicationsTranslatorGivesEveryTextTheDialogsShow)
{
    // The translator is set for the whole process, so it is taken out again before the first
    // ASSERT, which could leave the test early.
    platform::gui::SetDialogTextTranslator([](const std::string& german) { return "T:" + german; });
    std::vector<std::string> shown;
    std::string boxText, boxButton;
    ProbeWnd fileDialog;
    int boxes = 0;
    ModalScript script(owner, {
        [&](HWND d) {
            // The function picks the controls to leave out, because they show data and not texts
            // of the dialog.
            shown = ShownTexts(d, [](int id) {  // the path, the names, the types
                return id == 1100 || id == kList || id == kName || id == 1104;
            });
            AnswerBoxes(fileDialog, d, boxes, [&] {
                // While the box waits it is the active window. 0xFFFF is the id of the static that
                // holds its text.
                HWND box = GetActiveWindow();
                char line[256] = {};
                GetDlgItemText(box, 0xFFFF, line, sizeof line);
                boxText = line;
                GetDlgItemText(box, IDYES, line, sizeof line);
                boxButton = line;
                platform::gui::InjectText("n");  // "T:&Nein"
            });
            Name(d, "a.jpg");
        },
        [&](HWND) { TapKey(VK_ESCAPE); },
    });
    CFileDialog dialog(FALSE, "jpg", (folder + "/").c_str(), OFN_OVERWRITEPROMPT, nullptr, &owner);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    platform::gui::SetDialogTextTranslator(nullptr);
    ASSERT_EQ(shown.size(), 7u);
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    for (const std::string& text : shown) EXPECT_EQ(text.rfind("T:", 0), 0u) << text;
    EXPECT_EQ(shown[0], "T:Speichern unter");
    EXPECT_EQ(boxes, 1);
    // The file name carries no mark, as it is no text to translate. The literal is split after
    // \xF6 because the "c" that follows would be read as another hexadecimal digit.
    EXPECT_EQ(boxText, "a.jpg T:ist bereits vorhanden.\nT:M\xF6" "chten Sie die Datei ersetzen?");
    EXPECT_EQ(boxButton, "T:&Ja");
}

// On a touch screen every row, button and field is at least a finger high (9 mm at 96 DPI: 35
// pixels), and the dialog still fits the screen.
TEST_F(FileDialogTest, OnATouchScreenRowsButtonsAndFieldsAreAFingerHigh)
{
    // Applies to file dialogs opened from now on, until it is set back to 0 below. 9 mm at 96 DPI
    // are 9 * 96 / 25.4 = 34.02 pixels, so 35 whole pixels are needed.
    platform::gui::SetFileDialogTouchSize(90);
    int itemHeight = 0, fieldHeight = 0, listRows = 0;
    std::vector<int> heights;
    RECT window{};
    ModalScript script(owner, {[&](HWND d) {
        itemHeight = static_cast<int>(SendDlgItemMessage(d, kList, LB_GETITEMHEIGHT, 0, 0));
        // Index -1 asks for the height of the closed field, not for that of a row in the drop-down
        // list.
        fieldHeight = static_cast<int>(SendDlgItemMessage(d, 1104, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        for (int id : {IDOK, IDCANCEL, 1101, kName}) {
            RECT r{};
            GetWindowRect(GetDlgItem(d, id), &r);
            heights.push_back(r.bottom - r.top);
        }
        RECT list{};
        GetClientRect(GetDlgItem(d, kList), &list);
        // The integer division counts whole rows only. A height of 0 gives 0 rows, which fails the
        // check below instead of dividing by zero.
        listRows = itemHeight ? list.bottom / itemHeight : 0;
        GetWindowRect(d, &window);
        TapKey(VK_ESCAPE);
    }});
    CFileDialog dialog(TRUE, nullptr, (folder + "/").c_str(), OFN_FILEMUSTEXIST, kPictures, &owner);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    platform::gui::SetFileDialogTouchSize(0);
    EXPECT_GE(itemHeight, 35) << "list rows";
    EXPECT_GE(fieldHeight, 35) << "the file types' field";
    for (int height : heights) EXPECT_GE(height, 35) << "buttons and the name's field";
    EXPECT_GE(listRows, 3);
    EXPECT_GE(window.left, 0);
    EXPECT_GE(window.top, 0);
    // The screen is 640 by 480, smaller than the owner window, so fitting the owner would not be
    // enough.
    EXPECT_LE(window.right, 640) << "on the screen";
    EXPECT_LE(window.bottom, 480);
}

} // namespace
