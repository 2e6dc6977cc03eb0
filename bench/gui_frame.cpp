// One full-screen frame (1920 x 1080) of owner-drawn content: a gradient, a bar with a title, a
// picture scaled into place, twelve tiles with gradients, rounded frames and two lines of text,
// and twenty lines of text. Ours: a window painting into its own pixels in the off-screen host,
// measured from the invalidation through painting and presenting. Peer: plain cairo and pango
// drawing the same, each step in the fastest correct cairo form (bench/README.md says what each
// side does). Two pairs: the screen shown straight from the window's pixels, as the program's
// screen host does on X11 (the peer draws straight into its screen image), and composed into a
// screen image of the host's (the peer draws into an image and copies it to its screen image).
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/PeerLayouts.h"
#include "bench/PeerScreen.h"
#include "bench/RatioReporter.h"
#include "platform/CodePage.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/window/CWnd.h"
#include "platform/gui/host/OffscreenHost.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTiles = 12;
constexpr int kLines = 20;
constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;
const char* const kTitle = "Br\xE4unungsstudio Sonne \x96 Kabinen und Getr\xE4nke";
const char* const kLine = "Kabine %d: Hochdruck-Besonnung, frei ab 14:%02d Uhr \x96 Guthaben gen\xFCgt";

// A procedural picture, the same pixels for both sides.
cairo_surface_t* MakePicture()
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPictureWidth, kPictureHeight);
    auto* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] =
                (uint32_t((x * 255) / kPictureWidth) << 16) | (uint32_t((y * 255) / kPictureHeight) << 8) | uint32_t((x ^ y) & 0xFF);
    cairo_surface_mark_dirty(s);
    return s;
}

RECT TileRect(int i)
{
    const int column = i % 4, row = i / 4;
    const int x = 960 + column * 230, y = 130 + row * 300;
    return RECT{x, y, x + 210, y + 270};
}

// ---- ours ----------------------------------------------------------------------------------------

