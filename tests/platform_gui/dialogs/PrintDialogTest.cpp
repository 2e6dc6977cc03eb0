// The print dialog against a private CUPS scheduler: what it offers, a choice made by taps, the
// numbers it refuses, the printer defaults it keeps, and its texts in the application's language.
#include <cups/cups.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform_gui/ControlTestSupport.h"
#include "tests/support/PrintScheduler.h"
#include "platform/gui/dialogs/CPrintDialog.h"
#include "platform/gui/dialogs/DialogTexts.h"
#include "platform/gui/host/Snapshot.h"

using namespace guitest;

namespace {

// The dialog is driven by these control ids from a script's steps while DoModal or PrintDlg
// blocks. What a step reads goes into locals that are checked after the dialog has closed. The
// page and copy numbers each take three ids in a row: the field, its "-" button and its "+"
// button.
constexpr int kPrinter = 1200;
constexpr int kNoPrinter = 1201;
constexpr int kRange = 1203;
constexpr int kFrom = 1204;
constexpr int kTo = 1207;
constexpr int kCopies = 1210;
// Offsets from a number's field to its buttons: kFrom + kMore is 1206, kTo + kLess is 1208.
constexpr int kLess = 1;
constexpr int kMore = 2;

// Runs a scheduler of its own for each test, so the printers offered do not depend on the machine.
class PrintDialogTest : public ControlTest {
protected:
    PrintScheduler cups;
    ProbeWnd owner;

    void SetUp() override
    {
        // Without a working scheduler the test is skipped with the reason, not failed, and no
        // owner window is made.
        if (!cups.Start())
            GTEST_SKIP() << cups.Problem();
        owner.CreateTop(RECT{0, 0, 800, 600});
    }

