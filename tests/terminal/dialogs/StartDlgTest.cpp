// The start confirmation: minus and plus, the fee lines, the drinks form, a narrow parent and
// the look of its buttons.
#include <string>
#include <vector>

#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/gui/host/Snapshot.h"
#include "platform/gui/window/Input.h"
#include "terminal/dialogs/StartDlg.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/factory/ControlFactory.h"

namespace {

// Holds at most one modeless StartDlg at a time, which the tests drive by messages without a modal
// loop. The owner is declared before the dialog, so the dialog object is destroyed first.
class StartDlgTest : public uitest::UiTest {
protected:
    StartDlgTest()
    {
        InstallControlFactory();
        owner.CreateTop(RECT{0, 0, 1024, 768});
    }
    ~StartDlgTest() override
    {
        // Tests may have destroyed the window themselves, so the handle is checked. The window
        // goes before the control factory is taken away.
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        SetControlFactory(nullptr);
    }
    // Replaces the previous dialog object, so a test that opens several destroys the old window
    // first. The values are set before Create, so they are in place when the window is built. The
    // price is in cents, per minute or for the whole run depending on perMinute.
    StartDlg& Open(int minimum, int maximum, int duration, int price = 0, bool perMinute = false)
    {
        dialog = std::make_unique<StartDlg>(&owner);
        dialog->SetBackground(0x282828);
        dialog->m_deviceName = "Bank 1";
        dialog->m_minimum = minimum;
        dialog->m_maximum = maximum;
        dialog->m_duration = duration;
        dialog->m_price = price;
        dialog->m_perMinute = perMinute;
        EXPECT_TRUE(dialog->Create(StartDlg::kTemplateId, &owner));
        return *dialog;
    }
    // SendMessage returns only after the command has been handled, so the new duration can be read
    // directly afterwards.
    void Press(UINT id) { dialog->SendMessage(WM_COMMAND, id, 0); }
    std::string Text(UINT id)
    {
        char text[512] = {};
        ::GetWindowText(::GetDlgItem(dialog->m_hWnd, int(id)), text, sizeof text);
        return text;
    }
    // Reads the control's own style bit, which, unlike IsWindowVisible, does not depend on the
    // dialog being shown.
    bool Visible(UINT id) { return ::GetWindowLong(::GetDlgItem(dialog->m_hWnd, int(id)), GWL_STYLE) & WS_VISIBLE; }

