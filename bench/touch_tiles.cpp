// The terminal page's tiles, repainted every second on a full-HD screen: the picture covering the
// screen, eight device tiles (solid and see-through, with status lines and progress bars), the
// cancel tile and the notice. Ours: TouchCtrl in the off-screen host, from the invalidation
// through painting, composing and presenting, one status line counting down as the page's
// refresh does. Peer: plain cairo and pango drawing the same picture, rectangles and texts into
// an image and copying it to a screen image. Once with the terminal's default picture (as large
// as the screen) and once with a 4:3 photograph that must be scaled. Both keep the picture fitted
// to the screen and the text layouts between frames (the peer its layouts in PeerLayouts), so
// each frame copies the fitted picture, draws the tiles and makes only the changed line anew.
// The whole-background cases keep no fitted picture between frames: unforeseen, each frame reads
// the file, decodes it and fits it straight into the frame (ours as TouchCtrl does, the peer with
// gdk-pixbuf and cairo); after a window that stood over the tiles, both have the fitted picture
// made ahead and free it once painted, both outside the timing, and the frame copies it.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <chrono>

#include "bench/PeerLayouts.h"
#include "bench/PeerPicture.h"
#include "bench/PeerScreen.h"
#include "bench/RatioReporter.h"
#include "platform/CodePage.h"
#include "platform/gui/host/OffscreenHost.h"
#include "platform/gui/WinControls.h"
#include "platform/gui/window/CWnd.h"
#include "terminal/tiles/TouchCtrl.h"
#include "tests/support/ExifJpeg.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr COLORREF kBackground = 0x3C3C3C;
constexpr COLORREF kDevice = 0x282828;
constexpr COLORREF kCancel = 0x6464C8;
const char* const kNotice = "Bitte w\xE4hlen Sie ein Ger\xE4t...";

struct Device {
    const char* name;
    const char* status;
    bool selectable, on;
    int progress;
};
const Device kDevices[TOUCH_DEVICE_TILES] = {
    {"Sonnenbank 1", "Kostenlos", true, false, 0},
    {"Sonnenbank 2", "1,50 \x80", true, false, 0},
    {"Kabine 3", "ab 0,75 \x80", true, false, 0},
    {"Hochdruck 4", "Bereit", false, false, 0},
    {"Sonnenbank 5", "in Betrieb 4:59", false, true, 420},
    {"Kabine 6", "startet in 0:25", false, false, 40},
    {"Kabine 7", "Kostenlos", true, false, 0},
    {"Collarium 8", "bereit in 1:10", false, false, 960},
};

std::string DefaultPicture()
{
    return std::string(VEK_SOURCE_DIR) + "/resources/pictures/vek_sky.jpg";
}

// A 2048 x 1536 photograph-like JPEG in the temporary folder, made once.
std::string Photo()
{
    static const std::string path = [] {
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 2048, 1536);
        guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        for (int y = 0; y < 1536; ++y)
            for (int x = 0; x < 2048; ++x) {
                guchar* p = pixels + static_cast<size_t>(y) * stride + x * 3;
                p[0] = static_cast<guchar>(40 + 180 * y / 1536);
                p[1] = static_cast<guchar>(90 + 120 * x / 2048);
                p[2] = static_cast<guchar>(200 - 100 * y / 1536 + ((x * 7 + y * 13) & 15));
            }
        const char* base = std::getenv("TMPDIR");
        const std::string file = std::string(base && *base ? base : "/tmp") + "/vek-bench-tiles-photo.jpg";
        std::ofstream(file, std::ios::binary) << guitest::EncodeJpeg(pixbuf, "90");
        g_object_unref(pixbuf);
        return file;
    }();
    return path;
}

// What the page's refresh writes each second: one more second gone on the running device.
CString Countdown(int tick)
{
    CString status;
    const int left = 299 - tick % 300;
    status.Format("in Betrieb %d:%02d", left / 60, left % 60);
    return status;
}

// ---- ours ----------------------------------------------------------------------------------------

// A frame: the page's refresh (the tiles' own invalidation, the background kept under them), or a
// paint that needs the whole background: after a change nobody saw coming (the invalidation comes
// through the page, as with a new size), or after a window of the page stood over the tiles for a
// while and went (the picture made ahead meanwhile; the time it stands is not counted).
enum class Paint { Refresh, WholeBackground, AfterWindow };

