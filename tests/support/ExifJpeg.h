#pragma once
// JPEG pictures made in memory for the picture tests and benchmarks, and marked with an EXIF
// orientation as a camera marks them.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

namespace guitest {

// The pixels as a JPEG file (quality given as gdk-pixbuf's option text).
inline std::string EncodeJpeg(GdkPixbuf* pixbuf, const char* quality = "100")
{
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", nullptr, "quality", quality, nullptr);
    std::string jpeg(buffer ? buffer : "", size);
    g_free(buffer);
    return jpeg;
}

// An APP1 "Exif" segment holding one tag, 274 (orientation, a SHORT), inserted after the
// start-of-image marker.
inline std::string WithExifOrientation(std::string jpeg, int orientation)
{
    const unsigned char app1[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0x00, 0x08, 0x00, 0x00,
                                  0x00, 0x01, 0x00, 0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,
                                  static_cast<unsigned char>(orientation), 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    jpeg.insert(2, reinterpret_cast<const char*>(app1), sizeof app1);
    return jpeg;
}

} // namespace guitest
