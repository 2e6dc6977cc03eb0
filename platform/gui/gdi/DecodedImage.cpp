/*
 * Decodes picture bytes with gdk-pixbuf into 32-bit pixels. DecodePixbuf does the shared work: it
 * picks a loader from the first bytes, limits the size while loading and reads the EXIF
 * orientation. From there DecodedImage takes premultiplied pixels in a PixelSurface, while
 * DecodeRgba hands out plain RGBA bytes. Loading only records the orientation;
 * LoadUprightPictureFile also applies it. A finished picture leaves as a GDI bitmap, either moved
 * out by DetachBitmap or copied by CreateBitmap.
 */
#include "platform/gui/gdi/DecodedImage.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <memory>
#include <vector>

#include "platform/files/WholeFile.h"
#include "platform/gui/gdi/GdiObjects.h"
#include "platform/gui/gdi/PixelSurface.h"

namespace platform::gui {

namespace {

// In pixels; at four bytes each, the largest surface takes 256 MiB.
constexpr double kMaxPixels = 64.0 * 1024 * 1024;

// gdk-pixbuf's loader for the format the first bytes name, or null.
const char* LoaderFor(const uint8_t* d, size_t n)
{
    // True when the data begins with these bytes; data shorter than the signature does not match.
    auto starts = [&](std::initializer_list<int> magic) {
        if (n < magic.size()) return false;
        size_t i = 0;
        for (int b : magic)
            if (d[i++] != static_cast<uint8_t>(b)) return false;
        return true;
    };
    if (starts({0xFF, 0xD8, 0xFF})) return "jpeg";
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return "png";
    if (starts({'G', 'I', 'F', '8'})) return "gif";
    if (starts({'B', 'M'})) return "bmp";
    if (starts({'I', 'I', 0x2A, 0x00}) || starts({'M', 'M', 0x00, 0x2A})) return "tiff";
    if (starts({0x00, 0x00, 0x01, 0x00})) return "ico";
    return nullptr;
}

// The GIF loader builds the whole logical screen before any scaling, so a screen past the area
// limit (a few header bytes can ask for 64K x 64K) is refused before it runs.
bool IsGifScreenTooLarge(const uint8_t* d, size_t n)
{
    if (n < 10) return false;  // the loader refuses the short header itself
    // Width and height are little-endian 16-bit values at bytes 6 to 9: 0x00 0x04 reads as 1024.
    const int width = d[6] | (d[7] << 8);
    const int height = d[8] | (d[9] << 8);
    // Multiplied as doubles, since 65535 x 65535 does not fit an int.
    return double(width) * double(height) > kMaxPixels;
}

// Scales down what passes the area limit or has a side no image surface can hold; the aspect
// ratio stays.
void LimitSize(GdkPixbufLoader* loader, int width, int height, gpointer)
{
    const double area = double(width) * double(height);
    // The root, because the factor applies to both sides. A 16384 x 16384 picture has four times
    // the allowed area, so the area alone asks for 0.5, giving 8192 x 8192. The next step lowers
    // the factor further if a side is still too long.
    double scale = area > kMaxPixels ? std::sqrt(kMaxPixels / area) : 1.0;
    scale = std::min({scale, double(kMaxSurfaceSide) / width, double(kMaxSurfaceSide) / height});
    if (scale >= 1.0) return;
    // Cutting to int could leave 0 for the short side of a very long, thin picture, hence the
    // lower bound of 1.
    auto side = [scale](int length) { return std::clamp(int(length * scale), 1, kMaxSurfaceSide); };
    gdk_pixbuf_loader_set_size(loader, side(width), side(height));
}

// Pixbuf (RGB or RGBA, not premultiplied) to a surface (BGRA in memory, premultiplied).
std::shared_ptr<PixelSurface> ToSurface(GdkPixbuf* pixbuf)
{
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) && channels == 4;
    const int srcStride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
    auto surface = PixelSurface::Create(width, height, alpha);
    if (!surface) return nullptr;
    uint8_t* dst = surface->Data();
    const int dstStride = surface->Stride();
    for (int y = 0; y < height; ++y) {
        // Rows may be padded, so each starts from the stride; within a row the source advances by
        // 3 or 4 bytes.
        const guchar* s = src + static_cast<ptrdiff_t>(y) * srcStride;
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * dstStride);
        for (int x = 0; x < width; ++x, s += channels) {
            uint32_t r = s[0], g = s[1], b = s[2], a = 255;
            if (alpha) {
                a = s[3];
                // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. A
                // channel of 255 gives exactly the alpha, so no colour exceeds it, as
                // premultiplied data requires.
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            d[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    surface->Changed();
    return surface;
}

struct PixbufUnref {
    void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// Decodes with the loader the first bytes name, scaled down past the size limit; 8-bit RGB or
// RGBA. Null (with a reason when asked) when the picture cannot be decoded.
PixbufPtr DecodePixbuf(const void* data, size_t size, std::string* error, int* exifOrientation)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return PixbufPtr();
    };
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The content alone decides the format; no file name or extension is consulted.
    const char* type = bytes ? LoaderFor(bytes, size) : nullptr;
    if (!type) return fail("not a picture format that can be read");
    if (std::strcmp(type, "gif") == 0 && IsGifScreenTooLarge(bytes, size)) return fail("the picture is too large");
    GError* gerror = nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, &gerror);
    if (!loader) {
        const std::string why = gerror ? gerror->message : "no loader";
        if (gerror) g_error_free(gerror);
        return fail(why);
    }
    // Connected before the first write, because the signal fires during it, once the header has
    // told the size and before the pixels are decoded.
    g_signal_connect(loader, "size-prepared", G_CALLBACK(LimitSize), nullptr);
    const bool written = gdk_pixbuf_loader_write(loader, bytes, size, &gerror);
    GError* closeError = nullptr;
    // Closed even after a failed write, as a loader must be before its release. The error slot is
    // passed only when the write went well, so the first failure's message is the one reported.
    const bool closed = gdk_pixbuf_loader_close(loader, written ? &closeError : nullptr);
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    std::string why;
    if (gerror) why = gerror->message;
    else if (closeError) why = closeError->message;
    if (gerror) g_error_free(gerror);
    if (closeError) g_error_free(closeError);
    // A picture cut short may still have a pixbuf, but the failed close rejects it. The checks on
    // depth, channels and size let the callers read 8-bit RGB or RGBA without testing again.
    if (!written || !closed || !pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
        gdk_pixbuf_get_n_channels(pixbuf) < 3 || gdk_pixbuf_get_width(pixbuf) <= 0 ||
        gdk_pixbuf_get_height(pixbuf) <= 0) {
        g_object_unref(loader);
        return fail(why.empty() ? "the picture could not be decoded" : why);
    }
    int orientation = 1;
    // A missing, non-numeric or out-of-range value counts as 1, upright.
    if (const gchar* value = gdk_pixbuf_get_option(pixbuf, "orientation")) {
        orientation = std::atoi(value);
        if (orientation < 1 || orientation > 8) orientation = 1;
    }
    *exifOrientation = orientation;
    // The pixbuf belongs to the loader, so a reference of our own is taken before the loader is
    // released.
    PixbufPtr kept(static_cast<GdkPixbuf*>(g_object_ref(pixbuf)));
    g_object_unref(loader);
    return kept;
}

} // namespace

RotateFlipType RotateFlipForExifOrientation(int orientation)
{
    // The names give the clockwise turn first and then the flip, the order RotateFlip works in.
    // Orientation 1 and anything unknown leave the picture alone.
    switch (orientation) {
    case 2: return RotateFlipType::RotateNoneFlipX;
    case 3: return RotateFlipType::Rotate180FlipNone;
    case 4: return RotateFlipType::Rotate180FlipX;
    case 5: return RotateFlipType::Rotate90FlipX;
    case 6: return RotateFlipType::Rotate90FlipNone;
    case 7: return RotateFlipType::Rotate270FlipX;
    case 8: return RotateFlipType::Rotate270FlipNone;
    default: return RotateFlipType::RotateNoneFlipNone;
    }
}

bool DecodedImage::Load(const void* data, size_t size, std::string* error)
{
    int orientation = 1;
    const PixbufPtr pixbuf = DecodePixbuf(data, size, error, &orientation);
    if (!pixbuf) return false;
    auto pixels = ToSurface(pixbuf.get());
    if (!pixels) {
        if (error) *error = "no image surface for the picture";
        return false;
    }
    // Set only once decoding and conversion have both succeeded, so a failed load keeps the
    // previous picture and its orientation.
    m_pixels = pixels;
    m_exifOrientation = orientation;
    return true;
}

bool DecodeRgba(const void* data, size_t size, RgbaPixels& out, std::string* error)
{
    int orientation = 1;
    const PixbufPtr pixbuf = DecodePixbuf(data, size, error, &orientation);
    if (!pixbuf) return false;
    GdkPixbuf* p = pixbuf.get();
    const int width = gdk_pixbuf_get_width(p);
    const int height = gdk_pixbuf_get_height(p);
    const int channels = gdk_pixbuf_get_n_channels(p);
    const bool alpha = gdk_pixbuf_get_has_alpha(p) && channels == 4;
    const int stride = gdk_pixbuf_get_rowstride(p);
    const guchar* pixels = gdk_pixbuf_read_pixels(p);
    // Rows are packed without padding, width * 4 bytes each, and colours are not multiplied by
    // alpha, unlike in ToSurface. `out` is filled only at the end, so it is unchanged on failure.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const guchar* s = pixels + static_cast<ptrdiff_t>(y) * stride;
        uint8_t* d = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x, s += channels, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = alpha ? s[3] : 255;
        }
    }
    out.width = width;
    out.height = height;
    out.rgba = std::move(rgba);
    out.exifOrientation = orientation;
    return true;
}