    // A tap injected for the dialog's loop; the clock moves on so that taps make no double click.
    void Tap(HWND dialog, int id)
    {
        const POINT p = Center(GetDlgItem(dialog, id));
        platform::gui::InjectMouseMove(p);
        platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, true);
        platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, false);
        clock.Advance(1000);
    }
    static std::vector<std::string> Printers(HWND dialog)
    {
        std::vector<std::string> names;
        const int n = static_cast<int>(SendDlgItemMessage(dialog, kPrinter, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[256] = {};
            SendDlgItemMessage(dialog, kPrinter, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            names.push_back(text);
        }
        return names;
    }
    // Text that is no number reads as 0, because the success flag is not asked for.
    static int Number(HWND dialog, int id) { return static_cast<int>(GetDlgItemInt(dialog, id, nullptr, FALSE)); }
};

// Each tap gets its own step, so the loop handles it before the next. From goes 1 to 2, To goes 5
// to 4 to 3, and the copies go 1 to 2 to 3.
TEST_F(PrintDialogTest, OffersTheDestinationsAndReturnsWhatWasTapped)
{
    std::vector<std::string> printers;
    int preselected = -1;
    std::vector<int> numbers;
    ModalScript script(owner, {
        [&](HWND d) {
            printers = Printers(d);
            preselected = static_cast<int>(SendDlgItemMessage(d, kPrinter, CB_GETCURSEL, 0, 0));
            numbers = {Number(d, kFrom), Number(d, kTo), Number(d, kCopies)};
            // Writes a picture of the dialog only when the variable names a path; the checks do
            // not depend on it.
            if (const char* png = std::getenv("VEK_WRITE_PRINT_DIALOG_PNG"))
                platform::gui::WriteWindowPng(d, png);
            // Index 1 is "Brief", the second name in the list expected below.
            SendDlgItemMessage(d, kPrinter, CB_SETCURSEL, 1, 0);
            Tap(d, kFrom + kMore);  // a change of a page number chooses the range
        },
        [&](HWND d) { Tap(d, kTo + kLess); },
        [&](HWND d) { Tap(d, kTo + kLess); },
        [&](HWND d) { Tap(d, kCopies + kMore); },
        [&](HWND d) { Tap(d, kCopies + kMore); },
        [&](HWND d) { Tap(d, IDOK); },
    });
    CPrintDialog dialog(FALSE, PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE | PD_NOSELECTION, &owner);
    // dmFields says which members of the DEVMODE count; without this bit the orientation below
    // would not be a valid setting.
    dialog.m_pd.devMode.dmFields = DM_ORIENTATION;
    dialog.m_pd.devMode.dmOrientation = DMORIENT_LANDSCAPE;
    // The bounds and the initial range are both 1 to 5, so the fields start at those ends.
    dialog.m_pd.nMinPage = dialog.m_pd.nFromPage = 1;
    dialog.m_pd.nMaxPage = dialog.m_pd.nToPage = 5;
    ASSERT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(printers, (std::vector<std::string>{"Ablage", "Brief", "Gesperrt"}));
    EXPECT_EQ(preselected, 0) << "the scheduler's default";
    EXPECT_EQ(numbers, (std::vector<int>{1, 5, 1}));
    EXPECT_TRUE(dialog.PrintRange());
    EXPECT_EQ(dialog.GetFromPage(), 2);
    EXPECT_EQ(dialog.GetToPage(), 3);
    EXPECT_EQ(dialog.GetCopies(), 3);
    EXPECT_EQ(dialog.GetDeviceName(), "Brief");
    EXPECT_EQ(dialog.GetDevMode()->dmCopies, 3);
    HDC dc = dialog.GetPrinterDC();
    ASSERT_NE(dc, nullptr);
    // The long side of Letter, 11 inches, at 300 dots per inch makes 3300; upright, the width
    // would be 2550.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 3300) << "Brief's Letter, turned for the landscape job";
    // The DC belongs to the caller, so the test deletes it.
    DeleteDC(dc);

    PRINTDLG defaults;
    ASSERT_TRUE(GetPrinterDeviceDefaults(&defaults));
    EXPECT_STREQ(defaults.devMode.dmDeviceName, "Brief") << "the process keeps the last choice";
    EXPECT_EQ(defaults.devMode.dmOrientation, DMORIENT_LANDSCAPE);

    // The next dialog starts on that printer, with all pages and without a range to offer.
    std::string next;
    // Starts as true, so the check fails if the step never runs.
    bool rangeOffered = true;
    ModalScript again(owner, {[&](HWND d) {
        char text[64] = {};
        GetDlgItemText(d, kPrinter, text, sizeof text);
        next = text;
        // Without page numbers the field is expected not to exist at all, rather than to be
        // disabled.
        rangeOffered = GetDlgItem(d, kFrom) != nullptr;
        TapKey(VK_ESCAPE);
    }});
    CPrintDialog plain(FALSE, PD_NOPAGENUMS, &owner);
    ASSERT_TRUE(GetPrinterDeviceDefaults(&plain.m_pd));
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
    EXPECT_EQ(next, "Brief");
    EXPECT_FALSE(rangeOffered);
    EXPECT_EQ(plain.GetPrinterDC(), nullptr) << "a cancelled dialog leaves no DC";
}

// Each case sets To to 3, puts one bad number in and presses OK. The box is answered with Enter,
// and a second step cancels the dialog to show that it was still open.
TEST_F(PrintDialogTest, RefusesNumbersOutsideTheirBoundsAndStaysOpen)
{
    struct Case {
        const char* what;
        int id;
        const char* typed;
    } cases[] = {
        {"no copies", kCopies, "0"},
        {"a page beyond the last", kTo, "9"},
        {"the last page before the first", kFrom, "4"},  // to stays 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeWnd takenOver;  // the print dialog, to answer the box it opens
        int boxes = 0;
        ModalScript script(owner, {
            [&](HWND d) {
                // The box sends its idle messages to the print dialog that owns it, so that dialog
                // is taken over to answer them.
                takenOver.SubclassWindow(d);
                takenOver.onMessage = [&boxes](UINT m, WPARAM, LPARAM, LRESULT&) {
                    if (m != WM_ENTERIDLE) return false;
                    ++boxes;
                    TapKey(VK_RETURN);
                    return true;
                };
                SetDlgItemText(d, kTo, "3");
                // Comes after To is set to 3, so that in the second case the 9 replaces it. In the
                // third case From is 4 and To is 3, each inside 1 to 5 but in the wrong order.
                SetDlgItemText(d, c.id, c.typed);
                Tap(d, IDOK);
            },
            [&](HWND d) {
                // Lets go of the window before ESC destroys it, since the wrapper lives longer
                // than the dialog.
                takenOver.UnsubclassWindow();
                TapKey(VK_ESCAPE);
            },
        });
        PRINTDLG pd;
        pd.hwndOwner = owner.m_hWnd;
        pd.Flags = PD_RETURNDC;
        pd.nMinPage = pd.nFromPage = 1;
        pd.nMaxPage = pd.nToPage = 5;
        EXPECT_FALSE(PrintDlg(&pd));
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(script.StepsRun(), 2u) << "the dialog stayed open after the box";
        // A DC was asked for with PD_RETURNDC, but a cancelled dialog must not hand one out.
        EXPECT_EQ(pd.hDC, nullptr);
    }
}

// Every text the dialog shows comes through the application's translator, the complaint about
// a number included, with the bounds put in.
TEST_F(PrintDialogTest, TheApplicationsTranslatorGivesEveryTextTheDialogShows)
{
    platform::gui::SetDialogTextTranslator([](const std::string& german) { return "T:" + german; });
    std::vector<std::string> shown;
    std::string complaint;
    ProbeWnd takenOver;
    ModalScript script(owner, {
        [&](HWND d) {
            shown = ShownTexts(d, [](int id) {  // the printers, the numbers and their "-" and "+"
                // Covers 1204 to 1212, the three numbers with their buttons.
                return id == kPrinter || id == kNoPrinter || (id >= kFrom && id < kCopies + 3);
            });
            takenOver.SubclassWindow(d);
            takenOver.onMessage = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
                if (m != WM_ENTERIDLE) return false;
                char line[256] = {};
                GetDlgItemText(GetActiveWindow(), 0xFFFF, line, sizeof line);
                complaint = line;
                TapKey(VK_RETURN);
                return true;
            };
            SetDlgItemText(d, kCopies, "0");
            Tap(d, IDOK);
        },
        [&](HWND) {
            takenOver.UnsubclassWindow();
            TapKey(VK_ESCAPE);
        },
    });
    PRINTDLG pd;
    pd.hwndOwner = owner.m_hWnd;
    pd.nMinPage = pd.nFromPage = 1;
    pd.nMaxPage = pd.nToPage = 5;
    EXPECT_FALSE(PrintDlg(&pd));
    // Taken out before the ASSERT below, which could leave the test early and keep the translator
    // for later tests.
    platform::gui::SetDialogTextTranslator(nullptr);
    ASSERT_EQ(shown.size(), 10u);
    for (const std::string& text : shown) EXPECT_EQ(text.rfind("T:", 0), 0u) << text;
    EXPECT_EQ(shown[0], "T:Drucken");
    // A single mark at the front shows that the sentence is translated as a whole, with its bounds
    // 1 and 999 in it.
    EXPECT_EQ(complaint, "T:Bitte geben Sie zwischen 1 und 999 Exemplare an.");
}

