// The framework's check box beyond its edge cases: data exchange with it, the state cycles,
// its images and text colours by state and enabled, the caption markers, a quick second tap,
// the object that deletes itself, and a strip that cannot be loaded.
#include "foundation/gui/CXFont.h"
#include "platform/gui/dialogs/CDataExchange.h"
#include "tests/ui/controls/CheckControlsFixture.h"
#include "ui/controls/CNewCheckBox.h"

namespace {

// Drives one check box through its window, its public fields and simulated clicks, then checks
// what it stored and what it painted. Make hands the box an owner-drawn button of the parent and
// lets it paint; a later change needs another pump of the host before pixels are read. The pixel
// helpers find the image from m_imageSize and kArea, so they follow the font's size and not a
// fixed one.
constexpr UINT kId = 1043;
const RECT kRect{20, 20, 300, 46};
const RECT kArea{0, 0, 280, 26};  // the box's own rectangle
constexpr COLORREF kFlatBlue = 0xC47024;  // the checked image's ground, the third state's square
constexpr COLORREF kAccent = 0x993300;    // colour entry 67

class CNewCheckBoxTest : public uitest::CheckControlsTest {
protected:
    // The tri-state flag is set before Attach, whose pump already paints the box.
    void Make(const char* caption = "Autostart", BOOL triState = FALSE)
    {
        box.m_triState = triState;
        Attach(box, kId, kRect, caption);
    }
    COLORREF ImageCentre() const { return Pixel(box, box.m_imageSize / 2, kArea.bottom / 2); }
    // Inside the box's frame, off the tick.
    COLORREF ImageGround() const
    {
        // The image sits at the left edge, centred in the height: with a size of 16 the point is x
        // = 4, y = (26 - 16) / 2 + 4 = 9.
        return Pixel(box, box.m_imageSize / 4, (kArea.bottom - box.m_imageSize) / 2 + box.m_imageSize / 4);
    }
    int Count(COLORREF color) const
    {
        int n = 0;
        for (int y = kArea.top; y < kArea.bottom; ++y)
            for (int x = kArea.left; x < kArea.right; ++x) n += Pixel(box, x, y) == color;
        return n;
    }
    // Pixels of the image square tinged by the mask colour 0x800080.
    int PurplePixels() const
    {
        int n = 0;
        for (int y = 0; y < kArea.bottom; ++y)
            for (int x = 0; x < box.m_imageSize; ++x) {
                const COLORREF c = Pixel(box, x, y);
                // Red and blue must both exceed green by more than 30. White and greys have equal
                // channels and the flat blue has less red than green, so none of them counts.
                n += GetRValue(c) > GetGValue(c) + 30 && GetBValue(c) > GetGValue(c) + 30;
            }
        return n;
    }
    // Rows of the text area holding anything but the background.
    int InkHeight() const
    {
        int rows = 0;
        for (int y = kArea.top; y < kArea.bottom; ++y) {
            bool ink = false;
            for (int x = box.m_imageSize + 2; x < kArea.right && !ink; ++x) ink = Pixel(box, x, y) != box.m_background;
            rows += ink;
        }
        return rows;
    }

