#include "platform/gui/gdi/PixelSurface.h"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <sys/mman.h>
#include <unistd.h>

namespace platform::gui {

namespace {

const cairo_user_data_key_t kOwnedPixels{};

// Pixels of a large bitmap (a screen-sized frame) are mapped for it alone and given back to the
// system when it goes, so that a frame painted through a memory DC leaves no 8 MB behind in the
// heap. They take ordinary pages: a huge page would first have to be found or made by compacting
// memory, and on a busy machine that stalls the first paint of a new bitmap by tens of
// milliseconds, far more than the fewer address-cache misses of a blit ever save. While the thread
// is busy, the last such pixels freed are kept for the next bitmap of their size (a page that
// paints each frame through a new bitmap then maps nothing); the host gives them back when its
// thread waits for events.
constexpr size_t kMappedFrom = size_t(1) << 20;

struct MappedPixels {
    void* base;
    size_t length;
    bool zeroed;  // fresh from the system
};

// Immortal: bitmaps may still go during static destruction.
std::mutex& SpareMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}
MappedPixels* g_spare = nullptr;
// The spare is the painting thread's: a thread that only makes or deletes a picture now and then
// maps and unmaps for itself.
thread_local bool t_keepsNoSpare = false;

void Unmap(void* data)
{
    auto* mapped = static_cast<MappedPixels*>(data);
    if (!t_keepsNoSpare) {
        std::lock_guard<std::mutex> lock(SpareMutex());
        std::swap(mapped, g_spare);
    }
    if (!mapped) return;
    munmap(mapped->base, mapped->length);
    delete mapped;
}

size_t MappedLength(size_t bytes)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Pixels in pages of their own; null when the system has no memory for them.
MappedPixels* MapPixels(size_t bytes)
{
    const size_t length = MappedLength(bytes);
    if (!t_keepsNoSpare) {
        std::lock_guard<std::mutex> lock(SpareMutex());
        if (g_spare && g_spare->length == length) {
            MappedPixels* reused = g_spare;
            g_spare = nullptr;
            reused->zeroed = false;
            return reused;
        }
    }
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    auto* record = new (std::nothrow) MappedPixels{base, length, true};
    if (!record) munmap(base, length);
    return record;
}

} // namespace

void ThisThreadKeepsNoSparePixels()
{
    t_keepsNoSpare = true;
}

void ReleaseSparePixels()
{
    MappedPixels* spare = nullptr;
    {
        std::lock_guard<std::mutex> lock(SpareMutex());
        std::swap(spare, g_spare);
    }
    if (!spare) return;
    munmap(spare->base, spare->length);
    delete spare;
}

namespace {
std::mutex g_makerMutex;
WindowPixelsMaker g_windowPixelsMaker;
} // namespace

void SetWindowPixelsMaker(WindowPixelsMaker maker)
{
    std::lock_guard<std::mutex> lock(g_makerMutex);
    g_windowPixelsMaker = std::move(maker);
}

std::shared_ptr<PixelSurface> CreateWindowPixels(int width, int height)
{
    WindowPixelsMaker maker;
    {
        std::lock_guard<std::mutex> lock(g_makerMutex);
        maker = g_windowPixelsMaker;
    }
    if (maker)
        if (auto made = maker(width, height)) return made;
    return PixelSurface::Create(width, height, false);
}

cairo_surface_t* CreateImageSurface(int width, int height, bool alpha)
{
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || !cairo_image_surface_get_data(surface)) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

