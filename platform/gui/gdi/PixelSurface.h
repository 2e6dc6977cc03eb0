#pragma once
// Pixels of a bitmap or of a top-level window: a cairo image surface, 32 bits per pixel, bytes
// blue, green, red, alpha in memory. A surface without alpha (RGB24) ignores the fourth byte;
// one with alpha holds premultiplied colours. Used by one thread at a time.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/WinTypes.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gui {

// Cairo makes no image surface with a side above this.
constexpr int kMaxSurfaceSide = 32767;

// A new image surface (ARGB32 with alpha, else RGB24), or null when cairo cannot make it: a
// side outside 1..kMaxSurfaceSide, or no memory. Every image surface is made here, so that a
// failure is never drawn into.
cairo_surface_t* CreateImageSurface(int width, int height, bool alpha);

// Gives back to the system the pixels of a large bitmap that went and that are kept for the next
// one; a host calls it when its thread is about to wait for events.
void ReleaseSparePixels();
// The calling thread neither keeps nor takes those pixels: the pixels of its large bitmaps go
// back to the system as each bitmap goes, and the spare stays for the thread that paints.
void ThisThreadKeepsNoSparePixels();

class PixelSurface;

// The pixels of a top-level window (RGB24, cleared), or null when they cannot be made. A host
// that shows windows from memory of its own (shared with the display server) installs a maker;
// a maker that returns null, or none installed, leaves them to PixelSurface::Create.
using WindowPixelsMaker = std::function<std::shared_ptr<PixelSurface>(int width, int height)>;
void SetWindowPixelsMaker(WindowPixelsMaker maker);
std::shared_ptr<PixelSurface> CreateWindowPixels(int width, int height);

class PixelSurface {
public:
    // A cleared surface of the size (sides below 1 count as 1), or null as CreateImageSurface.
    static std::shared_ptr<PixelSurface> Create(int width, int height, bool alpha);
    // Takes over a reference to an image surface.
    explicit PixelSurface(cairo_surface_t* surface);
    ~PixelSurface();
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    // The surface, for drawing or reading (a new surface is cleared to black first).
    cairo_surface_t* Get() const;
    // The caller is about to cover every pixel with opaque colour: a new surface need not be
    // cleared first.
    void WillCoverAll() { m_clearPending = false; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool HasAlpha() const { return m_alpha; }
    int Stride() const;
    // For direct reading; call Changed after writing.
    uint8_t* Data();
    void Changed();
    // Drawing went to the surface through cairo.
    void Touch() { ++m_version; }
    uint64_t Version() const { return m_version; }
    // An ARGB copy in which pixels of the key colour are transparent; kept until the pixels
    // change. Null when it cannot be made.
    cairo_surface_t* KeyedCopy(COLORREF key);
    // The same pixels with the alpha byte ignored (an RGB24 view); kept with the surface. Null
    // when it cannot be made.
    cairo_surface_t* OpaqueView();
    // The caller holds a pointer to the pixels and writes them when it likes (a DIB section):
    // nothing derived from the pixels is kept.
    void SetDirectAccess() { m_directAccess = true; }
    bool DirectAccess() const { return m_directAccess; }
    // The surface, told of writes it may not have seen.
    cairo_surface_t* SourceForReading();

private:
    cairo_surface_t* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_alpha = false;
    uint64_t m_version = 1;
    cairo_surface_t* m_keyed = nullptr;
    COLORREF m_keyedColor = 0;
    uint64_t m_keyedVersion = 0;
    cairo_surface_t* m_opaque = nullptr;
    bool m_directAccess = false;
    // Made but not yet cleared: the clearing waits for the first use, which may cover it all.
    mutable bool m_clearPending = false;
};

} // namespace platform::gui
