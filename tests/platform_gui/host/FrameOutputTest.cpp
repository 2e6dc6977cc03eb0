// The composed screen of an owner-drawn frame, pixel for pixel against a stored picture
// (host/fixtures/frame.png): gradients across the whole window, in tiles, through a clip and in a
// child; text single-line, centred, wrapped, cut with an ellipsis and with a mnemonic; a picture
// scaled with HALFTONE; rounded frames; an opaque window partly over another, a translucent and a
// colour-keyed window over both, and the desktop around them. Any change to the drawing or
// composing code must leave these pixels as they are.
//
// To make the picture anew (only for a deliberate change of the output):
//   VEK_WRITE_FRAME_PNG=tests/platform_gui/host/fixtures/frame.png build/asan/tests/test_platform_gui \
//       --gtest_filter='FrameOutput*'
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/GuiTestSupport.h"

using namespace guitest;

namespace {

// Blends between two opposite corners of the rectangle; the mode chooses whether the colour
// changes from left to right or from top to bottom. TRIVERTEX wants 16 bits per channel, so each
// 8-bit value moves to the high byte: 0xF8 becomes 0xF800.
void Gradient(CDC& dc, RECT r, COLORREF from, COLORREF to, ULONG mode)
{
    TRIVERTEX v[2] = {
        {r.left, r.top, COLOR16(GetRValue(from) << 8), COLOR16(GetGValue(from) << 8), COLOR16(GetBValue(from) << 8), 0},
        {r.right, r.bottom, COLOR16(GetRValue(to) << 8), COLOR16(GetGValue(to) << 8), COLOR16(GetBValue(to) << 8), 0},
    };
    // Indices into v: the upper left corner, then the lower right.
    GRADIENT_RECT g{0, 1};
    dc.GradientFill(v, 2, &g, 1, mode);
}

// The main frame: painted through a memory DC and copied in one blit, as the terminal's pages are.
class FrameWnd : public CWnd {
public:
    FrameWnd()
    {
        constexpr int kW = 96, kH = 64;
        std::vector<uint32_t> pixels(kW * kH);
        // Red grows with x, green with y, and blue comes from x ^ y, which gives hard edges for
        // the scaling to smooth. The last pixel, (95, 63), has red 252, green 251 and blue 96 * 4
        // & 0xFF = 128.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                pixels[size_t(y * kW + x)] = (uint32_t(x * 255 / kW) << 16) | (uint32_t(y * 255 / kH) << 8) | uint32_t((x ^ y) * 4 & 0xFF);
        m_picture.CreateBitmap(kW, kH, 1, 32, pixels.data());
        m_title.CreatePointFont(180, "Arial");
        m_text.CreatePointFont(90, "Arial");
    }

protected:
    // Reports the background as done. OnPaint covers the whole client area, so nothing is left
    // unpainted.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint()
    {
        CPaintDC paint(this);
        RECT client;
        GetClientRect(&client);
        CDC dc;
        dc.CreateCompatibleDC(&paint);
        CBitmap frame;
        // Made to match the paint DC, not the new memory DC: that one still holds its one-pixel
        // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
        frame.CreateCompatibleBitmap(&paint, client.right, client.bottom);
        CBitmap* oldFrame = dc.SelectObject(&frame);
        Gradient(dc, client, RGB(0xF8, 0xD6, 0xBF), RGB(255, 255, 255), GRADIENT_FILL_RECT_V);
        dc.FillSolidRect(0, 0, client.right, 40, RGB(0x3C, 0x3C, 0x3C));
        // Stays in force for the title and the labels on the cards, until the wrapped text turns
        // it to OPAQUE.
        dc.SetBkMode(TRANSPARENT);
        CFont* oldFont = dc.SelectObject(&m_title);
        dc.SetTextColor(RGB(255, 255, 255));
        RECT title{16, 0, client.right - 16, 40};
        // The escapes are Windows-1252 bytes: E4 is an a with umlaut, 96 an en dash.
        dc.DrawText("Br\xE4unungsstudio Sonne \x96 Kabinen", -1, &title, DT_SINGLELINE | DT_VCENTER);

        CDC pictureDc;
        pictureDc.CreateCompatibleDC(&dc);
        CBitmap* oldPicture = pictureDc.SelectObject(&m_picture);
        dc.SetStretchBltMode(HALFTONE);
        // The same picture is enlarged to 150 x 100 and then reduced to 60 x 40, so HALFTONE is
        // exercised in both directions.
        dc.StretchBlt(16, 56, 150, 100, &pictureDc, 0, 0, 96, 64, SRCCOPY);
        dc.StretchBlt(176, 56, 60, 40, &pictureDc, 0, 0, 96, 64, SRCCOPY);
        // A bitmap can be selected into only one DC at a time, and the next paint needs this one
        // again.
        pictureDc.SelectObject(oldPicture);

        dc.SelectObject(&m_text);
        CPen border(PS_SOLID, 1, RGB(0xC8, 0xC8, 0xC8));
        CPen* oldPen = dc.SelectObject(&border);
        // Without a brush RoundRect draws just its outline and leaves the gradient inside visible.
        dc.SelectStockObject(NULL_BRUSH);
        for (int i = 0; i < 4; ++i) {
            // Two columns by i % 2 and two rows by i / 2, each card 90 x 80 with gaps of 10. For i
            // = 3 this gives (350, 146) to (440, 226), the one card with a horizontal gradient.
            const RECT r{250 + (i % 2) * 100, 56 + (i / 2) * 90, 340 + (i % 2) * 100, 136 + (i / 2) * 90};
            Gradient(dc, r, RGB(0xAE, 0x70, 0x24), RGB(0xD6, 0xAE, 0x7E), i == 3 ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
            dc.RoundRect(r.left, r.top, r.right, r.bottom, 10, 10);
            RECT upper{r.left, r.top + 8, r.right, r.top + 30};
            const std::string label = "Kabine " + std::to_string(i + 1);
            dc.DrawText(label.c_str(), -1, &upper, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            RECT lower{r.left, r.bottom - 30, r.right, r.bottom - 8};
            dc.DrawText("fr&ei", -1, &lower, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
        dc.SelectObject(oldPen);

        // A gradient through a clip with a hole, and one in a shifted viewport.
        dc.SaveDC();
        dc.IntersectClipRect(16, 170, 236, 230);
        dc.ExcludeClipRect(60, 185, 120, 215);
        // The gradient is wider than the clip, so its colours must be worked out from the
        // rectangle: at x = 16, the first visible column, it is already 16/240 of the way.
        Gradient(dc, RECT{0, 160, 240, 240}, RGB(0x20, 0x60, 0xA0), RGB(0xE0, 0xF0, 0xFF), GRADIENT_FILL_RECT_H);
        dc.RestoreDC(-1);
        // Moves logical (0, 0) to (16, 236), so the strip lands on y 236 to 250. The origin must
        // go back to zero afterwards, as all later coordinates count from the client corner.
        dc.SetViewportOrg(16, 236);
        Gradient(dc, RECT{0, 0, 220, 14}, RGB(0, 0, 0), RGB(0xFF, 0x80, 0x00), GRADIENT_FILL_RECT_V);
        dc.SetViewportOrg(0, 0);

        dc.SetTextColor(RGB(0x28, 0x28, 0x28));
        for (int i = 0; i < 6; ++i) {
            char line[96];
            std::snprintf(line, sizeof line, "Kabine %d: Hochdruck-Besonnung, frei ab 14:%02d Uhr \x96 Guthaben gen\xFCgt", i + 1, i);
            RECT r{16, 256 + i * 13, 236, 269 + i * 13};
            // Odd lines are cut at x = 236 with an ellipsis; even ones are not clipped and may run
            // on to the right. The wrapped text is drawn later and so lies over them.
            dc.DrawText(line, -1, &r, DT_SINGLELINE | DT_NOPREFIX | (i % 2 ? DT_END_ELLIPSIS : DT_NOCLIP));
        }
        RECT wrapped{250, 240, 440, 330};
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(0xFF, 0xFF, 0xE0));
        dc.DrawText("Bitte legen Sie Ihre Karte auf das Lesefeld.\nDie Kabine schaltet sich nach der Zeit von selbst ab.",
                    -1, &wrapped, DT_WORDBREAK | DT_CENTER);
        dc.SelectObject(oldFont);
        paint.BitBlt(0, 0, client.right, client.bottom, &dc, 0, 0, SRCCOPY);
        // The bitmap is destroyed before the DC at the end of this method, so it must be
        // deselected first.
        dc.SelectObject(oldFrame);
    }
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_picture;
    CFont m_title;
    CFont m_text;
};

// The two handlers are reached through this map; without their entries the messages would go to
// CWnd.
BEGIN_MESSAGE_MAP(FrameWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

// Paints straight into its window DC: a gradient, or one colour with a hole in the key colour.
class PlainWnd : public CWnd {
public:
    PlainWnd(COLORREF from, COLORREF to, bool hole) : m_from(from), m_to(to), m_hole(hole) {}

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint()
    {
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        Gradient(dc, r, m_from, m_to, GRADIENT_FILL_RECT_H);
        // This must be exactly the key colour set for the window in the test. The gradient of that
        // window keeps green at 0x20, while the key has 0, so no other pixel becomes see-through.
        if (m_hole) dc.FillSolidRect(20, 20, 40, 30, RGB(0x80, 0x00, 0x80));
    }
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_from, m_to;
    bool m_hole;
};

BEGIN_MESSAGE_MAP(PlainWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

std::string StoredPicture()
{
    return std::string(VEK_SOURCE_DIR) + "/tests/platform_gui/host/fixtures/frame.png";
}

class FrameOutputTest : public GuiTest {};

TEST_F(FrameOutputTest, ScreenMatchesTheStoredPicture)
{
    // Each new top-level window goes on top of the earlier ones, so the order of creation is part
    // of the picture. The frame covers this window from (400, 300) to (480, 380).
    PlainWnd below(RGB(0x10, 0x80, 0x40), RGB(0xF0, 0xF0, 0x20), false);
    below.CreateEx(0, nullptr, "below", WS_POPUP | WS_VISIBLE, 400, 300, 220, 160, nullptr, nullptr);
    FrameWnd frame;
    frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 20, 20, 460, 360, nullptr, nullptr);
    PlainWnd child(RGB(0xFF, 0xFF, 0xFF), RGB(0x40, 0x40, 0xC0), false);
    // A child is placed from its parent's client corner: with the frame at (20, 20) it appears at
    // (390, 220).
    child.CreateEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE, 370, 200, 80, 30, frame.m_hWnd, nullptr);
    PlainWnd dim(RGB(0, 0, 0), RGB(0, 0, 0x60), false);
    // Reaches 20 pixels past the frame's right edge, so it blends with the desktop as well. An
    // alpha of 100 out of 255 is about 39 per cent.
    dim.CreateEx(WS_EX_LAYERED, nullptr, "dim", WS_POPUP | WS_VISIBLE, 300, 60, 200, 120, nullptr, nullptr);
    ::SetLayeredWindowAttributes(dim.m_hWnd, 0, 100, LWA_ALPHA);
    PlainWnd keyed(RGB(0xC0, 0x20, 0x20), RGB(0x20, 0x20, 0xC0), true);
    // The hole appears at (380, 350) to (420, 380), where the frame shows through.
    keyed.CreateEx(WS_EX_LAYERED, nullptr, "keyed", WS_POPUP | WS_VISIBLE, 360, 330, 120, 90, nullptr, nullptr);
    ::SetLayeredWindowAttributes(keyed.m_hWnd, RGB(0x80, 0x00, 0x80), 0, LWA_COLORKEY);
    host.Pump();
    // Painted again over the composed screen: the second composition must give the same pixels.
    frame.Invalidate(FALSE);
    host.Pump();

    // The surface stays the host's and is not destroyed here, unlike the stored one.
    cairo_surface_t* screen = host.ScreenImage();
    if (const char* out = std::getenv("VEK_WRITE_FRAME_PNG")) {
        ASSERT_EQ(cairo_surface_write_to_png(screen, out), CAIRO_STATUS_SUCCESS);
        // Skipped, so that a run which wrote the picture does not count as a comparison that
        // passed.
        GTEST_SKIP() << "wrote " << out;
    }
    cairo_surface_t* stored = cairo_image_surface_create_from_png(StoredPicture().c_str());
    // Cairo returns a surface in an error state for a file it cannot read, not null, so the status
    // is what to check.
    ASSERT_EQ(cairo_surface_status(stored), CAIRO_STATUS_SUCCESS) << StoredPicture();
    const int width = cairo_image_surface_get_width(screen), height = cairo_image_surface_get_height(screen);
    // The loop below uses the screen's size for both pictures; a smaller stored one would be read
    // past its end.
    ASSERT_EQ(cairo_image_surface_get_width(stored), width);
    ASSERT_EQ(cairo_image_surface_get_height(stored), height);
    // Finishes pending drawing before the pixels are read directly from memory.
    cairo_surface_flush(screen);
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may differ between the two surfaces, so each row is found
        // with its own.
        const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(screen) + y * cairo_image_surface_get_stride(screen));
        const auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(stored) + y * cairo_image_surface_get_stride(stored));
        // The top byte is masked out because it holds no colour. The counter is touched only when
        // the colours differ, so its zero value marks the first difference.
        for (int x = 0; x < width; ++x)
            if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF) && differing++ == 0) firstX = x, firstY = y;
    }
    cairo_surface_destroy(stored);
    if (differing) {
        const std::string actual = testing::TempDir() + "frame-actual.png";
        cairo_surface_write_to_png(screen, actual.c_str());
        ADD_FAILURE() << differing << " pixels differ, the first at (" << firstX << ", " << firstY << "); the screen is in "
                      << actual;
    }
}

} // namespace
