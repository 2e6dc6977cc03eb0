// The toolbar control in MFC's CToolBar and the rebar's bands: button widths within the width
// range, clicks and drop-downs reported to the window that made the toolbar (also from inside a
// rebar band, which becomes its parent), the background left to that window (NM_CUSTOMDRAW),
// the tooltip asking for the texts, the buttons' update handlers; a band's height becoming the
// rebar's and the frame's layout following it.
#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/platform_gui/ControlTestSupport.h"

#include "platform/gui/frames/CMDIFrameWnd.h"
#include "platform/gui/frames/CReBar.h"
#include "platform/gui/frames/CToolBar.h"
#include "platform/gui/window/CCmdUI.h"
#include "platform/gui/WinControls.h"

using namespace guitest;

namespace {

constexpr UINT kFirst = 33001;
constexpr UINT kSecond = 33002;
constexpr UINT kThird = 33003;
// In these tests the frame paints this colour when paintBars is set. Finding it on the screen
// shows that the frame's painting reached the bar.
constexpr COLORREF kFrameInk = RGB(200, 0, 0);

// Records the commands and notifications it gets; paints bar backgrounds when asked; answers
// the tooltip's question when the toolbar did not.
class RecordingFrame : public CMDIFrameWnd {
public:
    // The fixture owns the frame as a member, so it must not delete itself.
    RecordingFrame() { m_bAutoDelete = FALSE; }
    std::vector<UINT> commands;
    // The headers are copied, because the notification's memory belongs to the sender and lasts
    // only as long as the message.
    std::vector<NMHDR> notes;
    NMTOOLBAR lastDropDown{};
    bool paintBars = false;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A non-zero lParam is the window of the control that sent the command. Commands from
        // menus and keys carry 0 and are left out.
        if (message == WM_COMMAND && lParam != 0) commands.push_back(LOWORD(wParam));
        if (message == WM_NOTIFY) {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            notes.push_back(*header);
            // TBN_DROPDOWN comes with a larger struct that begins with the header, so the cast is
            // valid for this code alone.
            if (header->code == TBN_DROPDOWN) lastDropDown = *reinterpret_cast<NMTOOLBAR*>(lParam);
            if (header->code == NM_CUSTOMDRAW && paintBars) {
                auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
                HBRUSH ink = ::CreateSolidBrush(kFrameInk);
                ::FillRect(draw->hdc, &draw->rc, ink);
                ::DeleteObject(ink);
            }
            // The question gets here when the toolbar has not answered it. idFrom is the button's
            // command id, so kSecond gives "Rahmen 33002". The text is written into the
            // notification's own buffer, which outlives this function, and snprintf cuts it to
            // fit.
            if (header->code == TTN_GETDISPINFOA) {
                auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
                std::snprintf(info->szText, sizeof info->szText, "Rahmen %u", static_cast<unsigned>(header->idFrom));
                info->lpszText = info->szText;
            }
        }
        // Recording does not end the processing: the base class still routes the message and
        // supplies the result.
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT code) const
    {
        return static_cast<int>(std::count_if(notes.begin(), notes.end(), [code](const NMHDR& n) { return n.code == code; }));
    }

protected:
    // kFirst and kSecond have handlers and kThird has none, so the update test can also see what
    // happens to a button nobody answers for.
    void OnUpdateFirst(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateSecond(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingFrame, CMDIFrameWnd)
    ON_UPDATE_COMMAND_UI(kFirst, &RecordingFrame::OnUpdateFirst)
    ON_UPDATE_COMMAND_UI(kSecond, &RecordingFrame::OnUpdateSecond)
END_MESSAGE_MAP()

// Answers the tooltip itself.
class AnsweringToolBar : public CToolBar {
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Other notifications keep the base class's behaviour.
        if (header->code != TTN_GETDISPINFOA) return CToolBar::OnNotify(wParam, lParam, result);
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        std::snprintf(info->szText, sizeof info->szText, "Tipp %u", static_cast<unsigned>(header->idFrom));
        info->lpszText = info->szText;
        // TRUE marks the question as answered, so it does not go on to the frame, and the tip
        // reads "Tipp" instead of "Rahmen".
        return TRUE;
    }
};

class ToolBarTest : public ControlTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 400}));
    }
    void TearDown() override
    {
        if (frame.m_hWnd) frame.DestroyWindow();
    }
    // Buttons kFirst, a separator, kSecond, kThird with short labels.
    void Make(CToolBar& bar, DWORD controlStyle = TBSTYLE_FLAT)
    {
        ASSERT_TRUE(bar.CreateEx(&frame, controlStyle));
        // The separator takes index 1, so kSecond is at index 2 and kThird at index 3. Texts and
        // rectangles go by index, while the TB_ messages used below for states and styles go by
        // command id.
        const UINT ids[] = {kFirst, ID_SEPARATOR, kSecond, kThird};
        ASSERT_TRUE(bar.SetButtons(ids, 4));
        bar.SetButtonText(0, "Eins");
        bar.SetButtonText(2, "Zwei");
        bar.SetButtonText(3, "Drei");
        frame.RecalcLayout();
        // Waiting messages are handled first, so the buttons are laid out and painted before a
        // test uses the mouse.
        Pump();
    }
    RECT ItemRect(const CToolBar& bar, int index) const
    {
        RECT r{};
        bar.GetItemRect(index, &r);
        return r;
    }
    POINT Middle(const CToolBar& bar, int index) const
    {
        const RECT r = ItemRect(bar, index);
        // The item rectangle is relative to the toolbar, and At turns its middle into a point for
        // the mouse helpers.
        return At(bar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static int Width(const RECT& r) { return r.right - r.left; }

    RecordingFrame frame;
};

TEST_F(ToolBarTest, ButtonWidthsStayWithinTheWidthRange)
{
    CToolBar bar;
    Make(bar);
    EXPECT_EQ(Width(ItemRect(bar, 1)), 8) << "a separator";
    EXPECT_EQ(ItemRect(bar, 2).left, ItemRect(bar, 1).right);

    // The low word is the smallest width and the high word the largest.
    bar.SendMessage(TB_SETBUTTONWIDTH, 0, MAKELONG(50, 100));
    EXPECT_EQ(Width(ItemRect(bar, 0)), 50) << "short labels: the smallest width";
    // One long label widens the other plain buttons too: button 0 goes from 50 to 100 although its
    // own text is still short.
    bar.SetButtonText(2, "Eine Beschriftung, die viel breiter als hundert Pixel ist");
    EXPECT_EQ(Width(ItemRect(bar, 2)), 100) << "a long label is cut at the largest width";
    EXPECT_EQ(Width(ItemRect(bar, 0)), 100) << "plain buttons share the widest one's width";
    // Auto-sizing takes button 3 out of the shared width. Its short label needs less than the
    // minimum, so it gets 50.
    bar.SetButtonStyle(3, TBBS_AUTOSIZE);
    EXPECT_EQ(Width(ItemRect(bar, 3)), 50) << "an auto-sized button is as wide as its own label";

    // The height with the label below the image is kept for the comparison, since the style change
    // alters it.
    const int below = ItemRect(bar, 0).bottom;
    bar.ModifyStyle(0, TBSTYLE_LIST);
    bar.SendMessage(TB_AUTOSIZE);
    bar.SetButtonText(0, "Eins");  // lays the buttons out again
    EXPECT_LT(ItemRect(bar, 0).bottom, below) << "the label beside the image takes less height";
    // The bar's own height must agree with the lower edge of its buttons, as the frame's layout
    // uses the former.
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE).cy, ItemRect(bar, 0).bottom);
}

