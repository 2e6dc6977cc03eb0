#include "platform/gui/host/X11ShmPresenter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::gui {

namespace {

const cairo_user_data_key_t kSegmentKey{};

struct Segment {
    std::shared_ptr<X11ShmPresenter::State> state;
    XShmSegmentInfo info{};
    XImage* image = nullptr;
};

// X errors while a segment is attached: a server that cannot reach our memory refuses it.
bool g_attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*)
{
    g_attachFailed = true;
    return 0;
}

} // namespace

struct X11ShmPresenter::State {
    Display* display = nullptr;  // null once the presenter has gone
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    std::thread::id thread;
    std::mutex lock;
    std::vector<Segment*> freedElsewhere;  // for the host thread to detach
};

namespace {

// Detaches the segment from the server (when attached, while the presenter lives) and from this
// process.
void DestroySegment(Segment* segment, bool attached = true)
{
    Display* display = segment->state->display;
    if (attached && display) XShmDetach(display, &segment->info);
    if (segment->info.shmaddr) shmdt(segment->info.shmaddr);
    if (segment->image) {
        segment->image->data = nullptr;  // the segment's memory, not Xlib's
        XDestroyImage(segment->image);
    }
    delete segment;
}

void DestroyFreedElsewhere(X11ShmPresenter::State& state)
{
    std::vector<Segment*> freed;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        freed.swap(state.freedElsewhere);
    }
    for (Segment* segment : freed) DestroySegment(segment);
}

void ReleaseSegment(void* data)
{
    auto* segment = static_cast<Segment*>(data);
    X11ShmPresenter::State& state = *segment->state;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.display && std::this_thread::get_id() != state.thread) {
            state.freedElsewhere.push_back(segment);
            return;
        }
    }
    DestroySegment(segment);
}

// A segment of the size attached to the server; null when that fails.
Segment* AttachSegment(const std::shared_ptr<X11ShmPresenter::State>& state, int width, int height)
{
    auto* segment = new Segment{state};
    segment->image = XShmCreateImage(state->display, state->visual, static_cast<unsigned>(state->depth), ZPixmap,
                                     nullptr, &segment->info, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height));
    if (!segment->image) {
        DestroySegment(segment, false);
        return nullptr;
    }
    const size_t bytes = size_t(segment->image->bytes_per_line) * size_t(height);
    segment->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment->info.shmid < 0) {
        segment->info.shmaddr = nullptr;
        DestroySegment(segment, false);
        return nullptr;
    }
    void* address = shmat(segment->info.shmid, nullptr, 0);
    segment->info.shmaddr = address == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(address);
    segment->image->data = segment->info.shmaddr;
    segment->info.readOnly = True;
    bool attached = false;
    if (segment->info.shmaddr) {
        XSync(state->display, False);
        g_attachFailed = false;
        auto* previous = XSetErrorHandler(NoteAttachError);
        attached = XShmAttach(state->display, &segment->info) && (XSync(state->display, False), !g_attachFailed);
        XSetErrorHandler(previous);
    }
    // Gone from the system once the server and this process have let go of it.
    shmctl(segment->info.shmid, IPC_RMID, nullptr);
    if (!attached) {
        DestroySegment(segment, false);
        return nullptr;
    }
    return segment;
}

bool NativeXrgb(const XImage& image)
{
    const uint32_t one = 1;
    const bool little = *reinterpret_cast<const uint8_t*>(&one) == 1;
    return image.bits_per_pixel == 32 && image.byte_order == (little ? LSBFirst : MSBFirst) &&
           image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

} // namespace

std::unique_ptr<X11ShmPresenter> X11ShmPresenter::Create(void* display, unsigned long window)
{
    auto* x = static_cast<Display*>(display);
    if (!x || !window || !XShmQueryExtension(x)) return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x, window, &attributes) || !attributes.visual) return nullptr;
    auto state = std::make_shared<State>();
    state->display = x;
    state->window = window;
    state->visual = attributes.visual;
    state->depth = attributes.depth;
    state->thread = std::this_thread::get_id();
    // A trial segment: the server must reach this process's memory and take its pixels as ours.
    Segment* trial = AttachSegment(state, 1, 1);
    if (!trial) return nullptr;
    const bool native = NativeXrgb(*trial->image);
    DestroySegment(trial);
    if (!native) return nullptr;
    state->gc = XCreateGC(x, window, 0, nullptr);
    if (!state->gc) return nullptr;
    return std::unique_ptr<X11ShmPresenter>(new X11ShmPresenter(std::move(state)));
}

X11ShmPresenter::X11ShmPresenter(std::shared_ptr<State> state) : m_state(std::move(state)) {}

X11ShmPresenter::~X11ShmPresenter()
{
    DestroyFreedElsewhere(*m_state);
    XFreeGC(m_state->display, m_state->gc);
    XSync(m_state->display, False);
    // Pixels that outlive the presenter only leave this process; the server lets go of their
    // segments when the connection closes. Those freed elsewhere meanwhile are still ours to drop.
    std::vector<Segment*> late;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->display = nullptr;
        late.swap(m_state->freedElsewhere);
    }
    for (Segment* segment : late) DestroySegment(segment, false);
}

std::shared_ptr<PixelSurface> X11ShmPresenter::MakePixels(int width, int height)
{
    if (std::this_thread::get_id() != m_state->thread) return nullptr;
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
    DestroyFreedElsewhere(*m_state);
    Segment* segment = AttachSegment(m_state, width, height);
    if (!segment) return nullptr;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(segment->info.shmaddr), CAIRO_FORMAT_RGB24,
                                            width, height, segment->image->bytes_per_line);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kSegmentKey, segment, ReleaseSegment) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        DestroySegment(segment);
        return nullptr;
    }
    // A new segment is zeroed by the system: already the black of a new bitmap.
    return std::make_shared<PixelSurface>(surface);
}

bool X11ShmPresenter::Put(cairo_surface_t* pixels, const RECT& area, POINT at)
{
    auto* segment = static_cast<Segment*>(cairo_surface_get_user_data(pixels, &kSegmentKey));
    if (!segment || segment->state != m_state) return false;
    DestroyFreedElsewhere(*m_state);
    const LONG right = std::min<LONG>(area.right, segment->image->width);
    const LONG bottom = std::min<LONG>(area.bottom, segment->image->height);
    const LONG left = std::max<LONG>(area.left, 0), top = std::max<LONG>(area.top, 0);
    if (right <= left || bottom <= top) return true;
    cairo_surface_flush(pixels);
    XShmPutImage(m_state->display, m_state->window, m_state->gc, segment->image, static_cast<int>(left),
                 static_cast<int>(top), static_cast<int>(at.x + left - area.left), static_cast<int>(at.y + top - area.top),
                 static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top), False);
    // The pixels may be drawn into again as soon as this returns.
    XSync(m_state->display, False);
    return true;
}

} // namespace platform::gui