void Ours(benchmark::State& state, const std::string& picture, Paint paint = Paint::Refresh)
{
    platform::gui::OffscreenHost host(SIZE{kWidth, kHeight});
    CWnd page;
    page.CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    ::CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, kWidth, kHeight, page.m_hWnd,
                     reinterpret_cast<HMENU>(static_cast<uintptr_t>(1000)), nullptr, nullptr);
    TouchCtrl tiles;
    tiles.SubclassDlgItem(1000, &page);
    if (!tiles.LoadPicture(picture.c_str())) state.SkipWithError("picture");
    for (int i = 0; i < TOUCH_DEVICE_TILES; ++i) {
        TouchTile& tile = tiles.GetTile(i);
        tile.enabled = true;
        tile.selectable = kDevices[i].selectable;
        tile.on = kDevices[i].on;
        tile.progress = kDevices[i].progress;
        tile.text.Format("%s\n%s", kDevices[i].name, kDevices[i].status);
    }
    tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = true;
    tiles.SetBigText(kNotice);
    // The first paints scale the picture and make the fonts; the page repaints long after.
    for (int i = 0; i < 3; ++i) {
        tiles.Invalidate(FALSE);
        host.Pump();
    }
    int tick = 0;
    for (auto _ : state) {
        if (paint == Paint::AfterWindow) {
            state.PauseTiming();
            HWND over = ::CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 400, 300, 800, 400, page.m_hWnd,
                                         nullptr, nullptr, nullptr);
            host.Pump();
            tiles.Redraw();  // the page's refresh while the window stands
            std::this_thread::sleep_for(std::chrono::milliseconds(80));  // it stands a while
            ::DestroyWindow(over);
            state.ResumeTiming();
        }
        tiles.GetTile(4).text = CString(kDevices[4].name) + "\n" + Countdown(++tick);
        // After a window, the page's refresh invalidates the tiles as it always does.
        if (paint == Paint::WholeBackground) page.InvalidateRect(nullptr, FALSE);
        else tiles.Invalidate(FALSE);
        host.Pump();
    }
    page.DestroyWindow();
}

// ---- peer: cairo and pango ---------------------------------------------------------------------

void SetColor(cairo_t* cr, COLORREF c, double alpha = 1)
{
    cairo_set_source_rgba(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0, alpha);
}

void Fill(cairo_t* cr, const RECT& r, COLORREF c, double alpha = 1)
{
    SetColor(cr, c, alpha);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
}

cairo_surface_t* PeerPicture(const std::string& path)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    if (!pixbuf) return nullptr;
    cairo_surface_t* picture = PeerCairoImage(pixbuf);
    g_object_unref(pixbuf);
    return picture;
}

PangoFontDescription* PeerFont(int points)
{
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_absolute_size(font, points * 96.0 / 72 * PANGO_SCALE);
    return font;
}

// A line centred across the box, at its top or with its bottom on the box's bottom.
void PeerLine(cairo_t* cr, PeerLayouts& layouts, PangoFontDescription* font, const char* ansi, const RECT& box,
              bool bottom)
{
    PangoLayout* layout = layouts.Layout(font, platform::AnsiToUtf8(ansi, platform::kCodePageWestern));
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_save(cr);
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_clip(cr);
    cairo_move_to(cr, box.left + (box.right - box.left - w) / 2, bottom ? box.bottom - h : box.top);
    PeerShowLayout(cr, layout);
    cairo_restore(cr);
}