TEST_F(ToolBarTest, AClickOnAButtonIsACommandToTheToolbarsFrame)
{
    CToolBar bar;
    Make(bar);
    ClickAt(Middle(bar, 2));
    EXPECT_EQ(frame.commands, std::vector<UINT>{kSecond});

    // The press and the release happen on different buttons. The count stays at the 1 from the
    // click before, so neither kFirst nor kThird sent a command.
    MouseDown(Middle(bar, 0));
    MouseMove(Middle(bar, 3));
    MouseUp(Middle(bar, 3));
    EXPECT_EQ(frame.commands.size(), 1u) << "released over another button: no command";

    // The button is named by its command id, and the low word of the last argument is the new
    // state.
    bar.SendMessage(TB_ENABLEBUTTON, kFirst, MAKELONG(FALSE, 0));
    ClickAt(Middle(bar, 0));
    EXPECT_EQ(frame.commands.size(), 1u) << "a disabled button";
}

TEST_F(ToolBarTest, ADropDownButtonReportsItsPressAsTBN_DROPDOWN)
{
    CToolBar bar;
    Make(bar);
    TBBUTTONINFO info;
    info.dwMask = TBIF_STYLE;
    // The return value is the button's index, 3 for kThird, and not merely a success flag.
    ASSERT_EQ(bar.SendMessage(TB_GETBUTTONINFO, kThird, reinterpret_cast<LPARAM>(&info)), 3);
    // The style just read is extended and written back, so the button keeps its other style bits.
    info.fsStyle |= BTNS_DROPDOWN;
    ASSERT_TRUE(bar.SendMessage(TB_SETBUTTONINFO, kThird, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(bar.GetButtonStyle(3) & TBBS_DROPDOWN, TBBS_DROPDOWN);

    MouseDown(Middle(bar, 3));
    // The notification arrives on the press. The button has not been released yet.
    ASSERT_EQ(frame.Count(TBN_DROPDOWN), 1);
    EXPECT_EQ(frame.lastDropDown.hdr.idFrom, AFX_IDW_TOOLBAR);
    EXPECT_EQ(frame.lastDropDown.hdr.hwndFrom, bar.m_hWnd);
    // iItem carries the command id 33003, not the index 3.
    EXPECT_EQ(frame.lastDropDown.iItem, static_cast<int>(kThird));
    // The reported rectangle is in the toolbar's own coordinates, the same as those of
    // GetItemRect, so the two compare directly.
    const RECT expected = ItemRect(bar, 3);
    EXPECT_TRUE(::EqualRect(&frame.lastDropDown.rcButton, &expected));
    MouseUp(Middle(bar, 3));
    EXPECT_TRUE(frame.commands.empty()) << "the drop-down is the whole button";
}

TEST_F(ToolBarTest, TheNotifyWindowPaintsTheBackgroundBeforeTheButtons)
{
    // Painting is switched on before the toolbar exists, so its first paint already asks a frame
    // that answers.
    frame.paintBars = true;
    CToolBar bar;
    Make(bar);
    bar.Invalidate();
    Pump();
    EXPECT_GE(frame.Count(NM_CUSTOMDRAW), 1);
    RECT bounds{};
    bar.GetWindowRect(&bounds);
    const RECT last = ItemRect(bar, 3);
    // GetWindowRect gives screen coordinates and the item rectangle is relative to the bar, so the
    // two are added. 20 pixels past the last button lies on bare background.
    EXPECT_EQ(host.ScreenPixel(bounds.left + last.right + 20, bounds.top + 5), kFrameInk) << "right of the buttons";
    // One pixel in from the left edge is inside the button but clear of its centred label. A
    // button that filled its own face would hide the frame's colour here.
    EXPECT_EQ(host.ScreenPixel(bounds.left + last.left + 1, bounds.top + 5), kFrameInk)
        << "under a flat button that is not hot";
}

TEST_F(ToolBarTest, TheTooltipAsksForEachButtonsText)
{
    struct Case {
        bool answering;
        DWORD barStyle;
        const char* expected;  // nullptr: no tip
    };
    // The three cases are: the toolbar answers, the question passes through to the frame, and no
    // tip appears because the style is missing, although this toolbar would answer.
    for (const Case& c : {Case{true, CBRS_TOOLTIPS, "Tipp 33002"}, Case{false, CBRS_TOOLTIPS, "Rahmen 33002"},
                          Case{true, 0, nullptr}}) {
        // Both toolbars exist in each round, but only the chosen one gets a window.
        AnsweringToolBar answering;
        CToolBar plain;
        CToolBar& bar = c.answering ? static_cast<CToolBar&>(answering) : plain;
        Make(bar);
        bar.SetBarStyle(CBRS_ALIGN_TOP | c.barStyle);
        HWND tip = reinterpret_cast<HWND>(bar.SendMessage(TB_GETTOOLTIPS));
        ASSERT_NE(tip, nullptr);
        MouseMove(Middle(bar, 2));
        // The tip appears after a delay. The test clock is moved on by 500 and Pump then lets the
        // due timer run, so nothing really waits.
        clock.Advance(500);
        Pump();
        if (c.expected) {
            ASSERT_TRUE(::IsWindowVisible(tip)) << c.expected;
            EXPECT_EQ(Text(tip), c.expected);
        } else {
            EXPECT_FALSE(::IsWindowVisible(tip)) << "without CBRS_TOOLTIPS";
        }
        // The pointer leaves the toolbar, so the move in the next round enters a new one from
        // outside.
        MouseMove(POINT{590, 390});
        bar.DestroyWindow();
        EXPECT_FALSE(::IsWindow(tip)) << "the tooltip goes with its toolbar";
    }
}

TEST_F(ToolBarTest, ButtonsFollowTheirUpdateHandlers)
{
    CToolBar bar;
    Make(bar);
    // FALSE asks for buttons without a handler to be left alone. That is why kThird is still
    // enabled below.
    bar.SendMessage(WM_IDLEUPDATECMDUI, FALSE);
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, kFirst));
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONCHECKED, kSecond));
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, kThird)) << "no handler: stays enabled";
    // The states set by message also show up in MFC's style value, where TBBS_DISABLED and
    // TBBS_CHECKED sit beside the button styles.
    EXPECT_EQ(bar.GetButtonStyle(0) & TBBS_DISABLED, TBBS_DISABLED);
    EXPECT_EQ(bar.GetButtonStyle(2) & TBBS_CHECKED, TBBS_CHECKED);
}