bool DecodedImage::LoadFile(const std::string& utf8Path, std::string* error)
{
    std::string bytes;
    const platform::ReadResult read = platform::ReadWholeFile(utf8Path, bytes);
    if (read != platform::ReadResult::Ok) {
        if (error) *error = read == platform::ReadResult::Missing ? "the file does not exist" : "the file cannot be read";
        return false;
    }
    return Load(bytes.data(), bytes.size(), error);
}

// Unlike LoadFile, limits the bytes read, tells the caller which step failed and turns the pixels
// upright. When turning finds no memory, RotateFlip keeps the picture as stored.
PictureFileLoad LoadUprightPictureFile(const std::string& utf8Path, DecodedImage& picture)
{
    constexpr size_t kMostPictureFileBytes = 256u * 1024 * 1024;
    std::string bytes;
    const platform::ReadResult read = platform::ReadWholeFile(utf8Path, bytes, kMostPictureFileBytes);
    // Any read failure other than a missing file is reported as Unreadable.
    if (read != platform::ReadResult::Ok)
        return read == platform::ReadResult::Missing ? PictureFileLoad::Missing : PictureFileLoad::Unreadable;
    if (!picture.Load(bytes.data(), bytes.size())) return PictureFileLoad::Undecodable;
    // The decoder records the orientation but leaves the pixels as stored: turned here, once.
    picture.ApplyExifOrientation();
    return PictureFileLoad::Ok;
}

