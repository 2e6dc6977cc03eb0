// Painting windows onto the off-screen host's screen: update regions, erasing, children over
// parents, clipping of children, layered windows, the caption, and pictures of windows.
#include <cairo.h>

#include <cstdio>
#include <functional>

#include "tests/support/GuiTestSupport.h"
#include "platform/gui/WindowSystem.h"
#include "platform/gui/host/Snapshot.h"

using namespace guitest;

namespace {

// Fills its client area with its colour whenever it paints.
class SolidWnd : public CWnd {
public:
    // The colour can be changed later with SetColor, which invalidates nothing: the new colour
    // shows up at the next paint.
    explicit SolidWnd(COLORREF color) : m_color(color) {}
    int paints = 0;
    // The bounds of the update region in client coordinates, as the last paint received them.
    RECT lastPaint{};
    bool foundOwnPixels = false;  // at the last paint
    void SetColor(COLORREF color) { m_color = color; }

protected:
    void OnPaint()
    {
        // Constructing the paint DC validates the update region. Without it the window would stay
        // invalid and WM_PAINT would keep coming.
        CPaintDC dc(this);
        ++paints;
        lastPaint = dc.m_ps.rcPaint;
        // Asked with the paint's own DC and before the fill, so the answer concerns what was on
        // the window before this paint drew.
        foundOwnPixels = platform::gui::PaintFindsWindowPixels(m_hWnd, dc.m_hDC);
        RECT r;
        GetClientRect(&r);
        // The whole client area is filled, but the paint DC clips to the update region. That is
        // why a partial invalidation leaves the other pixels in their old colour.
        dc.FillSolidRect(&r, m_color);
    }
    // TRUE claims that the background is already erased, so the pixels the tests read come from
    // OnPaint and not from a background brush.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_color;
};

BEGIN_MESSAGE_MAP(SolidWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// A dimming overlay: 0x020202 with a hole in the key colour black.
class Overlay : public SolidWnd {
public:
    // The fill differs slightly from the black key colour, so it is blended, while the black
    // square drawn later drops out.
    Overlay() : SolidWnd(RGB(2, 2, 2)) {}

protected:
    // The base class has to paint first because it fills the whole client area and would cover the
    // square. Its paint DC is closed by the time it returns, so the square goes through a separate
    // client DC. It spans 100 to 149 in both directions.
    void OnPaint()
    {
        SolidWnd::OnPaint();
        CClientDC dc(this);
        dc.FillSolidRect(100, 100, 50, 50, RGB(0, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Overlay, SolidWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class PaintTest : public GuiTest {};

TEST_F(PaintTest, ShownWindowsPaintOnceAndChildrenLieOverTheirParent)
{
    SolidWnd parent(RGB(0, 0, 255)), child(RGB(255, 0, 0));
    parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr);
    child.CreateEx(0, nullptr, "c", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, &parent, 1);
    host.Pump();
    EXPECT_EQ(parent.paints, 1);
    EXPECT_EQ(child.paints, 1);
    // The parent's corner is at (100, 100), so this is its client point (5, 5). The child starts
    // at client (10, 10), which is screen (110, 110), and therefore covers (120, 120).
    EXPECT_EQ(host.ScreenPixel(105, 105), RGB(0, 0, 255));
    EXPECT_EQ(host.ScreenPixel(120, 120), RGB(255, 0, 0));
    EXPECT_EQ(host.ScreenPixel(50, 50), GetSysColor(COLOR_DESKTOP)) << "outside every window";
    host.Pump();
    EXPECT_EQ(parent.paints, 1) << "nothing invalid, nothing painted";
}

TEST_F(PaintTest, InvalidatingAPartPaintsThatPartAndWithoutClipChildrenRepaintsTheChildOnTop)
{
    SolidWnd parent(RGB(0, 0, 255)), child(RGB(255, 0, 0));
    parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
    child.CreateEx(0, nullptr, "c", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, &parent, 1);
    host.Pump();
    // This overlaps the child, which begins at (10, 10), so both windows have something to
    // repaint.
    RECT part{0, 0, 30, 30};
    parent.InvalidateRect(&part);
    // Painting waits for the pump, so a colour set after the invalidation is still the one used.
    parent.SetColor(RGB(0, 255, 0));
    host.Pump();
    EXPECT_EQ(parent.lastPaint.right, 30);
    EXPECT_EQ(child.paints, 2) << "the part under the child is painted again";
    EXPECT_EQ(host.ScreenPixel(5, 5), RGB(0, 255, 0));
    EXPECT_EQ(host.ScreenPixel(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(host.ScreenPixel(100, 50), RGB(0, 0, 255)) << "outside the update region nothing changes";
}

TEST_F(PaintTest, ClipChildrenKeepsAParentsPaintingOffItsChildren)
{
    SolidWnd parent(RGB(0, 0, 255)), child(RGB(255, 0, 0));
    parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
    child.CreateEx(0, nullptr, "c", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, &parent, 1);
    host.Pump();
    // The new colour alone causes no paint; the Invalidate that follows does.
    parent.SetColor(RGB(0, 255, 0));
    parent.Invalidate();
    host.Pump();
    // With WS_CLIPCHILDREN the parent's fill leaves out the child's area, so the child need not
    // paint again and its red survives.
    EXPECT_EQ(child.paints, 1);
    EXPECT_EQ(host.ScreenPixel(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(host.ScreenPixel(5, 5), RGB(0, 255, 0));
}

TEST_F(PaintTest, TheClassBackgroundErasesAndMovingAChildUncoversItsParent)
{
    SolidWnd parent(RGB(0, 0, 255));
    parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
    CWnd plain;
    // A plain CWnd has no paint handler of its own, so the highlight colour can come only from the
    // class brush when the background is erased.
    plain.CreateEx(0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_HIGHLIGHT)), "", WS_CHILD | WS_VISIBLE,
                   RECT{10, 10, 30, 30}, &parent, 2);
    host.Pump();
    EXPECT_EQ(host.ScreenPixel(15, 15), GetSysColor(COLOR_HIGHLIGHT));
    // The child moves from x 10..29 to x 100..119. Point (15, 15) is uncovered and must be
    // repainted by the parent, while (105, 15) now belongs to the child.
    plain.MoveWindow(100, 10, 20, 20);
    host.Pump();
    EXPECT_EQ(host.ScreenPixel(15, 15), RGB(0, 0, 255));
    EXPECT_EQ(host.ScreenPixel(105, 15), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(PaintTest, AChildResizedWithoutRedrawPaintsAtTheNextInvalidation)
{
    SolidWnd parent(RGB(0, 0, 255)), child(RGB(255, 0, 0));
    parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
    child.CreateEx(0, nullptr, "c", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, &parent, 1);
    host.Pump();
    // The child grows from 50 to 80 pixels in height. SWP_NOREDRAW keeps the resize itself from
    // invalidating anything, so the paint has to come from the explicit Invalidate below.
    child.SetWindowPos(nullptr, 0, 0, 50, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    child.SetColor(RGB(0, 255, 0));
    child.Invalidate(FALSE);
    host.Pump();
    EXPECT_EQ(child.paints, 2);
    // The child now reaches from y 10 to 89. Row 85 lies below its old bottom edge at 60, so green
    // here shows that painting follows the new size.
    EXPECT_EQ(host.ScreenPixel(30, 85), RGB(0, 255, 0));
}

// A paint learns whether the window still shows what its last paint drew: only its own
// invalidations (and windows of their own above it) keep its pixels; whatever else drew over
// them, moved them or made them anew does not.
TEST_F(PaintTest, APaintFindsTheWindowsOwnPixelsOnlyWhereNothingElseCouldDrawOverThem)
{
    // One row per way of disturbing the child after it is known to hold its own pixels. The act
    // must leave the child with a paint due or already done, and kept is what that paint should
    // find.
    struct Case {
        const char* what;
        std::function<void(SolidWnd& top, SolidWnd& child, SolidWnd& sibling)> act;
        bool kept;
    };
    const Case cases[] = {
        {"its own invalidation", [](SolidWnd&, SolidWnd& c, SolidWnd&) { c.Invalidate(FALSE); }, true},
        {"a window of its own shown over it and destroyed",
         [this](SolidWnd&, SolidWnd& c, SolidWnd&) {
             // The popup covers x 20..119 and y 20..69, so it lies over part of the child. The
             // pump makes it really paint there before it is destroyed.
             SolidWnd popup(RGB(9, 9, 9));
             popup.CreateEx(0, nullptr, "d", WS_POPUP | WS_VISIBLE, 20, 20, 100, 50, nullptr, nullptr);
             host.Pump();
             popup.DestroyWindow();
             c.Invalidate(FALSE);
         },
         true},
        {"its parent invalidated (no WS_CLIPCHILDREN)", [](SolidWnd& t, SolidWnd&, SolidWnd&) { t.Invalidate(); }, false},
        {"a sibling over it shown and hidden",
         [this](SolidWnd&, SolidWnd&, SolidWnd& s) {
             // The sibling at 30..79 overlaps the child at 10..59. Hiding it exposes the shared
             // corner, which gives the child a paint without an invalidation of its own.
             s.ShowWindow(SW_SHOW);
             host.Pump();
             s.ShowWindow(SW_HIDE);
         },
         false},
        {"a sibling over it painting while the window asks for a paint itself",
         [this](SolidWnd&, SolidWnd& c, SolidWnd& s) {
             // Here the sibling stays visible, and its pixels are already on the shared corner
             // when the child asks for its paint.
             s.ShowWindow(SW_SHOW);
             host.Pump();
             c.Invalidate(FALSE);
         },
         false},
        {"moved", [](SolidWnd&, SolidWnd& c, SolidWnd&) { c.MoveWindow(12, 10, 50, 50); }, false},
        {"its top-level window resized (new pixels)",
         [](SolidWnd& t, SolidWnd&, SolidWnd&) { t.SetWindowPos(nullptr, 0, 0, 220, 100, SWP_NOMOVE | SWP_NOZORDER); }, false},
        {"drawn on through a DC outside its paint",
         [](SolidWnd&, SolidWnd& c, SolidWnd&) {
             // A client DC draws at once, outside any WM_PAINT. The Invalidate afterwards is
             // needed to make the child paint and report.
             CClientDC dc(&c);
             dc.FillSolidRect(0, 0, 5, 5, RGB(1, 2, 3));
             c.Invalidate(FALSE);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets new windows, so that what one act did cannot influence the next.
        SolidWnd top(RGB(0, 0, 255)), child(RGB(255, 0, 0)), sibling(RGB(0, 255, 0));
        top.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
        // Created before the child because earlier siblings lie on top. It has no WS_VISIBLE, so
        // it disturbs nothing until an act shows it.
        sibling.CreateEx(0, nullptr, "s", WS_CHILD, RECT{30, 30, 80, 80}, &top, 2);
        child.CreateEx(0, nullptr, "c", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, &top, 1);
        host.Pump();
        EXPECT_FALSE(child.foundOwnPixels) << "the first paint finds none";
        child.Invalidate(FALSE);
        host.Pump();
        // This sets the baseline: the child finds its pixels before the act, so a false answer
        // afterwards is due to the act.
        ASSERT_TRUE(child.foundOwnPixels);
        const int paints = child.paints;
        c.act(top, child, sibling);
        host.Pump();
        // Without a further paint, foundOwnPixels would still hold the baseline's true, and the
        // cases that expect kept pixels would pass without testing anything.
        ASSERT_GT(child.paints, paints);
        EXPECT_EQ(child.foundOwnPixels, c.kept);
    }
}

// Its frame (here a scroll bar moved) lies outside every client area: drawing it keeps the pixels.
TEST_F(PaintTest, AWindowWhoseFrameIsRedrawnFindsItsOwnPixels)
{
    SolidWnd top(RGB(0, 0, 255)), child(RGB(255, 0, 0));
    top.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
    // WS_VSCROLL puts the scroll bar into the child's non-client area, beside the pixels that
    // OnPaint fills.
    child.CreateEx(0, nullptr, "c", WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT{10, 10, 80, 80}, &top, 1);
    child.SetScrollRange(SB_VERT, 0, 10, FALSE);
    host.Pump();
    child.Invalidate(FALSE);
    host.Pump();
    ASSERT_TRUE(child.foundOwnPixels);
    const int paints = child.paints;
    // Moving the thumb redraws the bar in the frame. The Invalidate after it makes the child paint
    // again, so that the question is asked anew.
    child.SetScrollPos(SB_VERT, 5);
    child.Invalidate(FALSE);
    host.Pump();
    ASSERT_GT(child.paints, paints);
    EXPECT_TRUE(child.foundOwnPixels);
}

TEST_F(PaintTest, AWindowDcWhoseHandleComesBackAfterReleaseDcDrawsAgain)
{
    SolidWnd window(RGB(0, 0, 255));
    window.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr);
    host.Pump();
    CDC* first = window.GetDC();
    // The handle is copied out first, because the CDC object may no longer be used once it has
    // been released.
    const HDC handle = first->m_hDC;
    window.ReleaseDC(first);
    // A later GetDC may be given the same handle before the thread is idle again.
    CDC* again = CDC::FromHandle(handle);
    // Looking up the released handle has to yield an object attached to that handle, and not one
    // left detached by ReleaseDC.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_hDC, handle);
}

TEST_F(PaintTest, ALayeredOverlayDimsWhatLiesUnderItExceptItsColourKey)
{
    SolidWnd page(RGB(255, 255, 255));
    page.CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
    Overlay overlay;
    // The overlay is created hidden, so that its key colour and alpha are set before it first
    // appears. WS_EX_TRANSPARENT is what lets the click further down reach the page.
    overlay.CreateEx(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW, nullptr, "", WS_POPUP, 0, 0, 640, 480,
                     page.m_hWnd, nullptr);
    overlay.SetLayeredWindowAttributes(RGB(0, 0, 0), 160, LWA_COLORKEY | LWA_ALPHA);
    // SW_SHOWNA shows the overlay without activating it.
    overlay.ShowWindow(SW_SHOWNA);
    host.Pump();
    const COLORREF dimmed = host.ScreenPixel(10, 10);
    // White under the overlay's value 2 at alpha 160 loses 160 * 253 / 255, which is 158 in whole
    // numbers, leaving about 97. The tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(GetRValue(dimmed), 255 - 160 * 253 / 255, 2);
    EXPECT_EQ(host.ScreenPixel(120, 120), RGB(255, 255, 255)) << "the key colour is a hole";
    bool clicked = false;
    ProbeWnd target;
    target.CreateChild(&page, RECT{300, 300, 340, 340}, 3);
    target.onMessage = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_LBUTTONDOWN) clicked = true;
        // The click is noted but not claimed, so default handling still runs.
        return false;
    };
    // The overlay covers the whole screen, this point included. The target's corner is at (300,
    // 300), so the click should arrive at its client point (10, 10).
    host.Click(POINT{310, 310});
    EXPECT_TRUE(clicked) << "clicks pass through a transparent overlay";
}

TEST_F(PaintTest, TheLayerDrawsTheCaptionWithTheWindowTextAndAPngOfTheWindowCanBeWritten)
{
    SolidWnd framed(RGB(255, 255, 255));
    framed.CreateEx(0, nullptr, "Bräunung", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 20, 300, 150, nullptr,
                    nullptr);
    // The caption is compared with the active colour below, so the window has to be active before
    // it is painted.
    framed.SetActiveWindow();
    host.Pump();
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // Three pixels below the top edge is past the one-pixel border and inside the caption, halfway
    // along its width.
    EXPECT_EQ(host.ScreenPixel(20 + 150, 20 + 3), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(host.ScreenPixel(20, 20), GetSysColor(COLOR_WINDOWFRAME)) << "the border";
    EXPECT_EQ(host.ScreenPixel(20 + 50, 20 + caption + 10), RGB(255, 255, 255));
    bool textInCaption = false;
    // Any pixel in another colour counts as text. The scan stays inside the border and stops at x
    // 119, well short of the right end of the caption at 320. The outer condition ends the search
    // after the first column with a hit.
    for (int x = 25; x < 120 && !textInCaption; ++x)
        for (int y = 22; y < 20 + caption - 2; ++y)
            if (host.ScreenPixel(x, y) != GetSysColor(COLOR_ACTIVECAPTION)) textInCaption = true;
    EXPECT_TRUE(textInCaption);

    const std::string path = ::testing::TempDir() + "window-system-caption.png";
    ASSERT_TRUE(platform::gui::WriteWindowPng(framed.m_hWnd, path));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // 300 by 150 is the size of the whole window, so the picture includes border and caption and
    // not just the client area.
    EXPECT_EQ(cairo_image_surface_get_width(png), 300);
    EXPECT_EQ(cairo_image_surface_get_height(png), 150);
    cairo_surface_destroy(png);
    std::remove(path.c_str());
    // WindowPixel counts from the window's own corner: (150, 3) here is the point read from the
    // screen as (170, 23) above.
    EXPECT_EQ(platform::gui::WindowPixel(framed.m_hWnd, 150, 3), GetSysColor(COLOR_ACTIVECAPTION));
}

} // namespace
