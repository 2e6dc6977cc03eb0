// WM_CARD_ID from the main frame: an open dialog and the page both get it; the page once when it
// is the active window itself; nothing to send to gives 0.
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "terminal/pages/CardIdRouting.h"
#include "tests/support/GuiTestSupport.h"

namespace {

class CardIdRoutingTest : public guitest::GuiTest {
protected:
    CardIdRoutingTest()
    {
        frame.CreateTop(RECT{0, 0, 800, 600});
        page.CreateChild(&frame, RECT{0, 0, 800, 600}, 1);
        // Both windows share one hook. Returning true ends the message with the given result,
        // while false leaves other messages to the window. The answers are read when a message
        // arrives, so a test may change them between two calls.
        for (guitest::ProbeWnd* window : {&page, &dialog})
            window->onMessage = [this, window](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
                if (message != WM_CARD_ID) return false;
                EXPECT_EQ(wParam, WPARAM(5));
                EXPECT_EQ(lParam, LPARAM(1234));
                result = window == &page ? pageAnswer : dialogAnswer;
                return true;
            };
    }

    guitest::ProbeWnd frame, page, dialog;
    // The two answers differ, so the value PassCardId returns tells whose answer it passed on.
    LRESULT pageAnswer = 1, dialogAnswer = 7;
};

TEST_F(CardIdRoutingTest, AnOpenDialogAndThePageBothSeeTheId)
{
    dialog.CreateTop(RECT{100, 100, 300, 200}, WS_POPUP | WS_VISIBLE, &frame);
    ::SetActiveWindow(dialog.m_hWnd);
    // Both are asked, and the page's answer comes first: 1 is returned although the dialog said 7.
    EXPECT_EQ(PassCardId(frame.m_hWnd, page.m_hWnd, 5, 1234), 1);
    EXPECT_EQ(dialog.Count(WM_CARD_ID), 1);
    EXPECT_EQ(page.Count(WM_CARD_ID), 1);

    // The counts are checked before this point because the calls below raise them. With the page
    // at 0 the result falls back to the dialog's 7.
    pageAnswer = 0;
    EXPECT_EQ(PassCardId(frame.m_hWnd, page.m_hWnd, 5, 1234), 7) << "the dialog's answer when the page says 0";
    EXPECT_EQ(PassCardId(frame.m_hWnd, nullptr, 5, 1234), 7) << "no page shown";
}

TEST_F(CardIdRoutingTest, WithTheFrameActiveOnlyThePageGetsItAndWithoutPageNothing)
{
    ::SetActiveWindow(frame.m_hWnd);
    EXPECT_EQ(PassCardId(frame.m_hWnd, page.m_hWnd, 5, 1234), 1);
    EXPECT_EQ(page.Count(WM_CARD_ID), 1);
    // The frame is the active window but is no receiver; it is the one passing ids on and would
    // get its own message back.
    EXPECT_EQ(frame.Count(WM_CARD_ID), 0);
    EXPECT_EQ(PassCardId(frame.m_hWnd, nullptr, 5, 1234), 0);
}

TEST_F(CardIdRoutingTest, ThePageThatIsTheActiveWindowGetsItOnce)
{
    // A child window cannot be the active one, so the page is made again as a top-level window. It
    // is then both page and active window, and must not be asked twice.
    page.DestroyWindow();
    page.CreateTop(RECT{0, 0, 800, 600});
    ::SetActiveWindow(page.m_hWnd);
    EXPECT_EQ(PassCardId(frame.m_hWnd, page.m_hWnd, 5, 1234), 1);
    EXPECT_EQ(page.Count(WM_CARD_ID), 1);
}

} // namespace