int DecodedImage::Width() const
{
    return m_pixels ? m_pixels->Width() : 0;
}

int DecodedImage::Height() const
{
    return m_pixels ? m_pixels->Height() : 0;
}

bool DecodedImage::HasAlpha() const
{
    return m_pixels && m_pixels->HasAlpha();
}

void DecodedImage::RotateFlip(RotateFlipType type)
{
    if (!m_pixels || type == RotateFlipType::RotateNoneFlipNone) return;
    // The low two bits count the turns and values from 4 up add a horizontal flip: 5 is one
    // quarter turn, then a flip.
    const int turns = static_cast<int>(type) & 3;  // quarter turns clockwise
    const bool flip = static_cast<int>(type) >= 4;
    const int w = m_pixels->Width(), h = m_pixels->Height();
    // An odd number of quarter turns swaps the sides.
    const int nw = (turns % 2) ? h : w, nh = (turns % 2) ? w : h;
    auto turned = PixelSurface::Create(nw, nh, m_pixels->HasAlpha());
    if (!turned) return;  // no memory: the picture stays as it is
    const uint8_t* src = m_pixels->Data();
    uint8_t* dst = turned->Data();
    const ptrdiff_t ss = m_pixels->Stride() / 4, ds = turned->Stride() / 4;
    // The target pixel (an index into the target) of source pixel (x, y).
    auto at = [&](int x, int y) {
        int tx = x, ty = y;
        switch (turns) {
        case 1: tx = h - 1 - y; ty = x; break;
        case 2: tx = w - 1 - x; ty = h - 1 - y; break;
        case 3: tx = y; ty = w - 1 - x; break;
        default: break;
        }
        // The flip comes after the turn, so it mirrors within the new width.
        if (flip) tx = nw - 1 - tx;
        return ty * ds + tx;
    };
    const ptrdiff_t origin = at(0, 0);
    // Since one source step always moves the target index by the same amount, three calls of `at`
    // replace one per pixel. A 3 x 2 picture turned once has origin 1, stepX ds and stepY -1. With
    // a side of one pixel the steps still hold, because only indices are computed here.
    const ptrdiff_t stepX = at(1, 0) - origin, stepY = at(0, 1) - origin;  // the turn is affine
    const auto* from = reinterpret_cast<const uint32_t*>(src);
    auto* to = reinterpret_cast<uint32_t*>(dst);
    // In blocks, so that the writes down the target's columns stay in the cache.
    constexpr int kBlock = 64;
    for (int by = 0; by < h; by += kBlock)
        for (int bx = 0; bx < w; bx += kBlock) {
            const int ey = std::min(h, by + kBlock), ex = std::min(w, bx + kBlock);
            for (int y = by; y < ey; ++y) {
                const uint32_t* s = from + y * ss;
                // The target of the block's first pixel in row y; negative steps are normal, which
                // is why origin is added.
                uint32_t* d = to + origin + y * stepY + bx * stepX;
                for (int x = bx; x < ex; ++x, d += stepX) *d = s[x];
            }
        }
    turned->Changed();
    // Swapped in only when complete. m_exifOrientation is not changed here.
    m_pixels = turned;
}

