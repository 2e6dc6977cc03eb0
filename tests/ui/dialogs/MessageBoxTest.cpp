// The framework's message box on the off-screen host, with the control factory and the
// framework's UI services installed as the framework's start installs them: results by style
// and captions, the body after the heading rule, the countdown on the test clock, worker calls
// through the main window, and the lower layers' boxes.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "foundation/json/JsonMessages.h"
#include "foundation/system/MessageBoxes.h"
#include "foundation/translation/Translation.h"
#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "platform/gui/dialogs/AfxMessageBox.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CNewButtonCtrl2.h"
#include "ui/dialogs/CUniBoxDlg.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/MessageBoxRequest.h"
#include "ui/dialogs/UniUiServices.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/text/CNewHtmlCtrl.h"
#include "ui/theme/DarkTheme.h"

namespace {

using Step = std::function<void(HWND box)>;

// The main window: shows the boxes that workers send (as the framework frame does) and runs the
// test's steps while a box waits for input.
class MainWindow : public guitest::ProbeWnd {
public:
    // Each step runs once, in order, at a wait of the box. A test that opens a second box must set
    // stepsRun back to 0, or the new steps are passed over.
    std::vector<Step> steps;
    size_t stepsRun = 0;

    MainWindow()
    {
        // Handles two messages and leaves the others to the window by returning false. A worker's
        // request opens a box right here on the UI thread; while any owned box waits, WM_ENTERIDLE
        // arrives with the box's handle in lParam and runs the next step.
        onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (message == WM_JSON_REQUEST && wParam == JSON_MESSAGE_BOX) {
                // Takes the request over from the message into a unique_ptr, so it is freed after
                // the box has ended.
                const std::unique_ptr<XJsonValue> request = TakeJsonRequest(lParam);
                // The box's answer becomes the result of the message, which is how it gets back to
                // the waiting worker.
                result = RunMarshalledMessageBox(request.get());
                return true;
            }
            // Once the steps are used up nothing wakes the box from here any more, so the last
            // step must leave it on its way to its end; otherwise the modal loop keeps waiting.
            if (message != WM_ENTERIDLE || stepsRun >= steps.size()) return false;
            const HWND box = reinterpret_cast<HWND>(lParam);
            // The counter moves on before the step runs, so a wait that begins inside the step
            // cannot start the same step again. The WM_NULL posted afterwards ends the loop's wait
            // and so brings on the next idle message.
            steps[stepsRun++](box);
            ::PostMessage(box, WM_NULL, 0, 0);
            return true;
        };
    }
};

CString TextOf(HWND window)
{
    // Longer texts are cut at 2047 characters, which a comparison of a whole body must stay below.
    char text[2048] = {};
    ::GetWindowText(window, text, sizeof text);
    return text;
}

CString ItemText(HWND box, int id) { return TextOf(::GetDlgItem(box, id)); }
// IsWindowVisible also looks at the parents, so a button counts as visible only while the box
// itself is shown.
bool ItemVisible(HWND box, int id) { return ::IsWindowVisible(::GetDlgItem(box, id)) != FALSE; }