    guitest::ProbeWnd owner;
    std::unique_ptr<StartDlg> dialog;
};

TEST_F(StartDlgTest, MinusAndPlusStepHalfMinutesWithinTheLimits)
{
    struct Case {
        int minimum, maximum, proposed;
        const char* presses;  // '-' minus, '+' plus
        std::vector<int> durations;
    };
    // In the fourth case the minimum is 0, yet minus goes from 45 to 30 and then stays there; plus
    // would lead to 60 but stops at the maximum of 45. In the last case both limits are 120, so
    // neither button changes anything.
    const Case cases[] = {
        {60, 600, 600, "+", {600}},
        {60, 600, 90, "---", {60, 60, 60}},
        {60, 600, 600, "--", {570, 540}},
        {0, 45, 45, "--+", {30, 30, 45}},
        {120, 120, 120, "-+", {120, 120}},
    };
    for (const Case& c : cases) {
        StartDlg& start = Open(c.minimum, c.maximum, c.proposed);
        std::vector<int> seen;
        for (const char* p = c.presses; *p; ++p) {
            Press(*p == '-' ? 1004 : 1005);
            seen.push_back(start.m_duration);
        }
        EXPECT_EQ(seen, c.durations) << c.minimum << ".." << c.maximum << " " << c.presses;
        EXPECT_EQ(start.m_minusButton.m_touchLook, c.minimum < c.maximum) << "faint when nothing can change";
        start.DestroyWindow();
    }
    StartDlg& shown = Open(60, 600, 330);
    EXPECT_EQ(Text(1003), "<h1>5:30 Minuten");
    EXPECT_EQ(Text(1001), "<h1>Bank 1 starten?");
}

TEST_F(StartDlgTest, TheFeeLineByPriceAndPerMinute)
{
    // 600 seconds are 10 minutes, at 50 cents each 500 cents. The maximum of 1200 leaves room for
    // the plus that follows.
    EXPECT_EQ(Open(60, 1200, 600, 50, true).GetFee(), 500);
    EXPECT_EQ(Text(1006), "<h1>Bei Nutzung werden 5,00 EUR berechnet.</h1><br><big><gray>Preis pro Minute: 0,50 EUR");
    Press(1005);
    // 630 seconds are 10.5 minutes, so half a minute is charged as half the price: 525 cents.
    EXPECT_EQ(dialog->GetFee(), 525) << "10:30";
    EXPECT_EQ(Text(1006).substr(0, 40), "<h1>Bei Nutzung werden 5,25 EUR berechne");
    dialog->DestroyWindow();

    // Without perMinute the 500 cents are the whole fee whatever the duration, and the line with
    // the price per minute is left out.
    Open(60, 600, 600, 500);
    EXPECT_EQ(Text(1006), "<h1>Bei Nutzung werden 5,00 EUR berechnet.");
    dialog->DestroyWindow();
    Open(60, 600, 600, 0);
    EXPECT_EQ(Text(1006), "") << "a free device shows no fee line";
    dialog->DestroyWindow();

    // 10 minutes at 2000000000 would be 20000000000, far above the 32-bit limit of 2147483647.
    StartDlg& large = Open(60, 600, 600, 2000000000, true);
    EXPECT_EQ(large.GetFee(), INT32_MAX) << "computed in 64 bits, held at the largest fee instead of wrapping";
}

TEST_F(StartDlgTest, TheDrinksFormHasNoDuration)
{
    // With minimum, maximum and duration all 0 the dialog hides the duration text and both step
    // buttons, while the fee line stays.
    Open(0, 0, 0, 150);
    for (UINT id : {1003u, 1004u, 1005u}) EXPECT_FALSE(Visible(id)) << id;
    for (UINT id : {1u, 2u, 1001u, 1006u}) EXPECT_TRUE(Visible(id)) << id;
}

TEST_F(StartDlgTest, ANarrowParentScalesTheControlsButNotTheStartButton)
{
    owner.DestroyWindow();
    owner.CreateTop(RECT{0, 0, 400, 480});
    RECT before{};
    {
        // The reference dialog on a parent 1024 wide supplies the start button's unscaled width.
        // Its window is destroyed before its parent leaves the block.
        guitest::ProbeWnd wide;
        wide.CreateTop(RECT{0, 0, 1024, 768});
        StartDlg reference(&wide);
        ASSERT_TRUE(reference.Create(StartDlg::kTemplateId, &wide));
        ::GetWindowRect(::GetDlgItem(reference.m_hWnd, IDOK), &before);
        reference.DestroyWindow();
    }
    Open(60, 600, 600, 500);
    RECT window{}, start{};
    dialog->GetWindowRect(&window);
    ::GetWindowRect(::GetDlgItem(dialog->m_hWnd, IDOK), &start);
    EXPECT_LT(window.right - window.left, 400);
    // Together with the check above, the window must be narrower than its 400 pixel parent but
    // still fill more than 360 of it.
    EXPECT_GT(window.right - window.left, 360);
    EXPECT_EQ(start.right - start.left, before.right - before.left);
}

TEST_F(StartDlgTest, InEveryLanguageShippedTheConfirmationShowsNoGerman)
{
    // The words of the confirmation, each in its own row; where a language says one alike
    // (Dutch "Starten") it may stay.
    const char* const german[] = {"Abbrechen", "Starten", "Minuten"};
    for (int language = 1; language <= 4; ++language) {
        SetCurrentLanguage(language);
        // Language and table are set before Open, because the dialog's texts are read right after
        // it is created.
        ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
        Open(60, 600, 600, 500);
        std::string shown;
        // The separator keeps the end of one text and the start of the next from forming a word
        // that no control shows.
        for (UINT id : {1u, 2u, 1001u, 1003u, 1006u}) shown += Text(id) + "|";
        for (const char* text : german) {
            const CString translated = GetTranslationTable().Lookup(text, language);
            ASSERT_NE(shown.find(std::string(translated)), std::string::npos) << language << ": " << shown;
            // A translation equal to the German word is skipped, since the check before has just
            // required that word to be present.
            if (translated != text) EXPECT_EQ(shown.find(text), std::string::npos) << language << ": " << shown;
        }
        EXPECT_EQ(shown.find("berechnet"), std::string::npos) << language << ": " << shown;
        if (language == 2) {
            EXPECT_EQ(Text(IDCANCEL), "<h1><link>Cancel</link>");
            EXPECT_EQ(Text(IDOK), "Start");
        }
        dialog->DestroyWindow();
    }
    // Language and table live outside the fixture, so they are put back for the tests that follow.
    SetCurrentLanguage(0);
    GetTranslationTable().Clear();
}

// The cancel link's letters are a small target; a tap anywhere on its control cancels, as a tap
// anywhere on the start button starts.
TEST_F(StartDlgTest, ATapAnywhereOnTheCancelLinksControlCancels)
{
    const auto tap = [](POINT screen) {
        platform::gui::InjectMouseButton(screen, platform::gui::MouseButton::Left, true);
        platform::gui::InjectMouseButton(screen, platform::gui::MouseButton::Left, false);
    };
    // The right edge of a window rectangle lies just outside it, so 1 pixel from the right is the
    // control's last column.
    const struct {
        const char* where;
        int fromRight;  // pixels from the control's right edge
    } cases[] = {{"beside the letters", 16}, {"at the right edge", 1}};
    for (const auto& c : cases) {
        StartDlg start(&owner);
        start.SetBackground(0x282828);
        start.m_deviceName = "Bank 1";
        start.m_minimum = 60;
        start.m_maximum = 600;
        start.m_duration = 600;
        // The second step is a way out: if the tap does not cancel, it ends the loop with IDOK and
        // the test fails instead of hanging. One step run therefore shows that the tap alone
        // closed the dialog.
        guitest::ModalScript script(owner, {[&](HWND dialog) {
                                                // Painted, so that the link is laid out.
                                                ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                                                RECT cancel{};
                                                ::GetWindowRect(::GetDlgItem(dialog, IDCANCEL), &cancel);
                                                const POINT at{cancel.right - c.fromRight, (cancel.top + cancel.bottom) / 2};
                                                tap(at);
                                            },
                                            [](HWND dialog) { ::PostMessage(dialog, WM_COMMAND, IDOK, 0); }});
        EXPECT_EQ(start.DoModal(), IDCANCEL) << c.where;
        EXPECT_EQ(script.StepsRun(), 1u) << c.where;
    }
}

TEST_F(StartDlgTest, TheStartButtonIsGreenOnTheTilesColour)
{
    Open(60, 600, 600, 500);
    dialog->ShowWindow(SW_SHOW);
    // The pending paint messages must be handled before pixels are read.
    host.Pump();
    RECT start{};
    ::GetWindowRect(::GetDlgItem(dialog->m_hWnd, IDOK), &start);
    ::MapWindowPoints(nullptr, dialog->m_hWnd, reinterpret_cast<POINT*>(&start), 2);
    const std::string png = std::string(VEK_BINARY_DIR) + "/start-confirmation.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(dialog->m_hWnd, png));
    CDC* dc = dialog->GetDC();
    // A COLORREF holds blue, green and red from high to low, so 0x328C50 is red 80, green 140,
    // blue 50. The point lies 6 pixels inside the button's lower left corner.
    EXPECT_EQ(dc->GetPixel(start.left + 6, start.bottom - 6), 0x328C50u) << "the face";
    EXPECT_EQ(dc->GetPixel(3, 3), 0x282828u) << "the background";
    dialog->ReleaseDC(dc);
}

} // namespace