HBITMAP DecodedImage::DetachBitmap()
{
    if (!m_pixels) return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    // Moves the pixels out without copying, so the picture is empty afterwards: Width and Height
    // return 0 and a second call returns null.
    bitmap->pixels = std::move(m_pixels);
    m_exifOrientation = 1;
    return static_cast<HBITMAP>(GdiTable::Get().Add(bitmap));
}

HBITMAP DecodedImage::CreateBitmap() const
{
    if (!m_pixels) return nullptr;
    auto copy = PixelSurface::Create(m_pixels->Width(), m_pixels->Height(), m_pixels->HasAlpha());
    if (!copy) return nullptr;
    // One copy for all rows relies on both surfaces having the same stride, which follows from
    // equal size and format. The bitmap can then be drawn on without changing the picture.
    std::memcpy(copy->Data(), m_pixels->Data(), static_cast<size_t>(m_pixels->Stride()) * m_pixels->Height());
    copy->Changed();
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->pixels = copy;
    return static_cast<HBITMAP>(GdiTable::Get().Add(bitmap));
}

cairo_surface_t* DecodedImage::Surface() const
{
    // The surface stays the picture's own. RotateFlip, DetachBitmap and a new Load replace or give
    // away m_pixels, so ask again after any of them.
    return m_pixels ? m_pixels->Get() : nullptr;
}

} // namespace platform::gui