// Gives the control's rectangle in the box's client coordinates, so that rectangles from different
// boxes can be compared wherever the boxes stand on the screen. MapWindowPoints takes the
// rectangle as two points.
RECT ItemRect(HWND box, int id)
{
    RECT r{};
    ::GetWindowRect(::GetDlgItem(box, id), &r);
    ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A real click in the middle of a control, through the input queue.
void ClickItem(HWND box, int id)
{
    // The window rectangle is in screen coordinates, which the injected input uses as well. The
    // events are only queued here; the box handles them after the step has returned.
    RECT r{};
    ::GetWindowRect(::GetDlgItem(box, id), &r);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    platform::gui::InjectMouseMove(middle);
    platform::gui::InjectMouseButton(middle, platform::gui::MouseButton::Left, true);
    platform::gui::InjectMouseButton(middle, platform::gui::MouseButton::Left, false);
}

class MessageBoxTest : public uitest::UiTest {
protected:
    // The factory must be in place before the first box is created, as it decides the classes of
    // the box's controls. The main window needs its handle before the services are told of it.
    MessageBoxTest()
    {
        InstallControlFactory();
        main.CreateTop(RECT{0, 0, 640, 480});
        ::SetActiveWindow(main.m_hWnd);
        services.SetMainWindow(main.m_hWnd);
        platform::InstallUiServices(&services);
    }
    // Takes the services out while the object still lives: the platform holds only a pointer to
    // this fixture's member.
    ~MessageBoxTest() override
    {
        platform::InstallUiServices(nullptr);
        SetControlFactory(nullptr);
    }

    UniUiServices services;
    MainWindow main;
};

TEST_F(MessageBoxTest, TheButtonsAnswerByStyleAndCaptions)
{
    // One box with one click. The expected answer comes from the style and the button's position,
    // while captions change the wording only: the third button of MB_YESNOCANCEL answers IDCANCEL
    // even when it reads "Zur\xFC" "ck".
    struct Case {
        const char* name;
        UINT style;
        const char* captions;  // null: ShowMessageBox
        int button;            // index of the button clicked
        bool visible[3];
        int expected;
        const char* captionTexts[3];  // of the visible buttons
    };
    // The last rows are the edge cases. MB_OK with three captions shows "Eins" alone, of "A|B|C|D"
    // the fourth piece is dropped, and the unsupported abort/retry/ignore style falls back to a
    // single OK.
    const Case cases[] = {
        {"OK", MB_OK, nullptr, 0, {true, false, false}, IDOK, {"OK"}},
        {"OK/Cancel, Cancel", MB_OKCANCEL, nullptr, 1, {true, true, false}, IDCANCEL, {"OK", "Abbrechen"}},
        {"Yes/No, No", MB_YESNO, nullptr, 1, {true, true, false}, IDNO, {"Ja", "Nein"}},
        {"Yes/No/Cancel, Yes", MB_YESNOCANCEL, nullptr, 0, {true, true, true}, IDYES, {"Ja", "Nein", "Abbrechen"}},
        {"three captions, third", MB_YESNOCANCEL, "Speichern|Verwerfen|Zur\xFC" "ck", 2, {true, true, true}, IDCANCEL,
         {"Speichern", "Verwerfen", "Zur\xFC" "ck"}},
        {"three captions, second", MB_YESNOCANCEL, "Speichern|Verwerfen|Zur\xFC" "ck", 1, {true, true, true}, IDNO,
         {"Speichern", "Verwerfen", "Zur\xFC" "ck"}},
        {"MB_OK shows the first of three captions", MB_OK, "Eins|Zwei|Drei", 0, {true, false, false}, IDOK, {"Eins"}},
        {"more than three pieces", MB_YESNOCANCEL, "A|B|C|D", 2, {true, true, true}, IDCANCEL, {"A", "B", "C"}},
        {"abort/retry/ignore is one OK", MB_ABORTRETRYIGNORE, nullptr, 0, {true, false, false}, IDOK, {"OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool visible[3] = {};
        CString captions[3];
        bool buttonsAreFramework = false;
        // Everything is read while the box is up, because its controls are gone once the call
        // below returns.
        main.steps = {[&](HWND box) {
            for (int i = 0; i < 3; ++i) {
                visible[i] = ItemVisible(box, CUniBoxDlg::kButtonIds[i]);
                captions[i] = ItemText(box, CUniBoxDlg::kButtonIds[i]);
            }
            // FromHandlePermanent finds only objects attached to the window. A plain control gives
            // null, and the cast of null stays null.
            buttonsAreFramework = dynamic_cast<CNewButtonCtrl2*>(
                                      CWnd::FromHandlePermanent(::GetDlgItem(box, CUniBoxDlg::kButtonIds[0]))) != nullptr;
            ClickItem(box, CUniBoxDlg::kButtonIds[c.button]);
        }};
        // Without this the second case would find its step already used up, and its box would get
        // no click.
        main.stepsRun = 0;
        const int result =
            c.captions ? ShowMessageBoxButtons("Weiter?", c.captions, c.style) : ShowMessageBox("Weiter?", c.style);
        EXPECT_EQ(result, c.expected);
        // Shows that the box really came up and waited, so the answer is not one given without a
        // box.
        EXPECT_EQ(main.stepsRun, 1u);
        EXPECT_TRUE(buttonsAreFramework) << "the factory made the buttons owner-drawn buttons";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(visible[i], c.visible[i]) << "button " << i;
            // A hidden button has no expected text; its entry in captionTexts is null and must not
            // be compared.
            if (c.visible[i]) {
                EXPECT_EQ(captions[i], c.captionTexts[i]) << "button " << i;
            }
        }
    }
}

TEST_F(MessageBoxTest, VisibleButtonsEndTenPixelsFromTheRightAndLongCaptionsWiden)
{
    RECT one{}, client{}, first{}, second{}, third{};
    main.steps = {[&](HWND box) {
        ::GetClientRect(box, &client);
        one = ItemRect(box, CUniBoxDlg::kButtonIds[0]);
        // IDCANCEL ends the box whether or not it has a Cancel button, so the same command serves
        // both boxes here.
        PostMessage(box, WM_COMMAND, IDCANCEL, 0);
    }};
    ShowMessageBox("Hallo", MB_OK);
    EXPECT_EQ(one.right, client.right - 10) << "a single button sits at the right";

    main.stepsRun = 0;
    main.steps = {[&](HWND box) {
        first = ItemRect(box, CUniBoxDlg::kButtonIds[0]);
        second = ItemRect(box, CUniBoxDlg::kButtonIds[1]);
        third = ItemRect(box, CUniBoxDlg::kButtonIds[2]);
        PostMessage(box, WM_COMMAND, IDCANCEL, 0);
    }};
    ShowMessageBoxButtons("Hallo", "Ja|Eine sehr lange Beschriftung|Nein", MB_YESNOCANCEL);
    // The lone "OK" fits the template's button, so its width serves as the measure for the three
    // buttons of the second box.
    const int templateWidth = one.right - one.left;
    EXPECT_EQ(first.right - first.left, templateWidth) << "a short caption keeps the template width";
    EXPECT_GT(second.right - second.left, templateWidth) << "a long caption widens its button";
    // The buttons form a chain with gaps of 10 pixels that is fixed at the right edge, so a wider
    // middle button pushes the first one to the left.
    EXPECT_EQ(second.left, first.right + 10);
    EXPECT_EQ(third.left, second.right + 10);
    // The client area was measured on the first box. This holds only while long captions leave the
    // width of the box unchanged.
    EXPECT_EQ(third.right, client.right - 10);
    EXPECT_EQ(first.top, third.top);
}

TEST_F(MessageBoxTest, TheBodyCarriesThePictureTheIndentAndTheHeadingRule)
{
    struct Case {
        const char* name;
        // Chooses the call: true uses ShowMessageBoxButtons, false ShowMessageBox. Only the latter
        // turns a bold first line into a heading.
        bool buttons;
        UINT style;
        const char* text;
        const char* body;
    };
    // The icon style picks the picture number: 29 for the hand, 28 question, 2 asterisk, 27 user
    // icon, 30 otherwise. A <tab45> follows the picture and each inner <br>, so all lines start
    // right of the picture. In the first row the bold line becomes <h1> with an empty indented
    // line after it; a single bold line has nothing below it and stays as it is.
    const Case cases[] = {
        {"bold first line becomes a heading", false, MB_ICONHAND, "<strong>Fehler</strong><br>Datei fehlt",
         "<img29><tab45><h1>Fehler</h1><br><tab45><br><tab45>Datei fehlt<br>"},
        {"the buttons form keeps the bold line", true, MB_ICONHAND, "<strong>Fehler</strong><br>Datei fehlt",
         "<img29><tab45><strong>Fehler</strong><br><tab45>Datei fehlt<br>"},
        {"one line keeps its bold", false, MB_ICONQUESTION, "<strong>Nur eine Zeile</strong>",
         "<img28><tab45><strong>Nur eine Zeile</strong><br>"},
        {"bold later line stays", false, MB_ICONASTERISK, "Erst<br><strong>Dann</strong>",
         "<img2><tab45>Erst<br><tab45><strong>Dann</strong><br>"},
        {"user icon", false, MB_USERICON, "Gut", "<img27><tab45>Gut<br>"},
        {"exclamation and no icon alike", false, MB_OK, "Achtung", "<img30><tab45>Achtung<br>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString body;
        bool isHtml = false;
        main.stepsRun = 0;
        main.steps = {[&](HWND box) {
            const HWND item = ::GetDlgItem(box, CUniBoxDlg::kBodyId);
            // Shows that the factory replaced the template's body control by the framework's HTML
            // control.
            isHtml = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(item)) != nullptr;
            body = TextOf(item);
            guitest::TapKey(VK_ESCAPE);
        }};
        if (c.buttons) ShowMessageBoxButtons(c.text, "", c.style);
        else ShowMessageBox(c.text, c.style);
        EXPECT_TRUE(isHtml);
        EXPECT_EQ(body, c.body);
    }
}

TEST_F(MessageBoxTest, ThePictureStripFollowsTheStyleAndThePanel)
{
    struct Case {
        int style;
        COLORREF panel;
        UINT strip;
        bool themed;
    };
    // The classic style uses one strip on both panels. The two touch styles have their own strip
    // on the dark panel, and only there is the strip themed; on a light panel the plain touch
    // style shares the classic strip.
    const Case cases[] = {
        {UNI_STYLE_CLASSIC, 0xFFFFFF, 24676, false},
        {UNI_STYLE_CLASSIC, 0x303030, 24676, false},
        {UNI_STYLE_TOUCH, 0xFFFFFF, 24676, false},
        {UNI_STYLE_TOUCH, 0x303030, 24671, true},
        {UNI_STYLE_TOUCH_FLAT, 0xFFFFFF, 24697, false},
        {UNI_STYLE_TOUCH_FLAT, 0x303030, 24696, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        SCOPED_TRACE(c.panel);
        // Starts as the opposite of the expected value, so the check below passes only if
        // BodyStrip really writes its output argument.
        bool themed = !c.themed;
        EXPECT_EQ(CUniBoxDlg::BodyStrip(c.style, c.panel, themed), c.strip);
        EXPECT_EQ(themed, c.themed);
    }
}

TEST_F(MessageBoxTest, ALongTextGrowsTheBoxUpToItsLimit)
{
    // Eight lines make the box grow without reaching its limit, eighty lines go far beyond it. The
    // two lengths together show both the growth and its end.
    CString longText;
    for (int i = 0; i < 8; ++i) longText += "Eine Zeile des Textes<br>";
    CString veryLong;
    for (int i = 0; i < 80; ++i) veryLong += "Noch eine Zeile<br>";

    struct Seen {
        RECT body, button, client;
    };
    // Opens a box with the text, takes the rectangles while it is up and closes it with Esc. The
    // step writes into the local result by reference, which holds because ShowMessageBox returns
    // only after the box has ended.
    auto measure = [&](const char* text) {
        Seen seen{};
        main.stepsRun = 0;
        main.steps = {[&](HWND box) {
            seen.body = ItemRect(box, CUniBoxDlg::kBodyId);
            seen.button = ItemRect(box, CUniBoxDlg::kButtonIds[0]);
            ::GetClientRect(box, &seen.client);
            guitest::TapKey(VK_ESCAPE);
        }};
        ShowMessageBox(text, MB_OK);
        return seen;
    };
    const Seen shortBox = measure("Kurz");
    const Seen longBox = measure(longText);
    const Seen veryLongBox = measure(veryLong);

    const int grown = (longBox.client.bottom - longBox.client.top) - (shortBox.client.bottom - shortBox.client.top);
    EXPECT_GT(grown, 0);
    // The body takes up the whole growth of the box; nothing is left over for the gap above the
    // buttons.
    EXPECT_EQ(longBox.body.bottom - longBox.body.top, shortBox.body.bottom - shortBox.body.top + grown);
    EXPECT_EQ(longBox.button.top, shortBox.button.top + grown) << "the buttons move down with the body";
    const int most = (veryLongBox.client.bottom - veryLongBox.client.top) - (shortBox.client.bottom - shortBox.client.top);
    EXPECT_LE(most, 250) << "at most 250 pixels more at 96 DPI";
    // The limit must lie above the growth of eight lines, or the case before it would already have
    // been cut short.
    EXPECT_GT(most, grown);
}

TEST_F(MessageBoxTest, TheCountdownCountsOnTheTestClockAndPressesTheDefaultButton)
{
    std::vector<CString> lines;
    bool lineVisible = false;
    // Reads the line first and then moves the clock on by one second, so each step sees the value
    // its predecessor left. From 3 the lines read 3, 2, 1, and the third advance brings the count
    // to zero, which presses the default button.
    auto tick = [&](HWND box) {
        lines.push_back(ItemText(box, CUniBoxDlg::kCountdownId));
        clock.Advance(1000);
    };
    main.steps = {[&](HWND box) {
                      lineVisible = ItemVisible(box, CUniBoxDlg::kCountdownId);
                      tick(box);
                  },
                  tick, tick};
    EXPECT_EQ(ShowMessageBox("Weiter?", MB_YESNO | MB_DEFBUTTON2, 3), IDNO);
    EXPECT_TRUE(lineVisible);
    // Must stop the test on a short list, as the next lines index three entries.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "<link>Automatisch in 3 Sekunden</link>");
    EXPECT_EQ(lines[1], "<link>Automatisch in 2 Sekunden</link>");
    // One second has its own singular text.
    EXPECT_EQ(lines[2], "<link>Automatisch in 1 Sekunde</link>");

    main.stepsRun = 0;
    // With one second left a single advance is enough. The step presses nothing, so the answer can
    // only come from the countdown.
    main.steps = {[&](HWND) { clock.Advance(1000); }};
    EXPECT_EQ(ShowMessageBox("Gleich", MB_OK, 1), IDOK) << "the first button is the default";
}

TEST_F(MessageBoxTest, TheCountdownIsTranslatedAndAClickOnItStopsIt)
{
    // The line is put together from two translated texts: "%d seconds" is filled with the number
    // and then replaces [SEKUNDEN], which gives "Automatically in 5 seconds".
    uitest::ScopedEnglish english({"Automatisch in [SEKUNDEN]\tAutomatically in [SEKUNDEN]", "%d Sekunden\t%d seconds"});
    CString line;
    bool hiddenAfterClick = false;
    // Four steps, one for each wait: read the line, click it, let time pass, answer. The click
    // needs a step of its own because the link's rectangle is known only after the line has been
    // painted.
    main.steps = {
        [&](HWND box) { line = ItemText(box, CUniBoxDlg::kCountdownId); },
        [&](HWND box) {
            // A click on the link's words, once the line was painted.
            const HWND item = ::GetDlgItem(box, CUniBoxDlg::kCountdownId);
            auto* text = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(item));
            // Leaves only this step when it fails; the box goes on with the steps after it.
            ASSERT_NE(text, nullptr);
            RECT r{}, link{};
            ::GetWindowRect(item, &r);
            ASSERT_TRUE(text->GetLinkRect(0, &link));
            // The link's rectangle is relative to the control, so the control's screen position is
            // added to reach the middle of the words.
            const POINT at{r.left + (link.left + link.right) / 2, r.top + (link.top + link.bottom) / 2};
            platform::gui::InjectMouseMove(at);
            platform::gui::InjectMouseButton(at, platform::gui::MouseButton::Left, true);
            platform::gui::InjectMouseButton(at, platform::gui::MouseButton::Left, false);
        },
        [&](HWND box) {
            hiddenAfterClick = !ItemVisible(box, CUniBoxDlg::kCountdownId);
            // Ten seconds are more than the five of the countdown. Were it still running, the box
            // would end here with the default answer IDYES and the fourth step would not run.
            clock.Advance(10000);
        },
        [&](HWND box) { PostMessage(box, WM_COMMAND, CUniBoxDlg::kButtonIds[1], 0); },
    };
    EXPECT_EQ(ShowMessageBox("Weiter?", MB_YESNO, 5), IDNO) << "the box waited for the user";
    EXPECT_EQ(line, "<link>Automatically in 5 seconds</link>");
    EXPECT_TRUE(hiddenAfterClick);
    EXPECT_EQ(main.stepsRun, 4u);
}

TEST_F(MessageBoxTest, EscAndTheCloseBoxGiveCancelAlsoOnYesNoBoxes)
{
    // Unlike the system's own yes/no box, which does not react to Esc, this one ends with
    // IDCANCEL. Callers of MB_YESNO therefore have a third answer to deal with.
    main.steps = {[](HWND) { guitest::TapKey(VK_ESCAPE); }};
    EXPECT_EQ(ShowMessageBox("Weiter?", MB_YESNO), IDCANCEL);
    main.stepsRun = 0;
    main.steps = {[](HWND box) { PostMessage(box, WM_SYSCOMMAND, SC_CLOSE, 0); }};
    EXPECT_EQ(ShowMessageBox("Weiter?", MB_YESNO), IDCANCEL);
    main.stepsRun = 0;
    main.steps = {[](HWND) { guitest::TapKey(VK_RETURN); }};
    EXPECT_EQ(ShowMessageBox("Weiter?", MB_YESNO | MB_DEFBUTTON2), IDNO) << "Enter presses the default button";
}

TEST_F(MessageBoxTest, ADefaultButtonThatIsHiddenFallsBackToTheFirst)
{
    // MB_OK shows only the first button, so MB_DEFBUTTON2 names a hidden one. Enter must still
    // have a button to press.
    main.steps = {[](HWND) { guitest::TapKey(VK_RETURN); }};
    EXPECT_EQ(ShowMessageBox("Hinweis", MB_OK | MB_DEFBUTTON2), IDOK);
    main.stepsRun = 0;
    main.steps = {[&](HWND) { clock.Advance(1000); }};
    // A yes/no box hides its third button, so MB_DEFBUTTON3 falls back to the first and the
    // countdown answers IDYES.
    EXPECT_EQ(ShowMessageBox("Hinweis", MB_YESNO | MB_DEFBUTTON3, 1), IDYES) << "the countdown too";
}

TEST_F(MessageBoxTest, AWorkersCallGetsTheAnswerOfTheBoxOnTheUiThread)
{
    main.steps = {[](HWND box) { PostMessage(box, WM_COMMAND, CUniBoxDlg::kButtonIds[1], 0); }};
    // Called off the UI thread, so the box does not open in the worker: the request goes to the
    // main window and the worker waits for the result.
    std::future<int> worker = std::async(std::launch::async, [] { return ShowMessageBox("Vom Arbeiter", MB_YESNO); });
    // The UI thread must keep pumping until the worker is done. Calling get() right away would
    // block both threads, as the worker's request could not be handled. The zero wait only asks
    // for the state.
    ASSERT_TRUE(PumpUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), IDNO);
    EXPECT_EQ(main.stepsRun, 1u);

    // The second round sends captions, style and text together, and it answers with the third
    // button to show that the position still decides the result.
    main.stepsRun = 0;
    CString body;
    CString third;
    main.steps = {[&](HWND box) {
        body = ItemText(box, CUniBoxDlg::kBodyId);
        third = ItemText(box, CUniBoxDlg::kButtonIds[2]);
        PostMessage(box, WM_COMMAND, CUniBoxDlg::kButtonIds[2], 0);
    }};
    worker = std::async(std::launch::async,
                        [] { return ShowMessageBoxButtons("<strong>A</strong><br>B", "Eins|Zwei|Drei", MB_YESNOCANCEL); });
    ASSERT_TRUE(PumpUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), IDCANCEL);
    EXPECT_EQ(third, "Drei") << "the captions travel with the request";
    EXPECT_EQ(body, "<img30><tab45><strong>A</strong><br><tab45>B<br>") << "no heading rule with captions";
}

