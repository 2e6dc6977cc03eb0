#pragma once
// Pictures from files or memory: JPEG, PNG, GIF (its first frame), BMP, TIFF and ICO, decoded with
// gdk-pixbuf, with the EXIF orientation the file records, and the eight turns and flips that set
// a picture upright. The format is recognised by the file's first bytes; other formats are not
// decoded. Pictures larger than 64 megapixels or with a side above 32767 pixels (the most an image
// surface holds) are scaled down while they are decoded.
// Any thread; an object is used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/WinGdi.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gui {

class PixelSurface;

// GDI+'s rotate-flip types: clockwise turns, then a horizontal flip.
enum class RotateFlipType {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
};

// The turn that sets upright a picture with this EXIF orientation (tag 274; 1 or unknown: none).
RotateFlipType RotateFlipForExifOrientation(int orientation);

// Pixels as the file holds them: 4 bytes per pixel (red, green, blue, alpha, not premultiplied),
// rows from the top, not turned by the EXIF orientation.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    int exifOrientation = 1;
};

// Decodes a picture as DecodedImage::Load does (same formats, same size limit) into straight
// RGBA; false (with a reason when asked) when it cannot, leaving `out` as it was.
bool DecodeRgba(const void* data, size_t size, RgbaPixels& out, std::string* error = nullptr);

class DecodedImage {
public:
    DecodedImage() = default;

    // False (with a reason when asked) for a file that cannot be read or decoded; the image then
    // stays as it was.
    bool Load(const void* data, size_t size, std::string* error = nullptr);
    bool LoadFile(const std::string& utf8Path, std::string* error = nullptr);

    bool IsNull() const { return !m_pixels; }
    int Width() const;
    int Height() const;
    // Transparent pixels (PNG alpha, a GIF's transparent colour): the pixels are premultiplied.
    bool HasAlpha() const;
    // The EXIF orientation of the file (1 when it has none), as loaded: turning does not change it.
    int ExifOrientation() const { return m_exifOrientation; }

    void RotateFlip(RotateFlipType type);
    void ApplyExifOrientation() { RotateFlip(RotateFlipForExifOrientation(m_exifOrientation)); }

    // A new 32-bit bitmap with the pixels (alpha kept); the caller deletes it.
    HBITMAP CreateBitmap() const;
    // The same without a copy: the pixels go to the bitmap and the image is empty afterwards.
    HBITMAP DetachBitmap();
    cairo_surface_t* Surface() const;

private:
    std::shared_ptr<PixelSurface> m_pixels;
    int m_exifOrientation = 1;
};

// What became of a picture file's load.
enum class PictureFileLoad { Ok, Missing, Unreadable, Undecodable };

// A picture file the settings name (a UTF-8 system path): read whole, decoded and turned upright
// by its EXIF orientation into picture, which stays as it was unless the result is Ok. A file
// above 256 MiB is not read at all (Unreadable, as a file that cannot be opened or read), so
// that a wrong name (a disk image, a video) cannot exhaust the terminal's memory.
PictureFileLoad LoadUprightPictureFile(const std::string& utf8Path, DecodedImage& picture);

} // namespace platform::gui