std::shared_ptr<PixelSurface> PixelSurface::Create(int width, int height, bool alpha)
{
    // Bitmaps start black (and transparent), as GDI's do; the pixels are cleared at their first
    // use unless that use covers them all. Marked dirty, so that cairo does not take the surface
    // for clear after writes it did not see.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
    const cairo_format_t format = alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    const int stride = cairo_format_stride_for_width(format, width);
    const size_t bytes = stride > 0 ? size_t(stride) * size_t(height) : 0;
    MappedPixels* mapped = bytes >= kMappedFrom ? MapPixels(bytes) : nullptr;
    void* pixels = mapped ? mapped->base : bytes && bytes < kMappedFrom ? std::malloc(bytes) : nullptr;
    if (pixels) {
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), format, width, height, stride);
        const bool owned = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                           (mapped ? cairo_surface_set_user_data(surface, &kOwnedPixels, mapped, Unmap)
                                   : cairo_surface_set_user_data(surface, &kOwnedPixels, pixels, std::free)) ==
                               CAIRO_STATUS_SUCCESS;
        if (owned) {
            auto made = std::make_shared<PixelSurface>(surface);
            made->m_clearPending = !mapped || !mapped->zeroed;
            return made;
        }
        cairo_surface_destroy(surface);
        if (mapped) Unmap(mapped);
        else std::free(pixels);
    }
    cairo_surface_t* surface = CreateImageSurface(width, height, alpha);
    if (!surface) return nullptr;
    cairo_surface_mark_dirty(surface);
    return std::make_shared<PixelSurface>(surface);
}

cairo_surface_t* PixelSurface::Get() const
{
    if (m_clearPending) {
        m_clearPending = false;
        std::memset(cairo_image_surface_get_data(m_surface), 0, size_t(Stride()) * size_t(m_height));
        cairo_surface_mark_dirty(m_surface);
    }
    return m_surface;
}

PixelSurface::PixelSurface(cairo_surface_t* surface) : m_surface(surface)
{
    m_width = cairo_image_surface_get_width(surface);
    m_height = cairo_image_surface_get_height(surface);
    m_alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
}

PixelSurface::~PixelSurface()
{
    if (m_keyed) cairo_surface_destroy(m_keyed);
    if (m_opaque) cairo_surface_destroy(m_opaque);
    cairo_surface_destroy(m_surface);
}

int PixelSurface::Stride() const
{
    return cairo_image_surface_get_stride(m_surface);
}

uint8_t* PixelSurface::Data()
{
    cairo_surface_flush(Get());
    return cairo_image_surface_get_data(m_surface);
}

void PixelSurface::Changed()
{
    cairo_surface_mark_dirty(m_surface);
    ++m_version;
}

cairo_surface_t* PixelSurface::KeyedCopy(COLORREF key)
{
    if (m_keyed && m_keyedColor == key && m_keyedVersion == m_version && !m_directAccess) return m_keyed;
    if (!m_keyed) m_keyed = CreateImageSurface(m_width, m_height, true);
    if (!m_keyed) return nullptr;
    cairo_surface_flush(m_keyed);
    const uint8_t* src = Data();
    uint8_t* dst = cairo_image_surface_get_data(m_keyed);
    const int srcStride = Stride();
    const int dstStride = cairo_image_surface_get_stride(m_keyed);
    const uint32_t keyRgb = (uint32_t(GetRValue(key)) << 16) | (uint32_t(GetGValue(key)) << 8) | GetBValue(key);
    for (int y = 0; y < m_height; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * srcStride);
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * dstStride);
        for (int x = 0; x < m_width; ++x) {
            const uint32_t rgb = s[x] & 0x00FFFFFF;
            if (rgb == keyRgb) d[x] = 0;
            else d[x] = m_alpha ? s[x] : (rgb | 0xFF000000);
        }
    }
    cairo_surface_mark_dirty(m_keyed);
    m_keyedColor = key;
    m_keyedVersion = m_version;
    return m_keyed;
}

cairo_surface_t* PixelSurface::SourceForReading()
{
    if (m_directAccess) cairo_surface_mark_dirty(Get());
    return Get();
}

cairo_surface_t* PixelSurface::OpaqueView()
{
    if (!m_alpha) return Get();
    if (!m_opaque) {
        m_opaque = cairo_image_surface_create_for_data(cairo_image_surface_get_data(Get()), CAIRO_FORMAT_RGB24,
                                                       m_width, m_height, Stride());
        if (cairo_surface_status(m_opaque) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(m_opaque);
            m_opaque = nullptr;
            return nullptr;
        }
    }
    cairo_surface_flush(Get());
    cairo_surface_mark_dirty(m_opaque);
    return m_opaque;
}

} // namespace platform::gui