TEST_F(MessageBoxTest, AWorkerWithoutMainWindowGetsCancelAndAnUnansweredRequestZero)
{
    services.SetMainWindow(nullptr);
    // Here get() may block the UI thread at once: without a main window there is nobody to send
    // to, so the worker returns without needing this thread.
    EXPECT_EQ(std::async(std::launch::async, [] { return ShowMessageBox("x", MB_OK); }).get(), IDCANCEL);

    // A plain probe window has no handler for the request, so the message comes back with 0.
    guitest::ProbeWnd silent;  // a main window that does not show boxes
    silent.CreateTop(RECT{0, 0, 100, 100});
    services.SetMainWindow(silent.m_hWnd);
    std::future<int> worker = std::async(std::launch::async, [] { return ShowMessageBox("x", MB_OK); });
    ASSERT_TRUE(PumpUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    // Zero is none of the button answers, so a caller can tell an unanswered request from
    // IDCANCEL.
    EXPECT_EQ(worker.get(), 0);
}

TEST_F(MessageBoxTest, AMarshalledRequestReadsNumbersFromTextsAndDefaultsMissingMembers)
{
    XJsonValue request;
    request.SetString("html", "Frage");
    // The number arrives as text: 36 is 32 for MB_ICONQUESTION plus 4 for MB_YESNO, hence the
    // question picture and a visible second button below.
    request.SetString("style", "36");
    CString body;
    bool secondVisible = false;
    main.steps = {[&](HWND box) {
        body = ItemText(box, CUniBoxDlg::kBodyId);
        secondVisible = ItemVisible(box, CUniBoxDlg::kButtonIds[1]);
        ClickItem(box, CUniBoxDlg::kButtonIds[0]);
    }};
    EXPECT_EQ(RunMarshalledMessageBox(&request), IDYES);
    EXPECT_EQ(body, "<img28><tab45>Frage<br>") << "MB_YESNO | MB_ICONQUESTION";
    EXPECT_TRUE(secondVisible);

    // A request without members gives a usable box: exclamation picture, a single OK, no countdown
    // and an empty text.
    const MessageBoxRequest empty = ReadMessageBoxRequest(XJsonValue());
    EXPECT_EQ(empty.style, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(empty.autoCloseSeconds, 0);
    EXPECT_TRUE(empty.text.IsEmpty());
    XJsonValue odd;
    // Odd types are converted, not refused: leading digits count as the number, and a number in
    // place of a text becomes its digits.
    odd.SetString("autoclose", "7 Sekunden");
    odd.SetInt("html", 12);
    EXPECT_EQ(ReadMessageBoxRequest(odd).autoCloseSeconds, 7);
    EXPECT_EQ(ReadMessageBoxRequest(odd).text, "12");
    // A null request opens no box and gives the same 0 as an unanswered one.
    EXPECT_EQ(RunMarshalledMessageBox(nullptr), 0);
}

TEST_F(MessageBoxTest, TheLowerLayersBoxesAreThisBox)
{
    std::vector<CString> bodies;
    auto read = [&](HWND box) {
        bodies.push_back(ItemText(box, CUniBoxDlg::kBodyId));
        guitest::TapKey(VK_RETURN);
    };
    // One step for each of the three calls below. The counter is not set back between them, so the
    // boxes use up the steps in turn.
    main.steps = {read, read, read};
    EXPECT_EQ(ShowMessageBoxById(29027, MB_ICONASTERISK, 0), IDOK);
    // Without an icon in the style the body gets picture 30, and Enter presses the first button.
    EXPECT_EQ(AfxMessageBox("Von MFC", MB_OKCANCEL), IDOK);
    ::SetLastError(2);
    // The message is built from the thread's last error, so the error has to be set directly
    // before this call; another system call between them could overwrite it.
    ShowSystemError("/daten/vek.vdt");
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0], "<img2><tab45>Ja<br>");
    EXPECT_EQ(bodies[1], "<img30><tab45>Von MFC<br>");
    EXPECT_NE(bodies[2].Find("/daten/vek.vdt"), -1);
    // Position 0 means that the body starts with the picture and the title as a heading; the path
    // follows somewhere after it.
    EXPECT_EQ(bodies[2].Find("<img30><tab45><h1>Dateifehler</h1>"), 0);
}

