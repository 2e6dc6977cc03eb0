// Watches an X screen for a program's first pixels, for bench/startup.sh. Reads the whole root
// window through the shared-memory extension every 2 ms, from before the program starts, and
// prints two wall-clock times in ms (CLOCK_REALTIME, as `date +%s%N` gives it):
//   - the first change of the screen from what it showed at the start (often a window's mapping,
//     when its background differs from the desktop's), and
//   - the first pixels: the first screen that differs from the start and is not one flat colour,
//     which a mapped but unpainted window or a cleared buffer never is.
// Writes "ready" on its first line once it has read the start screen; ends after the first
// pixels or after the time-out (seconds, default 20; prints nothing more then and exits with 1).
// With --png FILE it writes the first pixels' screen as a PNG too (cairo). With --change it
// waits for the first change alone and prints its wall-clock time in microseconds, reading the
// screen again at once after each read (for bench/card_to_screen.py).
//   bench_screen_watch [TIMEOUT] [--png FILE] [--change]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

long long WallUs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

long long WallMs()
{
    return WallUs() / 1000;
}

bool IsFlat(const XImage& image)
{
    const auto first = *reinterpret_cast<const uint32_t*>(image.data) & 0xFFFFFF;
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.data + static_cast<ptrdiff_t>(y) * image.bytes_per_line);
        for (int x = 0; x < image.width; ++x)
            if ((row[x] & 0xFFFFFF) != first) return false;
    }
    return true;
}

void WritePng(const XImage& image, const char* path)
{
    cairo_surface_t* out = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.data),
                                                               CAIRO_FORMAT_RGB24, image.width, image.height,
                                                               image.bytes_per_line);
    cairo_surface_write_to_png(out, path);
    cairo_surface_destroy(out);
}

} // namespace

int main(int argc, char** argv)
{
    int timeoutS = 20;
    const char* png = nullptr;
    bool changeOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) png = argv[++i];
        else if (std::strcmp(argv[i], "--change") == 0) changeOnly = true;
        else timeoutS = std::atoi(argv[i]);
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "screen_watch: no X display with the shared-memory extension\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    XShmSegmentInfo shm{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                                    ZPixmap, nullptr, &shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image || image->bits_per_pixel != 32) {
        std::fprintf(stderr, "screen_watch: needs a screen of 32 bits a pixel\n");
        return 2;
    }
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(display, &shm);
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);  // gone once both sides detach

    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    const std::vector<char> start(image->data, image->data + bytes);
    std::printf("ready\n");
    std::fflush(stdout);

    const long long deadline = WallMs() + timeoutS * 1000LL;
    long long firstChange = 0;
    const timespec pause{0, 2 * 1000 * 1000};
    while (WallMs() < deadline) {
        if (!changeOnly) nanosleep(&pause, nullptr);
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        const long long nowUs = WallUs();
        const long long now = nowUs / 1000;
        if (std::memcmp(image->data, start.data(), bytes) == 0) continue;
        if (changeOnly) {
            std::printf("%lld\n", nowUs);
            if (png) WritePng(*image, png);
            return 0;
        }
        if (!firstChange) firstChange = now;
        if (IsFlat(*image)) continue;
        std::printf("%lld %lld\n", firstChange, now);
        std::fflush(stdout);
        if (png) WritePng(*image, png);
        return 0;
    }
    return 1;
}