void PeerTile(cairo_t* cr, PeerLayouts& layouts, const RECT& r, COLORREF color, bool selectable, const char* name,
              const char* status, bool on, int progress, PangoFontDescription* nameFont,
              PangoFontDescription* statusFont)
{
    if (selectable) {
        Fill(cr, r, color);
        SetColor(cr, 0xFFFFFF);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
        cairo_stroke(cr);
    } else {
        Fill(cr, r, color, 90 / 255.0);
    }
    const int dx = (r.right - r.left) / 12, dy = (r.bottom - r.top) / 8;
    const RECT inner{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
    const int middle = (inner.top + inner.bottom) / 2;
    SetColor(cr, 0xFFFFFF);
    PeerLine(cr, layouts, statusFont, status, RECT{inner.left, middle, inner.right, inner.bottom}, false);
    PeerLine(cr, layouts, nameFont, name, RECT{inner.left, inner.top, inner.right, middle - 16}, true);
    if (progress > 0) {
        const RECT strip{inner.left, inner.bottom - 5, inner.right, inner.bottom};
        Fill(cr, RECT{strip.left, strip.top, strip.left + progress * (inner.right - inner.left) / 1000, strip.bottom},
             on ? 0x50DC82 : 0x5050F0);
        Fill(cr, strip, 0x0A0A0A, 100 / 255.0);
    }
}

// The picture fitted to cover the screen, as the tiles fit it.
void PeerFit(cairo_surface_t* picture, cairo_surface_t* fitted)
{
    const int pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
    const double scale = std::max(static_cast<double>(kWidth) / pw, static_cast<double>(kHeight) / ph);
    cairo_t* cr = cairo_create(fitted);
    Fill(cr, RECT{0, 0, kWidth, kHeight}, kBackground);
    cairo_translate(cr, (kWidth - pw * scale) / 2, (kHeight - ph * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// A whole-background paint's picture: read from the file, decoded and fitted into target.
bool PeerFitFromFile(const std::string& path, cairo_surface_t* target)
{
    cairo_surface_t* picture = PeerPicture(path);
    if (!picture) return false;
    PeerFit(picture, target);
    cairo_surface_destroy(picture);
    return true;
}

void Peer(benchmark::State& state, const std::string& path, Paint paint = Paint::Refresh)
{
    cairo_surface_t* picture = PeerPicture(path);
    if (!picture) {
        state.SkipWithError("picture");
        return;
    }
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    PangoFontDescription* nameFont = PeerFont(36);
    PangoFontDescription* statusFont = PeerFont(24);
    PangoFontDescription* noticeFont = PeerFont(37);
    // The picture fitted to the screen once, as the tiles keep it between refreshes.
    cairo_surface_t* fitted = nullptr;
    if (paint == Paint::Refresh) {
        fitted = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        PeerFit(picture, fitted);
    }
    // The same places as the tiles' large layout.
    const int gridTop = 50 + kHeight / 4, columnWidth = (kWidth - 100) / 4, rowHeight = (kHeight - gridTop) / 2;
    auto cell = [&](int column, int row) {
        return RECT{100 + column * columnWidth + 20, gridTop + row * rowHeight + 20,
                    100 + (column + 1) * columnWidth - 20, gridTop + (row + 1) * rowHeight - 20};
    };
    const RECT cancel{100 + 3 * columnWidth + 20, 50, 100 + 4 * columnWidth - 20, gridTop - 20};
    const std::string notice = platform::AnsiToUtf8(kNotice, platform::kCodePageWestern);
    PeerLayouts layouts;
    int tick = 0;
    for (auto _ : state) {
        // A whole-background paint has no fitted picture kept: unforeseen, the picture is read
        // and fitted straight into the frame; after a window, it was fitted ahead, and the one
        // painted before is freed, both uncounted (ours frees it on another thread).
        if (paint == Paint::AfterWindow) {
            state.PauseTiming();
            if (fitted) cairo_surface_destroy(fitted);
            fitted = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
            PeerFitFromFile(path, fitted);
            state.ResumeTiming();
        }
        if (paint == Paint::WholeBackground && !PeerFitFromFile(path, frame)) {
            state.SkipWithError("picture");
            break;
        }
        cairo_t* cr = cairo_create(frame);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        if (fitted) {
            cairo_set_source_surface(cr, fitted, 0, 0);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        const CString countdown = Countdown(++tick);
        for (int i = 0; i < TOUCH_DEVICE_TILES; ++i) {
            const Device& d = kDevices[i];
            PeerTile(cr, layouts, cell(i % 4, i / 4), kDevice, d.selectable, d.name,
                     i == 4 ? countdown.GetString() : d.status, d.on, d.progress, nameFont, statusFont);
        }
        PeerTile(cr, layouts, cancel, kCancel, true, "Abbrechen", "", false, 0, nameFont, statusFont);
        PangoLayout* layout = layouts.Layout(noticeFont, notice, cancel.left - 120);
        SetColor(cr, 0xFFFFFF);
        cairo_move_to(cr, 120, 50);
        PeerShowLayout(cr, layout);
        cairo_destroy(cr);
        PresentPeerFrame(frame, screen);
    }
    if (fitted) cairo_surface_destroy(fitted);
    pango_font_description_free(nameFont);
    pango_font_description_free(statusFont);
    pango_font_description_free(noticeFont);
    cairo_surface_destroy(screen);
    cairo_surface_destroy(frame);
    cairo_surface_destroy(picture);
}

const int registered = [] {
    benchmark::RegisterBenchmark("tiles 1920x1080, default picture [ours]", [](benchmark::State& s) { Ours(s, DefaultPicture()); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tiles 1920x1080, default picture [peer]", [](benchmark::State& s) { Peer(s, DefaultPicture()); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tiles 1920x1080, 2048x1536 photo [ours]", [](benchmark::State& s) { Ours(s, Photo()); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tiles 1920x1080, 2048x1536 photo [peer]", [](benchmark::State& s) { Peer(s, Photo()); })
        ->Unit(benchmark::kMillisecond);
    const struct {
        const char* name;
        Paint paint;
    } whole[] = {{"whole background unforeseen", Paint::WholeBackground},
                 {"whole background after a window", Paint::AfterWindow}};
    for (const auto& w : whole) {
        for (const bool photo : {false, true}) {
            const std::string name =
                std::string(w.name) + (photo ? " 1920x1080, 2048x1536 photo" : " 1920x1080, default picture");
            const Paint paint = w.paint;
            benchmark::RegisterBenchmark((name + " [ours]").c_str(), [paint, photo](benchmark::State& s) {
                Ours(s, photo ? Photo() : DefaultPicture(), paint);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + " [peer]").c_str(), [paint, photo](benchmark::State& s) {
                Peer(s, photo ? Photo() : DefaultPicture(), paint);
            })->Unit(benchmark::kMillisecond);
        }
    }
    return 0;
}();

} // namespace

int main(int argc, char** argv)
{
    const int result = RunWithRatios(argc, argv);
    std::remove(Photo().c_str());
    return result;
}
