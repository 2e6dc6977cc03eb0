// Buttons and statics: clicks by mouse, finger and space bar, the check states of each kind,
// radio groups, owner drawing and the statics' pictures and clicks.
#include <string>
#include <vector>

#include "tests/platform_gui/ControlTestSupport.h"
#include "platform/gui/controls/CButton.h"
#include "platform/gui/controls/CStatic.h"

using namespace guitest;

namespace {

// Creates real button and static windows under a probe parent, sends them injected mouse and key
// input, and checks their state and what the parent hears. SetUp makes the parent record the id of
// each BN_CLICKED, so tests compare the clicks list with the input they gave. Input takes effect
// when it is pumped, which the input helpers of the base class do themselves; after creating a
// window or changing its style the tests call Pump. The owner-drawn button and the statics need
// other observers, so these tests bring their own.
class ButtonTest : public ControlTest {
protected:
    ProbeWnd parent;
    std::vector<UINT> clicks;  // BN_CLICKED by control id

    void SetUp() override
    {
        parent.CreateTop(RECT{0, 0, 400, 300});
        parent.onMessage = [this](UINT m, WPARAM w, LPARAM, LRESULT&) {
            // WM_COMMAND carries the control id in the low word and the notification code in the
            // high word.
            if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED) clicks.push_back(LOWORD(w));
            return false;
        };
    }
    // RECT holds edges while CreateWindowEx wants a size, so the default rectangle gives a button
    // 100 wide and 30 high.
    HWND Make(DWORD style, int id, RECT r = RECT{10, 10, 110, 40}, const char* text = "Knopf")
    {
        return CreateWindowEx(0, WC_BUTTON, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    }
    int Check(HWND button) { return static_cast<int>(SendMessage(button, BM_GETCHECK, 0, 0)); }
};

// One row of the table: a button style and the check state expected after each click in turn,
// starting from an unchecked button.
struct CycleCase {
    DWORD style;
    std::vector<int> states;  // after each click
};

TEST_F(ButtonTest, EachKindOfCheckBoxCyclesItsStatesAndEveryClickNotifies)
{
    const CycleCase cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},  // the owner checks a plain check box itself
        {BS_PUSHBUTTON, {BST_UNCHECKED}},
    };
    int id = 100;
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.style);
        clicks.clear();
        // Each kind gets an id of its own, 101 to 104, so a click reported by a wrong button would
        // not match.
        HWND button = Make(c.style, ++id);
        Pump();
        for (int expected : c.states) {
            Click(button);
            EXPECT_EQ(Check(button), expected);
        }
        // With parentheses this is a count and a value: the BS_AUTOCHECKBOX row expects 101 three
        // times, one notification per click.
        EXPECT_EQ(clicks, std::vector<UINT>(c.states.size(), static_cast<UINT>(id)));
        DestroyWindow(button);
    }
}

TEST_F(ButtonTest, AutoRadioButtonsCheckOneOfTheirGroup)
{
    // WS_GROUP starts a group that runs until the next control with that style, so a, b and c
    // belong together and other stands alone.
    HWND a = Make(BS_AUTORADIOBUTTON | WS_GROUP, 1, RECT{10, 10, 110, 30});
    HWND b = Make(BS_AUTORADIOBUTTON, 2, RECT{10, 40, 110, 60});
    HWND c = Make(BS_AUTORADIOBUTTON, 3, RECT{10, 70, 110, 90});
    HWND other = Make(BS_AUTORADIOBUTTON | WS_GROUP, 4, RECT{10, 100, 110, 120});
    // Checked beforehand, so that a click in the first group that wrongly cleared it would show.
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
    Pump();
    Click(b);
    Click(c);
    EXPECT_EQ(Check(a), BST_UNCHECKED);
    EXPECT_EQ(Check(b), BST_UNCHECKED);
    EXPECT_EQ(Check(c), BST_CHECKED);
    EXPECT_EQ(Check(other), BST_CHECKED) << "another group is left alone";
    EXPECT_EQ(parent.GetCheckedRadioButton(1, 3), 3);
}

