// A host that shows a window alone straight from its own pixels (as the screen host does on X11)
// composes only where windows overlap, makes its composed image only then and lets go of it
// once a window stands alone again; the display shows the same in every case.
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/gui/gdi/PixelSurface.h"
#include "platform/gui/host/Host.h"
#include "platform/gui/host/OffscreenHost.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/support/GuiTestSupport.h"

using namespace platform::gui;

namespace {

class WindowPixelsHost final : public Host {
public:
    explicit WindowPixelsHost(SIZE screen) : Host(screen), m_display(CreateImageSurface(screen.cx, screen.cy, false))
    {
        SetScreenSizeOnDemand(screen, [](int width, int height) { return PixelSurface::Create(width, height, false); });
        InstallHost(this);
    }
    ~WindowPixelsHost() override
    {
        InstallHost(nullptr);
        cairo_surface_destroy(m_display);
    }

    void Pump()
    {
        PumpMessages();
        Present();
    }
    COLORREF DisplayPixel(int x, int y) { return SurfacePixel(m_display, x, y); }
    void PollEvents() override {}
    void WaitEvents(int) override {}
    void Wake() override {}

    int direct = 0;
    int composed = 0;

protected:
    bool ShowWindowPixels(cairo_surface_t* pixels, POINT origin, const RECT& damage) override
    {
        ++direct;
        Copy(pixels, damage.left - origin.x, damage.top - origin.y, damage);
        return true;
    }
    void ShowFrame(cairo_surface_t* screen, const RECT& damage) override
    {
        ++composed;
        Copy(screen, damage.left, damage.top, damage);
    }

private:
    void Copy(cairo_surface_t* from, int x, int y, const RECT& to)
    {
        cairo_t* cr = cairo_create(m_display);
        cairo_rectangle(cr, to.left, to.top, to.right - to.left, to.bottom - to.top);
        cairo_clip(cr);
        cairo_set_source_surface(cr, from, to.left - x, to.top - y);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    cairo_surface_t* m_display;
};

class SolidWnd : public CWnd {
public:
    explicit SolidWnd(COLORREF color) : m_color(color) {}
    void SetColor(COLORREF color) { m_color = color; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) return TRUE;
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        RECT client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, m_color);
        return 0;
    }

private:
    COLORREF m_color;
};

constexpr COLORREF kMain = RGB(200, 30, 40), kPopup = RGB(20, 60, 220);

TEST(WindowPixelsPresent, AWindowAloneIsShownFromItsPixelsAndOverlapsAreComposed)
{
    guitest::FreshThread fresh;
    WindowPixelsHost host(SIZE{200, 150});
    SolidWnd main(kMain);
    main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr);
    host.Pump();
    EXPECT_EQ(host.composed, 0);
    EXPECT_GE(host.direct, 1);
    EXPECT_EQ(host.ScreenImage(), nullptr);  // no composed copy of the screen
    EXPECT_EQ(host.DisplayPixel(10, 10), kMain);
    EXPECT_EQ(host.DisplayPixel(199, 149), kMain);

    // A window on top that fills its damage alone is shown from its own pixels too.
    SolidWnd popup(kPopup);
    popup.CreateEx(0, nullptr, "popup", WS_POPUP | WS_VISIBLE, 50, 40, 60, 50, nullptr, nullptr);
    host.Pump();
    EXPECT_EQ(host.composed, 0);
    EXPECT_EQ(host.DisplayPixel(60, 50), kPopup);

    // Damage across the popup's edge is composed.
    RECT across{40, 30, 80, 70};
    main.InvalidateRect(&across);
    host.Pump();
    EXPECT_EQ(host.composed, 1);
    EXPECT_NE(host.ScreenImage(), nullptr);
    EXPECT_EQ(host.DisplayPixel(60, 50), kPopup);
    EXPECT_EQ(host.DisplayPixel(45, 50), kMain);

    // Damage beside the popup is the main window's alone again: straight from its pixels.
    const int directBefore = host.direct, composedBefore = host.composed;
    RECT corner{150, 100, 200, 150};
    main.InvalidateRect(&corner);
    host.Pump();
    EXPECT_EQ(host.direct, directBefore + 1);
    EXPECT_EQ(host.composed, composedBefore);
    EXPECT_NE(host.ScreenImage(), nullptr);  // kept while the popup is there

    popup.DestroyWindow();
    host.Pump();
    EXPECT_EQ(host.DisplayPixel(60, 50), kMain);
    EXPECT_EQ(host.ScreenImage(), nullptr);
    main.DestroyWindow();
}

TEST(WindowPixelsPresent, TranslucentWindowsAndTheDesktopAreComposed)
{
    guitest::FreshThread fresh;
    WindowPixelsHost host(SIZE{200, 150});
    SolidWnd main(kMain);
    main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 120, 150, nullptr, nullptr);
    host.Pump();
    EXPECT_EQ(host.direct, 0);  // the damage reaches the desktop beside the window
    EXPECT_EQ(host.DisplayPixel(10, 10), kMain);

    SolidWnd dim(kPopup);
    dim.CreateEx(WS_EX_LAYERED, nullptr, "dim", WS_POPUP | WS_VISIBLE, 20, 20, 40, 40, nullptr, nullptr);
    SetLayeredWindowAttributes(dim.m_hWnd, 0, 128, LWA_ALPHA);
    const int composedBefore = host.composed;
    host.Pump();
    EXPECT_GT(host.composed, composedBefore);
    const COLORREF blended = host.DisplayPixel(30, 30);
    EXPECT_NE(blended, kMain);
    EXPECT_NE(blended, kPopup);
    dim.DestroyWindow();
    main.DestroyWindow();
}

// The off-screen host can present as the screen host does on X11, for benchmarks of that path.
TEST(WindowPixelsPresent, TheOffscreenHostCanShowAWindowFromItsPixels)
{
    guitest::FreshThread fresh;
    OffscreenHost host(SIZE{200, 150}, OffscreenHost::Presentation::FromWindowPixels);
    SolidWnd main(kMain);
    main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr);
    host.Pump();
    EXPECT_EQ(host.FramesShown(), 1);
    EXPECT_EQ(host.ScreenImage(), nullptr);
    EXPECT_EQ(host.ScreenPixel(199, 149), kMain);  // composed for the question

    SolidWnd dim(kPopup);
    dim.CreateEx(WS_EX_LAYERED, nullptr, "dim", WS_POPUP | WS_VISIBLE, 20, 20, 40, 40, nullptr, nullptr);
    SetLayeredWindowAttributes(dim.m_hWnd, 0, 128, LWA_ALPHA);
    host.Pump();
    EXPECT_EQ(host.FramesShown(), 2);
    ASSERT_NE(host.ScreenImage(), nullptr);
    const COLORREF blended = host.ScreenPixel(30, 30);
    EXPECT_NE(blended, kMain);
    EXPECT_NE(blended, kPopup);

    // Beside the popup the main window is shown straight again; the screen still says so.
    main.SetColor(kPopup);
    RECT corner{150, 100, 200, 150};
    main.InvalidateRect(&corner);
    host.Pump();
    EXPECT_EQ(host.FramesShown(), 3);
    EXPECT_EQ(host.ScreenPixel(180, 120), kPopup);
    dim.DestroyWindow();
    main.DestroyWindow();
}

} // namespace