// ---- the rebar's bands ---------------------------------------------------------------------------

class ReBarTest : public ToolBarTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because the rebar needs the frame as its parent.
        ToolBarTest::SetUp();
        ASSERT_TRUE(rebar.Create(&frame, RBS_AUTOSIZE, 0x56002800, AFX_IDW_REBAR));
        frame.RecalcLayout();
    }
    RECT InFrame(HWND window) const
    {
        RECT r{};
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, frame.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        // The result is in the frame's client coordinates, so a bar at the top has a bottom equal
        // to its height.
        return r;
    }
    CReBar rebar;
};

TEST_F(ReBarTest, TheBarIsAsHighAsItsBandAndTheFrameFollows)
{
    CToolBar bar;
    Make(bar);
    // The height is taken while the toolbar is still a direct child of the frame, and the expected
    // rebar height is built from it.
    const int toolbarHeight = bar.CalcFixedLayout(FALSE, TRUE).cy;
    ASSERT_GT(toolbarHeight, 20);
    ASSERT_TRUE(rebar.AddBar(&bar, nullptr, nullptr, RBBS_NOGRIPPER | RBBS_FIXEDSIZE));
    EXPECT_EQ(rebar.GetBandCount(), 1u);
    // The rebar becomes the parent, yet the toolbar goes on reporting to the frame that made it,
    // as the click below shows.
    EXPECT_EQ(::GetParent(bar), rebar.m_hWnd);
    const int height = toolbarHeight + 4 + 2;  // 2 pixels above and below the band, the bottom edge
    EXPECT_EQ(rebar.SendMessage(RB_GETBARHEIGHT), height);
    EXPECT_EQ(InFrame(rebar).bottom, height) << "RBS_AUTOSIZE: the frame laid itself out again";
    EXPECT_EQ(InFrame(frame.m_hWndMDIClient).top, height);
    const RECT inBand = InFrame(bar);
    EXPECT_EQ(inBand.left, 0) << "no gripper";
    EXPECT_EQ(inBand.top, 2);
    EXPECT_EQ(inBand.right, 600) << "the band takes the row";

    ClickAt(Middle(bar, 0));
    EXPECT_EQ(frame.commands, std::vector<UINT>{kFirst}) << "from inside the band, to the frame";

    // Deleting the band hides the toolbar and leaves its window alive. The rebar then takes no
    // room again, so the client moves back up to 0.
    ASSERT_TRUE(rebar.DeleteBand(0));
    EXPECT_EQ(rebar.GetBandCount(), 0u);
    EXPECT_EQ(InFrame(frame.m_hWndMDIClient).top, 0);
    EXPECT_TRUE(::IsWindow(bar)) << "the band's child is not destroyed";
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_FALSE(rebar.DeleteBand(0));
}

