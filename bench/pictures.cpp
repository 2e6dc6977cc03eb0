// The terminal's full-screen picture: loaded once (a camera's 4000 x 3000 JPEG, turned by its
// EXIF orientation 6) and repainted every second, fitted on the bottom edge into a 1920 x 1080
// and a 1366 x 768 screen. Ours: CNewImage::LoadPicture from the file and
// CNewImage::DrawFitBottom into a screen-sized memory DC. Peer: gdk-pixbuf loading the same
// pictures from memory and turning them by the orientation; for the fitting, the picture (made a
// cairo image once) painted by cairo into a kept screen-sized image: clipped to the fitted box on
// the bottom edge, its edges padded, with the filter of a HALFTONE stretch (CAIRO_FILTER_GOOD).
// Neither fills under the opaque picture.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/PeerPicture.h"
#include "bench/RatioReporter.h"
#include "foundation/gui/CBitmapDC.h"
#include "platform/gui/host/OffscreenHost.h"
#include "tests/support/ExifJpeg.h"
#include "ui/theme/CNewImage.h"

namespace {

// A photograph-like picture: smooth gradients with fine detail, so that JPEG has work to do.
GdkPixbuf* MakePicture(int width, int height)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            guchar* p = pixels + static_cast<size_t>(y) * stride + x * 3;
            p[0] = static_cast<guchar>(40 + 180 * y / height + 20 * std::sin(x * 0.05));
            p[1] = static_cast<guchar>(90 + 120 * x / width + 15 * std::sin(y * 0.07));
            p[2] = static_cast<guchar>(200 - 100 * y / height + ((x * 7 + y * 13) & 15));
        }
    return pixbuf;
}

std::string Jpeg(GdkPixbuf* pixbuf, int orientation)
{
    return guitest::WithExifOrientation(guitest::EncodeJpeg(pixbuf, "90"), orientation);
}

struct CameraPicture {
    std::string jpeg;
    std::string path;
    CameraPicture()
    {
        GdkPixbuf* pixbuf = MakePicture(4000, 3000);
        jpeg = Jpeg(pixbuf, 6);
        g_object_unref(pixbuf);
        const char* base = std::getenv("TMPDIR");
        path = std::string(base && *base ? base : "/tmp") + "/vek-bench-camera.jpg";
        std::ofstream(path, std::ios::binary) << jpeg;
    }
    ~CameraPicture() { std::remove(path.c_str()); }
};

const CameraPicture& Camera()
{
    static const CameraPicture picture;
    return picture;
}

GdkPixbuf* PeerLoad(const std::string& bytes)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
    gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* turned = gdk_pixbuf_apply_embedded_orientation(gdk_pixbuf_loader_get_pixbuf(loader));
    g_object_unref(loader);
    return turned;
}

void LoadOurs(benchmark::State& state)
{
    platform::gui::OffscreenHost host;
    const CameraPicture& camera = Camera();
    for (auto _ : state) {
        CNewImage image;
        if (!image.LoadPicture(camera.path.c_str(), 0xFFFFFF) || image.GetWidth() != 3000) state.SkipWithError("load");
    }
}

void LoadPeer(benchmark::State& state)
{
    const CameraPicture& camera = Camera();
    for (auto _ : state) {
        GdkPixbuf* pixbuf = PeerLoad(camera.jpeg);
        if (gdk_pixbuf_get_width(pixbuf) != 3000) state.SkipWithError("load");
        g_object_unref(pixbuf);
    }
}

// A 1920 x 1080 screen picture.
std::string ScreenPicture()
{
    GdkPixbuf* pixbuf = MakePicture(1920, 1080);
    std::string jpeg = Jpeg(pixbuf, 1);
    g_object_unref(pixbuf);
    return jpeg;
}

template <int width, int height>
void FitOurs(benchmark::State& state)
{
    platform::gui::OffscreenHost host;
    const std::string path = Camera().path + ".screen.jpg";
    std::ofstream(path, std::ios::binary) << ScreenPicture();
    CNewImage image;
    if (!image.LoadPicture(path.c_str(), 0xFFFFFF)) state.SkipWithError("load");
    std::remove(path.c_str());
    CBitmapDC screen(nullptr, width, height);
    for (auto _ : state) {
        const CSize drawn = image.DrawFitBottom(&screen, 0x000000, RECT{0, 0, width, height});
        benchmark::DoNotOptimize(drawn);
    }
}

template <int width, int height>
void FitPeer(benchmark::State& state)
{
    GdkPixbuf* pixbuf = PeerLoad(ScreenPicture());
    cairo_surface_t* picture = PeerCairoImage(pixbuf);
    g_object_unref(pixbuf);
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    const int pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
    for (auto _ : state) {
        // The largest box of the picture's shape, centred on the bottom edge.
        const bool byWidth = static_cast<long long>(width) * ph <= static_cast<long long>(height) * pw;
        const double scale = byWidth ? double(width) / pw : double(height) / ph;
        const int w = byWidth ? width : int(pw * scale), h = byWidth ? int(ph * scale) : height;
        const int left = (width - w) / 2, top = height - h;
        cairo_t* cr = cairo_create(screen);
        cairo_rectangle(cr, left, top, w, h);
        cairo_clip(cr);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, double(pw) / w, double(ph) / h);
        cairo_matrix_translate(&m, -left, -top);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_filter(pattern, w == pw && h == ph ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_set_source(cr, pattern);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_pattern_destroy(pattern);
        cairo_destroy(cr);
        cairo_surface_flush(screen);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(screen));
    }
    cairo_surface_destroy(screen);
    cairo_surface_destroy(picture);
}

} // namespace

BENCHMARK(LoadOurs)->Name("LoadPicture 4000x3000 JPEG, orientation 6 [ours]")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPeer)->Name("LoadPicture 4000x3000 JPEG, orientation 6 [peer]")->Unit(benchmark::kMillisecond);
BENCHMARK(FitOurs<1920, 1080>)->Name("DrawFitBottom 1920x1080 into 1920x1080 [ours]")->Unit(benchmark::kMillisecond);
BENCHMARK(FitPeer<1920, 1080>)->Name("DrawFitBottom 1920x1080 into 1920x1080 [peer]")->Unit(benchmark::kMillisecond);
BENCHMARK(FitOurs<1366, 768>)->Name("DrawFitBottom 1920x1080 into 1366x768 [ours]")->Unit(benchmark::kMillisecond);
BENCHMARK(FitPeer<1366, 768>)->Name("DrawFitBottom 1920x1080 into 1366x768 [peer]")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv);
}
