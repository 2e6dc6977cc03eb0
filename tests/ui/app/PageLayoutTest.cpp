// The page's proportional layout: recorded once at the start against the page's size, applied at
// every WM_SIZE. A table of sizes; combo boxes keep their height and picture statics their size
// (both still move); a zero width or height moves nothing; 250 controls lay out the first 199.
#include "tests/ui/app/FrameTestSupport.h"

using namespace frametest;

namespace {

constexpr int kCombo = 1202;
constexpr int kPicture = 1203;

// The page sits directly in a plain probe window, without a frame, so its size changes only when a
// test calls Resize.
class PageLayoutTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        owner.CreateTop(RECT{0, 0, 640, 480});
        ASSERT_TRUE(page.Create(kPageTemplate, &owner));
        // Taken before any resize: this is the size the layout was recorded against and the base
        // of the factors in the tests.
        page.GetClientRect(&recorded);
    }
    // In the page's client coordinates, as the layout entries are. The count of 2 maps both
    // corners of the rectangle.
    RECT ItemRect(int id) const
    {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, id), &r);
        ::MapWindowPoints(nullptr, page.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    void Resize(int width, int height) { page.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE); }

    guitest::ProbeWnd owner;
    // Declared after its owner, so it is destroyed before it.
    TestPage page{kPageTemplate};
    RECT recorded{};
};

TEST_F(PageLayoutTest, ControlsScaleWithThePage)
{
    ASSERT_EQ(page.m_layoutCount, 6) << "entry 0 and the five controls with an id";
    const auto entries = page.m_layout;
    struct Case {
        double sx, sy;
    };
    for (const Case& c : {Case{2.0, 1.5}, Case{0.5, 0.5}, Case{1.25, 3.0}}) {
        const int width = static_cast<int>(recorded.right * c.sx);
        const int height = static_cast<int>(recorded.bottom * c.sy);
        Resize(width, height);
        // The factors are taken again from the whole-pixel size. With a recorded width of 333,
        // 1.25 gives 416 pixels and so a factor of about 1.249.
        const double sx = static_cast<double>(width) / recorded.right;
        const double sy = static_cast<double>(height) / recorded.bottom;
        for (int i = 1; i < page.m_layoutCount; ++i) {
            const auto& e = entries[static_cast<size_t>(i)];
            const RECT now = ItemRect(e.id);
            SCOPED_TRACE(testing::Message() << "control " << e.id << " at " << width << " x " << height);
            // Each size is worked out from the recorded rectangle, not from where the last one
            // left the control, so rounding does not add up over the three cases.
            EXPECT_EQ(now.left, static_cast<int>(e.rect.left * sx));
            EXPECT_EQ(now.top, static_cast<int>(e.rect.top * sy));
            // The width is scaled by itself, not as the distance between scaled edges. At factor
            // 1.5 a control from 3 to 10 starts at 4 and is 10 wide, ending at 14, where a scaled
            // right edge would be 15.
            const int w = e.id == kPicture ? e.rect.right - e.rect.left : static_cast<int>((e.rect.right - e.rect.left) * sx);
            const int h = e.id == kPicture || e.id == kCombo ? e.rect.bottom - e.rect.top
                                                             : static_cast<int>((e.rect.bottom - e.rect.top) * sy);
            EXPECT_EQ(now.right - now.left, w);
            EXPECT_EQ(now.bottom - now.top, h);
        }
    }
    for (int i = 1; i < page.m_layoutCount; ++i) {
        const auto& e = entries[static_cast<size_t>(i)];
        EXPECT_EQ(e.combo, e.id == kCombo ? 1 : 0) << e.id;
        EXPECT_EQ(e.picture, e.id == kPicture ? 1 : 0) << e.id;
    }
}

// A control over the whole page (the terminal page's tiles) covers it at every size, to the last
// pixel column and row.
TEST_F(PageLayoutTest, AControlOverTheWholePageCoversItAtEverySize)
{
    constexpr int kWhole = 3999;
    ::CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, recorded.right, recorded.bottom, page.m_hWnd,
                     reinterpret_cast<HMENU>(static_cast<uintptr_t>(kWhole)), nullptr, nullptr);
    // The layout made at creation does not know the new control, so it is recorded again while the
    // page still has its first size.
    page.RecordLayout(kPageTemplate);
    // Every width is tried because a factor such as width / recorded.right, multiplied back, can
    // come out just below the whole number, and cutting it off would leave a pixel uncovered.
    for (int width = 640; width <= 1920; ++width) {
        const int height = width * 9 / 16;
        Resize(width, height);
        const RECT whole = ItemRect(kWhole);
        ASSERT_EQ(whole.right, width) << width << " x " << height;
        ASSERT_EQ(whole.bottom, height) << width << " x " << height;
    }
}

TEST_F(PageLayoutTest, AZeroWidthOrHeightMovesNothing)
{
    // Away from the recorded size first, so that a layout wrongly run with a zero factor, or a
    // return to the recorded place, would show.
    Resize(recorded.right * 2, recorded.bottom * 2);
    const RECT before = ItemRect(1204);
    Resize(0, recorded.bottom);
    EXPECT_EQ(ItemRect(1204).left, before.left);
    Resize(recorded.right, 0);
    EXPECT_EQ(ItemRect(1204).top, before.top);
}

TEST_F(PageLayoutTest, OnlyTheLayoutIdsTakePart)
{
    page.m_layoutIds.Add(1204);
    page.RecordLayout(kPageTemplate);
    // Entry 0 and the one control named in the layout ids.
    ASSERT_EQ(page.m_layoutCount, 2);
    const RECT button = ItemRect(1204);
    const RECT label = ItemRect(1201);
    Resize(recorded.right * 2, recorded.bottom * 2);
    EXPECT_EQ(ItemRect(1204).left, button.left * 2);
    EXPECT_EQ(ItemRect(1201).right, label.right) << "not a layout id";
}

TEST_F(PageLayoutTest, OfTwoHundredFiftyFiveControlsTheFirst199InZOrderAreLaidOut)
{
    for (int i = 0; i < 250; ++i) {
        // A grid of 25 columns and 10 rows, from 10, 10 for the first to 154, 64 for the last. No
        // coordinate is 0, so doubling the page must visibly move each control that is laid out.
        const int x = 10 + (i % 25) * 6;
        const int y = 10 + (i / 25) * 6;
        ::CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, x, y, 4, 4, page.m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(3000 + i)), nullptr, nullptr);
    }
    page.RecordLayout(kPageTemplate);
    // The count stops at the capacity. Entry 0 stands for no control, which leaves 199 places.
    ASSERT_EQ(page.m_layoutCount, CMainChildDlg::kLayoutCapacity);
    std::vector<POINT> before;
    std::vector<int> ids;
    // Walks from the top of the Z order down, so an index into ids and before is the control's Z
    // position.
    for (HWND child = ::GetTopWindow(page.m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        ids.push_back(::GetDlgCtrlID(child));
        const RECT r = ItemRect(ids.back());
        before.push_back(POINT{r.left, r.top});
    }
    // The template's five controls and the 250 made here.
    ASSERT_EQ(ids.size(), 255u);
    Resize(recorded.right * 2, recorded.bottom * 2);
    for (size_t i = 0; i < ids.size(); ++i) {
        const RECT r = ItemRect(ids[i]);
        const bool moved = r.left != before[i].x || r.top != before[i].y;
        // Position 198 is the last that moves; from 199 on the controls must stay exactly where
        // they were.
        EXPECT_EQ(moved, i < 199) << "control " << ids[i] << " at Z position " << i;
    }
}

} // namespace
