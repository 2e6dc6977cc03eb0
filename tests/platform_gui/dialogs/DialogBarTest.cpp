// Dialog bars: made from a child template with the bar's id, sized as the template, their
// controls updated through the owner in idle time.
#include "tests/platform_gui/ControlTestSupport.h"
#include "platform/gui/window/CCmdUI.h"
#include "platform/gui/dialogs/CDialogBar.h"

using namespace guitest;

namespace {

// Plays the owner of a dialog bar whose control 32800 is updated through the owner's message map.
// The bar is created from template 102 as a child of the frame; a WM_IDLEUPDATECMDUI sent to it
// makes the bar ask the frame about its controls. StatusBar adds a look at the moment of
// WM_INITDIALOG, while the idle test uses a plain CDialogBar.
class Frame : public CWnd {
public:
    // When false, the handler is still found and called but leaves the control alone, which lets a
    // test compare both outcomes.
    bool handleUpdate = true;

protected:
    void OnUpdateStatus(CCmdUI* ui)
    {
        if (handleUpdate) ui->Enable(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Frame, CWnd)
    ON_UPDATE_COMMAND_UI(32800, &Frame::OnUpdateStatus)
END_MESSAGE_MAP()

class StatusBar : public CDialogBar {
public:
    int initCalls = 0;
    bool controlExistedAtInit = false;

protected:
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam)
    {
        // This class's map entry is found before the base's, so the base's handling has to be
        // called from here.
        HandleInitDialog(wParam, lParam);
        ++initCalls;
        // The template's controls must already exist when WM_INITDIALOG arrives.
        controlExistedAtInit = ::GetDlgItem(m_hWnd, 32800) != nullptr;
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(StatusBar, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &StatusBar::OnInitDialog)
END_MESSAGE_MAP()

class DialogBarTest : public ControlTest {};

TEST_F(DialogBarTest, ABarComesFromItsTemplateHiddenWithItsIdAndSize)
{
    Frame frame;
    frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr, 0);
    StatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, 102, CBRS_ALIGN_BOTTOM, 32802));
    EXPECT_EQ(bar.GetDlgCtrlID(), 32802);
    EXPECT_FALSE(bar.IsWindowVisible()) << "created hidden, as the style has no WS_VISIBLE";
    EXPECT_EQ(bar.GetBarStyle(), CBRS_ALIGN_BOTTOM);
    EXPECT_EQ(bar.initCalls, 1);
    EXPECT_TRUE(bar.controlExistedAtInit);
    EXPECT_EQ(bar.GetParent()->m_hWnd, frame.m_hWnd);

    const SIZE base = platform::gui::DialogBaseUnits(bar.m_hWnd);
    const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    // The template's size, 420 by 21, is in dialog units: a quarter of the base width and an
    // eighth of the base height. With a base of 6 by 13 that gives 630 by 34 pixels, as MulDiv
    // rounds 34.125.
    EXPECT_EQ(size.cx, MulDiv(420, base.cx, 4));
    EXPECT_EQ(size.cy, MulDiv(21, base.cy, 8));
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE).cy, size.cy);
    // The first argument asks for stretching, the second says horizontal: the width becomes 32767
    // while the height stays the template's.
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE).cx, 32767) << "stretched along its side";

    CDialogBar notAChild;
    EXPECT_FALSE(notAChild.Create(&frame, 100, CBRS_ALIGN_BOTTOM, 1)) << "a pop-up template makes no bar";
}

TEST_F(DialogBarTest, IdleTimeUpdatesTheControlsThroughTheOwnerAndLeavesTheOthersEnabled)
{
    Frame frame;
    frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr, 0);
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(&frame, 102, CBRS_ALIGN_BOTTOM | WS_VISIBLE, 32802));
    EXPECT_TRUE(bar.IsWindowVisible());
    HWND status = ::GetDlgItem(bar.m_hWnd, 32800);
    frame.handleUpdate = false;
    // Sent directly, so the test need not wait for an idle loop. TRUE asks for controls without a
    // handler to be disabled, which must not hit this one.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(IsWindowEnabled(status)) << "no handler that acts: the control stays enabled";
    frame.handleUpdate = true;
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(IsWindowEnabled(status));
}

} // namespace