TEST_F(ReBarTest, ABandWithAGripperKeepsRoomForIt)
{
    CToolBar bar;
    Make(bar);
    ASSERT_TRUE(rebar.AddBar(&bar));
    // AddBar without a style gives the band a gripper, and the child starts 8 pixels in. With
    // RBBS_NOGRIPPER it starts at 0.
    EXPECT_EQ(InFrame(bar).left, 8);
    REBARBANDINFO info;
    info.fMask = RBBIM_STYLE | RBBIM_CHILD;
    ASSERT_TRUE(rebar.SendMessage(RB_GETBANDINFO, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.hwndChild, bar.m_hWnd);
    // The mask is narrowed to the style, so the child window read before is not written back. The
    // hidden bit is added to the style that was read.
    info.fMask = RBBIM_STYLE;
    info.fStyle |= RBBS_HIDDEN;
    ASSERT_TRUE(rebar.SendMessage(RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(rebar.CalcFixedLayout(TRUE, TRUE).cy, 0) << "a hidden band takes no room";
    // The frame follows the hidden band without a call to RecalcLayout here.
    EXPECT_EQ(InFrame(frame.m_hWndMDIClient).top, 0);
}

TEST_F(ReBarTest, TheFramePaintsTheRebarsBackground)
{
    frame.paintBars = true;
    CToolBar bar;
    Make(bar);
    ASSERT_TRUE(rebar.AddBar(&bar, nullptr, nullptr, RBBS_NOGRIPPER));
    rebar.Invalidate();
    Pump();
    // The toolbar sends NM_CUSTOMDRAW as well, so id and window are checked to be sure that one
    // came from the rebar itself.
    const bool fromRebar = std::any_of(frame.notes.begin(), frame.notes.end(), [&](const NMHDR& n) {
        return n.code == NM_CUSTOMDRAW && n.idFrom == AFX_IDW_REBAR && n.hwndFrom == rebar.m_hWnd;
    });
    EXPECT_TRUE(fromRebar);
    // The band's child starts at y = 2, so row 0 belongs to the rebar alone. The frame stands at
    // the screen's origin, which makes screen and frame coordinates equal.
    EXPECT_EQ(host.ScreenPixel(300, 0), kFrameInk) << "above the band's child";
}

} // namespace