    CNewCheckBox box;
};

TEST_F(CNewCheckBoxTest, DataExchangeMovesTheStateBothWays)
{
    Make();
    int value = 1;
    // FALSE carries the variable into the control, TRUE the control's state into the variable.
    CDataExchange load(&parent, FALSE);
    DDX_NewCheck(&load, kId, value);
    EXPECT_EQ(box.m_state, 1);
    host.Pump();
    EXPECT_EQ(ImageGround(), kFlatBlue) << "drawn checked";

    Tap(box, POINT{40, 13});
    CDataExchange save(&parent, TRUE);
    DDX_NewCheck(&save, kId, value);
    EXPECT_EQ(value, 0);
    // 5 is no state of the box, so a write for the missing id would show.
    value = 5;
    DDX_NewCheck(&save, kId + 1, value);
    EXPECT_EQ(value, 5) << "no control with that id";
}

struct CycleCase {
    BOOL triState;
    int from;
    int to;
};

// Without the third state 1 and a leftover 2 both go to 0; with it the cycle is 0, 1, 2, 0, and
// values outside that range go to 0.
const CycleCase kCycles[] = {
    {FALSE, 0, 1}, {FALSE, 1, 0}, {FALSE, 2, 0}, {TRUE, 0, 1}, {TRUE, 1, 2}, {TRUE, 2, 0}, {TRUE, 5, 0}, {TRUE, -1, 0},
};

TEST_F(CNewCheckBoxTest, AClickMovesTheStateOn)
{
    Make();
    for (const CycleCase& c : kCycles) {
        SCOPED_TRACE(testing::Message() << "tri-state " << c.triState << " from " << c.from);
        box.m_triState = c.triState;
        box.m_state = c.from;
        box.Click();
        EXPECT_EQ(box.m_state, c.to);
    }
}

struct LookCase {
    const char* name;
    int state;
    BOOL enabled;
    COLORREF imageCentre;
};

const LookCase kLooks[] = {
    {"unchecked", 0, TRUE, 0xFFFFFF},
    {"third state", 2, TRUE, kFlatBlue},
    {"a stored 7, drawn as the third", 7, TRUE, kFlatBlue},
    {"unchecked, disabled", 0, FALSE, 0xF4F4F4},
    {"third state, disabled", 2, FALSE, 0xAAAAAA},
};

TEST_F(CNewCheckBoxTest, ImagesAndTextByStateAndEnabled)
{
    Make();
    TEXTMETRIC metrics;
    GetFontMetrics(metrics, 90, CString());
    EXPECT_EQ(box.m_imageSize, metrics.tmHeight) << "the image as high as the text";
    SetUniColor(24, 0x0000C0);  // read when the disabled box is painted
    for (const LookCase& c : kLooks) {
        SCOPED_TRACE(c.name);
        box.m_state = c.state;
        box.EnableWindow(c.enabled);
        // Writing m_state repaints nothing by itself, and the first three rows leave the window
        // enabled, so the repaint is asked for here.
        box.Invalidate();
        host.Pump();
        EXPECT_EQ(ImageCentre(), c.imageCentre);
        EXPECT_EQ(PurplePixels(), 0) << "the scaled image's edges blend into the background, not the mask colour";
        EXPECT_GT(Count(c.enabled ? 0x282828 : 0x0000C0), 0) << "the text colour";
    }
}

TEST_F(CNewCheckBoxTest, MarkersChangeTheLookAndAreNotShown)
{
    Make("Autostart");
    const int plainHeight = InkHeight();
    EXPECT_EQ(Count(kAccent), 0);

    box.SetWindowText("<BLUE>Autostart");
    host.Pump();
    EXPECT_GT(Count(kAccent), 0) << "the accent colour";
    EXPECT_EQ(InkHeight(), plainHeight) << "the same text, without the marker";

    box.SetWindowText("<h1>Autostart");
    host.Pump();
    EXPECT_EQ(box.m_fontSize, GetUniOption(2));
    EXPECT_GT(InkHeight(), plainHeight) << "the heading size";
    // The size is state kept in the box: a caption without a marker does not set it back.
    box.SetWindowText("Autostart");
    host.Pump();
    EXPECT_GT(InkHeight(), plainHeight) << "kept after the marker went";

    box.SetWindowText("<h1><b>Autostart");
    host.Pump();
    box.SetWindowText("<h1>Autostart");
    host.Pump();
    EXPECT_EQ(box.m_logFont.lfWeight, FW_BOLD) << "the heading font keeps the bold";
}

TEST_F(CNewCheckBoxTest, AQuickSecondTapIsAClickToo)
{
    // Three states make the count visible: two clicks end at 2, where a two-state box would be
    // back at 0 as if untouched.
    Make("Autostart", TRUE);
    const POINT centre = OnScreen(box, POINT{40, 13});
    // Not Tap, which moves the clock on by 1000 and so would part the two clicks.
    host.Click(centre);
    host.Click(centre);  // within the double-click time
    host.Pump();
    EXPECT_EQ(box.m_state, 2);
    EXPECT_EQ(PostedCommands(kId), 2);
}

struct WatchedBox : CNewCheckBox {
    explicit WatchedBox(bool& gone) : m_gone(gone) {}
    ~WatchedBox() override { m_gone = true; }
    bool& m_gone;
};

TEST_F(CNewCheckBoxTest, AFactoryMadeBoxDeletesItselfWithItsWindow)
{
    bool gone = false;
    // No delete follows: m_autoDelete ties the object's life to its window, and made is dangling
    // after DestroyWindow.
    auto* made = new WatchedBox(gone);
    made->m_autoDelete = TRUE;
    Attach(*made, kId, kRect, "Autostart");
    ::DestroyWindow(::GetDlgItem(parent.m_hWnd, kId));
    EXPECT_TRUE(gone);
}

TEST_F(CNewCheckBoxTest, WithoutItsStripNothingIsDrawnUntilAPaintCanMakeIt)
{
    // Taken away before Make, because the first paint happens inside Attach.
    platform::gui::InstallResources(nullptr);
    Make();
    EXPECT_EQ(box.m_images.GetSafeHandle(), nullptr);
    EXPECT_EQ(Count(0x282828), 0) << "no text either";

    platform::gui::InstallResources(&resources::GuiResources());
    box.Invalidate();
    host.Pump();
    EXPECT_NE(box.m_images.GetSafeHandle(), nullptr);
    EXPECT_EQ(ImageCentre(), 0xFFFFFFu);
    EXPECT_GT(Count(0x282828), 0);
}

} // namespace
