// The terminal's full-screen picture: loaded once (a camera's 4000 x 3000 JPEG, turned by its
// EXIF orientation 6) and repainted every second, fitted on the bottom edge into a 1920 x 1080
// and a 1366 x 768 screen. Ours: CNewImage::LoadPicture from the file and
// CNewImage::DrawFitBottom into a memory DC. Peer: gdk-pixbuf alone on the same pictures,
// loading from memory and turning by the orientation, then gdk_pixbuf_scale_simple (bilinear).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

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
    GdkPixbuf* picture = PeerLoad(ScreenPicture());
    const double scale = std::min(width / 1920.0, height / 1080.0);
    const int drawnWidth = static_cast<int>(1920 * scale), drawnHeight = static_cast<int>(1080 * scale);
    for (auto _ : state) {
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(picture, drawnWidth, drawnHeight, GDK_INTERP_BILINEAR);
        benchmark::DoNotOptimize(scaled);
        g_object_unref(scaled);
    }
    g_object_unref(picture);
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