class FrameWnd : public CWnd {
public:
    FrameWnd()
    {
        cairo_surface_t* source = MakePicture();
        m_picture.CreateBitmap(kPictureWidth, kPictureHeight, 1, 32, cairo_image_surface_get_data(source));
        cairo_surface_destroy(source);
        m_title.CreatePointFont(240, "Arial");
        m_text.CreatePointFont(120, "Arial");
    }

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint()
    {
        // Straight into the window's own pixels, which the host composes to the screen once the
        // paint is done: they are already the frame's back buffer.
        CPaintDC dc(this);
        Gradient(dc, RECT{0, 0, kWidth, kHeight}, RGB(0xF8, 0xD6, 0xBF), RGB(255, 255, 255));
        dc.FillSolidRect(0, 0, kWidth, 90, RGB(0x3C, 0x3C, 0x3C));
        dc.SetBkMode(TRANSPARENT);
        CFont* oldFont = dc.SelectObject(&m_title);
        dc.SetTextColor(RGB(255, 255, 255));
        RECT title{40, 0, kWidth - 40, 90};
        dc.DrawText(kTitle, -1, &title, DT_SINGLELINE | DT_VCENTER);

        CDC pictureDc;
        pictureDc.CreateCompatibleDC(&dc);
        CBitmap* oldPicture = pictureDc.SelectObject(&m_picture);
        dc.SetStretchBltMode(HALFTONE);
        dc.StretchBlt(60, 130, 800, 600, &pictureDc, 0, 0, kPictureWidth, kPictureHeight, SRCCOPY);
        pictureDc.SelectObject(oldPicture);

        dc.SelectObject(&m_text);
        CPen border(PS_SOLID, 1, RGB(0xC8, 0xC8, 0xC8));
        CPen* oldPen = dc.SelectObject(&border);
        dc.SelectStockObject(NULL_BRUSH);
        char line[128];
        for (int i = 0; i < kTiles; ++i) {
            RECT r = TileRect(i);
            Gradient(dc, r, RGB(0xAE, 0x70, 0x24), RGB(0xD6, 0xAE, 0x7E));
            dc.RoundRect(r.left, r.top, r.right, r.bottom, 10, 10);
            dc.SetTextColor(RGB(255, 255, 255));
            std::snprintf(line, sizeof line, "Kabine %d", i + 1);
            RECT upper{r.left, r.top + 20, r.right, r.top + 60};
            dc.DrawText(line, -1, &upper, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            RECT lower{r.left, r.bottom - 60, r.right, r.bottom - 20};
            dc.DrawText("frei", -1, &lower, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
        dc.SelectObject(oldPen);
        dc.SetTextColor(RGB(0x28, 0x28, 0x28));
        for (int i = 0; i < kLines; ++i) {
            std::snprintf(line, sizeof line, kLine, i + 1, i);
            RECT r{60, 760 + i * 15, 900, 775 + i * 15};
            dc.DrawText(line, -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        }
        dc.SelectObject(oldFont);
    }
    DECLARE_MESSAGE_MAP()

private:
    static void Gradient(CDC& dc, RECT r, COLORREF top, COLORREF bottom)
    {
        TRIVERTEX v[2];
        v[0].x = r.left;
        v[0].y = r.top;
        v[0].Red = COLOR16(GetRValue(top) << 8);
        v[0].Green = COLOR16(GetGValue(top) << 8);
        v[0].Blue = COLOR16(GetBValue(top) << 8);
        v[1].x = r.right;
        v[1].y = r.bottom;
        v[1].Red = COLOR16(GetRValue(bottom) << 8);
        v[1].Green = COLOR16(GetGValue(bottom) << 8);
        v[1].Blue = COLOR16(GetBValue(bottom) << 8);
        GRADIENT_RECT g{0, 1};
        dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_V);
    }

    CBitmap m_picture;
    CFont m_title;
    CFont m_text;
};

BEGIN_MESSAGE_MAP(FrameWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void Ours(benchmark::State& state, platform::gui::OffscreenHost::Presentation presentation)
{
    platform::gui::OffscreenHost host(SIZE{kWidth, kHeight}, presentation);
    FrameWnd window;
    window.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    host.Pump();
    for (auto _ : state) {
        window.Invalidate(FALSE);
        host.Pump();
    }
    window.DestroyWindow();
}

// ---- peer: cairo and pango ---------------------------------------------------------------------

void SetRgb(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void PeerGradient(cairo_t* cr, RECT r, COLORREF top, COLORREF bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, r.top, 0, r.bottom);
    cairo_pattern_add_color_stop_rgb(p, 0, GetRValue(top) / 255.0, GetGValue(top) / 255.0, GetBValue(top) / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, GetRValue(bottom) / 255.0, GetGValue(bottom) / 255.0, GetBValue(bottom) / 255.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Each text's layout made once and kept (the text is in the program's code page, as ours gets it).
void PeerText(cairo_t* cr, PeerLayouts& texts, PangoFontDescription* font, const std::string& ansi, RECT box,
              bool centre, bool vcentre)
{
    PangoLayout* layout = texts.Layout(font, platform::AnsiToUtf8(ansi, platform::kCodePageWestern));
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    const double x = centre ? box.left + (box.right - box.left - w) / 2 : box.left;
    const double y = vcentre ? box.top + (box.bottom - box.top - h) / 2 : box.top;
    cairo_move_to(cr, x, y);
    PeerShowLayout(cr, layout);
}

// The picture scaled into its rectangle only (clipped), edges padded, with the filter of a
// HALFTONE StretchBlt.
void PeerPicture(cairo_t* cr, cairo_surface_t* picture, RECT to)
{
    const double w = to.right - to.left, h = to.bottom - to.top;
    cairo_save(cr);
    cairo_rectangle(cr, to.left, to.top, w, h);
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, kPictureWidth / w, kPictureHeight / h);
    cairo_matrix_translate(&m, -to.left, -to.top);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// copied: drawn into an image of its own and copied to the screen image; else drawn straight into
// the screen image.
void Peer(benchmark::State& state, bool copied)
{
    cairo_surface_t* picture = MakePicture();
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_surface_t* frame = copied ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)
                                    : cairo_surface_reference(screen);
    PangoFontDescription* title = pango_font_description_from_string("Liberation Sans");
    pango_font_description_set_absolute_size(title, 32 * PANGO_SCALE);
    PangoFontDescription* text = pango_font_description_from_string("Liberation Sans");
    pango_font_description_set_absolute_size(text, 16 * PANGO_SCALE);
    PeerLayouts texts;
    char line[128];
    for (auto _ : state) {
        cairo_t* cr = cairo_create(frame);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        PeerGradient(cr, RECT{0, 0, kWidth, kHeight}, RGB(0xF8, 0xD6, 0xBF), RGB(255, 255, 255));
        SetRgb(cr, RGB(0x3C, 0x3C, 0x3C));
        cairo_rectangle(cr, 0, 0, kWidth, 90);
        cairo_fill(cr);
        SetRgb(cr, RGB(255, 255, 255));
        PeerText(cr, texts, title, kTitle, RECT{40, 0, kWidth - 40, 90}, false, true);
        PeerPicture(cr, picture, RECT{60, 130, 860, 730});
        for (int i = 0; i < kTiles; ++i) {
            const RECT r = TileRect(i);
            PeerGradient(cr, r, RGB(0xAE, 0x70, 0x24), RGB(0xD6, 0xAE, 0x7E));
            SetRgb(cr, RGB(0xC8, 0xC8, 0xC8));
            cairo_new_sub_path(cr);
            const double radius = 5;
            cairo_arc(cr, r.right - radius - 0.5, r.top + radius + 0.5, radius, -M_PI / 2, 0);
            cairo_arc(cr, r.right - radius - 0.5, r.bottom - radius - 0.5, radius, 0, M_PI / 2);
            cairo_arc(cr, r.left + radius + 0.5, r.bottom - radius - 0.5, radius, M_PI / 2, M_PI);
            cairo_arc(cr, r.left + radius + 0.5, r.top + radius + 0.5, radius, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            SetRgb(cr, RGB(255, 255, 255));
            std::snprintf(line, sizeof line, "Kabine %d", i + 1);
            PeerText(cr, texts, text, line, RECT{r.left, r.top + 20, r.right, r.top + 60}, true, true);
            PeerText(cr, texts, text, "frei", RECT{r.left, r.bottom - 60, r.right, r.bottom - 20}, true, true);
        }
        SetRgb(cr, RGB(0x28, 0x28, 0x28));
        for (int i = 0; i < kLines; ++i) {
            std::snprintf(line, sizeof line, kLine, i + 1, i);
            PeerText(cr, texts, text, line, RECT{60, 760 + i * 15, 900, 775 + i * 15}, false, false);
        }
        cairo_destroy(cr);
        if (copied) PresentPeerFrame(frame, screen);
        else cairo_surface_flush(screen);
    }
    pango_font_description_free(title);
    pango_font_description_free(text);
    cairo_surface_destroy(screen);
    cairo_surface_destroy(frame);
    cairo_surface_destroy(picture);
}

const int registered = [] {
    using Presentation = platform::gui::OffscreenHost::Presentation;
    benchmark::RegisterBenchmark("full-screen frame 1920x1080 [ours]", Ours, Presentation::FromWindowPixels)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("full-screen frame 1920x1080 [peer]", Peer, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("full-screen frame 1920x1080, composed [ours]", Ours, Presentation::Composed)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("full-screen frame 1920x1080, composed [peer]", Peer, true)->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv);
}