TEST_F(MessageBoxTest, TheLowerLayersCaptionsReachThisBoxFromAWorker)
{
    CString captions[3];
    // Starts as true, so the later check passes only if the step has really seen the button
    // hidden.
    bool thirdVisible = true;
    CString body;
    main.steps = {[](HWND) {},  // painted before the next idle
                  [&](HWND box) {
                      EXPECT_TRUE(platform::gui::WriteWindowPng(box, std::string(VEK_BINARY_DIR) + "/cloud-no-connection-box.png"));
                      for (int i = 0; i < 3; ++i) captions[i] = ItemText(box, CUniBoxDlg::kButtonIds[i]);
                      thirdVisible = ItemVisible(box, CUniBoxDlg::kButtonIds[2]);
                      body = ItemText(box, CUniBoxDlg::kBodyId);
                      ClickItem(box, CUniBoxDlg::kButtonIds[1]);
                  }};
    // The worker reads this text by reference, so it must outlive the worker. It is declared
    // before the future, whose destructor waits for the worker.
    CString text;
    LoadText(text, 29226);
    std::future<int> worker = std::async(std::launch::async, [&text] {
        return ShowMessageBoxButtonsById(text, 29238, MB_OKCANCEL | MB_ICONEXCLAMATION, 60);
    });
    ASSERT_TRUE(PumpUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    // The second button was clicked, which is Cancel by the MB_OKCANCEL style.
    EXPECT_EQ(worker.get(), IDCANCEL);
    EXPECT_EQ(captions[0], "Wiederholen");
    EXPECT_EQ(captions[1], "Abbrechen");
    EXPECT_FALSE(thirdVisible);
    EXPECT_NE(body.Find("Keine Verbindung zum Clouddrive"), -1);
}

// Pixels of a window's area (client coordinates) that differ from the colour.
int CountOtherThan(HWND window, const RECT& area, COLORREF ground)
{
    // The right and bottom edges are excluded, as usual for a RECT. The comparison is exact, so
    // softened edges of letters count as ink too.
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (platform::gui::WindowPixel(window, x, y) != ground) ++count;
    return count;
}

TEST_F(MessageBoxTest, AQuestionInTheTerminalsLook)
{
    // Theme and style are set before the box is created, so it is built and painted in the dark
    // touch look.
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    int pictureInk = 0, textInk = 0, belowText = 0;
    main.steps = {[](HWND) {},  // painted before the next idle
                  [&](HWND box) {
                      EXPECT_TRUE(platform::gui::WriteWindowPng(box, std::string(VEK_BINARY_DIR) + "/message-box-sample.png"));
                      const HWND body = ::GetDlgItem(box, CUniBoxDlg::kBodyId);
                      RECT client{};
                      ::GetClientRect(body, &client);
                      // The background colour is taken from the painted corner itself, so the
                      // counts need no fixed theme colour. The corner must stay free of text.
                      const COLORREF ground = platform::gui::WindowPixel(body, client.right - 2, client.bottom - 2);
                      // A square of 32 by 32 pixels at the left, where the picture stands. The
                      // text area of the next line starts at 48, right of the 45-pixel indent.
                      pictureInk = CountOtherThan(body, RECT{3, 2, 35, 34}, ground);
                      textInk = CountOtherThan(body, RECT{48, 2, client.right - 20, 30}, ground);
                      // The lowest six rows of the body must be plain background. Text cut off by
                      // a body that is too low would leave ink here.
                      belowText = CountOtherThan(body, RECT{0, client.bottom - 6, client.right - 20, client.bottom}, ground);
                      guitest::TapKey(VK_ESCAPE);
                  }};
    EXPECT_EQ(ShowMessageBoxButtons("<strong>Ger\xE4t starten?</strong><br>Die Sonnenbank 2 startet nach der Wartezeit.",
                                    "Starten|Sp\xE4ter|Abbrechen", MB_YESNOCANCEL | MB_ICONQUESTION, 9),
              IDCANCEL);
    EXPECT_GT(pictureInk, 100) << "the question picture before the text";
    EXPECT_GT(textInk, 100) << "the heading right of the picture";
    EXPECT_EQ(belowText, 0) << "the body is high enough for its text";
}

} // namespace