TEST_F(ButtonTest, APressIsAClickOnlyWhenReleasedOverTheButton)
{
    HWND button = Make(BS_PUSHBUTTON, 7);
    Pump();
    const POINT inside = Center(button);
    // The button is 30 high, so a point 100 below its centre lies well outside it.
    const POINT outside{inside.x, inside.y + 100};
    MouseDown(inside);
    EXPECT_TRUE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    MouseMove(outside);
    EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) << "dragged off, it pops up";
    MouseUp(outside);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(GetFocus(), button) << "a press gives the focus";

    Press(VK_SPACE);
    EXPECT_EQ(clicks, std::vector<UINT>{7}) << "the space bar clicks the focused button";

    // The earlier space bar click stays in the list, so the count must remain at 1 after both
    // attempts.
    EnableWindow(button, FALSE);
    Click(button);
    SendMessage(button, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.size(), 1u) << "a disabled button takes no click";
}

// Records the state of each drawing request and fills the item black, so that a test can recognise
// its drawing by a single pixel.
class DrawnButton : public CButton {
public:
    std::vector<UINT> states;
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        EXPECT_EQ(item->CtlType, ODT_BUTTON);
        EXPECT_EQ(item->hwndItem, m_hWnd);
        states.push_back(item->itemState);
        FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
};

TEST_F(ButtonTest, AnOwnerDrawnButtonDrawsItselfThroughTheParentsReflection)
{
    // This local host hides the fixture's member of the same name, which Pump still uses to
    // present the screen. It is a plain CWnd: WM_DRAWITEM goes to the parent, and CWnd passes it
    // back to the button's DrawItem.
    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0);
    DrawnButton button;
    ASSERT_TRUE(button.Create("Knopf", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{10, 10, 90, 40}, &host, 5));
    Pump();
    EXPECT_TRUE(button.states.empty()) << "a push button draws itself";

    button.SetButtonStyle(BS_OWNERDRAW);
    Pump();
    ASSERT_FALSE(button.states.empty()) << "switched to owner drawing at run time";
    EXPECT_EQ(platform::gui::WindowPixel(button.m_hWnd, 5, 5), RGB(0, 0, 0));

    // Earlier drawings are dropped, so back() is the drawing caused by the press, and later the
    // one caused by the release.
    button.states.clear();
    MouseDown(Center(button.m_hWnd));
    ASSERT_FALSE(button.states.empty());
    EXPECT_TRUE(button.states.back() & ODS_SELECTED);
    EXPECT_TRUE(button.states.back() & ODS_FOCUS);
    MouseUp(Center(button.m_hWnd));
    EXPECT_FALSE(button.states.back() & ODS_SELECTED);
}

TEST_F(ButtonTest, StaticsShowTheirPictureAndPassClicksOnUnlessTheyNotify)
{
    // The text "#200" names the bitmap resource with the number 200. The static is created 50 x 50
    // so that its change to the bitmap's 12 x 8 can be seen.
    HWND picture = CreateWindowEx(0, WC_STATIC, "#200", WS_CHILD | WS_VISIBLE | SS_BITMAP, 20, 20, 50, 50, parent.m_hWnd,
                                  reinterpret_cast<HMENU>(9), nullptr, nullptr);
    Pump();
    RECT r{};
    GetClientRect(picture, &r);
    EXPECT_EQ(r.right, 12) << "the static takes the size of its bitmap";
    EXPECT_EQ(r.bottom, 8);
    EXPECT_EQ(platform::gui::WindowPixel(picture, 2, 2), RGB(0, 0, 255));
    EXPECT_NE(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);

    std::vector<UINT> codes;
    // Replaces the handler from SetUp, since here every WM_COMMAND code counts and not just button
    // clicks.
    parent.onMessage = [&](UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m == WM_COMMAND) codes.push_back(HIWORD(w));
        return false;
    };
    // Taken before the click, because only the difference tells whether this press reached the
    // parent.
    const int downsBefore = parent.Count(WM_LBUTTONDOWN);
    Click(picture);
    EXPECT_EQ(parent.Count(WM_LBUTTONDOWN), downsBefore + 1) << "a plain static is transparent to clicks";
    EXPECT_TRUE(codes.empty());

    HWND label = CreateWindowEx(0, WC_STATIC, "Link", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 100, 20, 60, 20, parent.m_hWnd,
                                reinterpret_cast<HMENU>(10), nullptr, nullptr);
    Pump();
    Click(label);
    EXPECT_EQ(codes, std::vector<UINT>{STN_CLICKED});
}

} // namespace