// Stands outside the fixture, because it must not have a scheduler. It therefore sets up the
// screen and the resources itself and removes the resources at the end.
TEST(PrintDialogWithoutPrinters, SaysSoAndOffersNoOk)
{
    FreshThread fresh;
    platform::gui::OffscreenHost host {SIZE {640, 480}};
    platform::gui::InstallResources(&TestResources());
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);  // nobody listens there
    // Makes CUPS drop the server it remembers, so that the variable just set is read.
    cupsSetServer(nullptr);
    ProbeWnd owner;
    owner.CreateTop(RECT {0, 0, 800, 600});
    std::string note;
    // Starts as true, so the check fails if the step never runs.
    bool okEnabled = true;
    ModalScript script(owner, {[&](HWND d) {
        char text[128] = {};
        GetDlgItemText(d, kNoPrinter, text, sizeof text);
        note = text;
        okEnabled = IsWindowEnabled(GetDlgItem(d, IDOK));
        TapKey(VK_ESCAPE);
    }});
    PRINTDLG pd;
    pd.hwndOwner = owner.m_hWnd;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(note, "Es ist kein Drucker eingerichtet.");
    EXPECT_FALSE(okEnabled);
    unsetenv("CUPS_SERVER");
    // Once the variable is gone, this makes CUPS forget the dead address, which would otherwise
    // stay in use for later tests in this process.
    cupsSetServer(nullptr);
    platform::gui::InstallResources(nullptr);
}

} // namespace
