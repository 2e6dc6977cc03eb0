// Picture files as the window system decodes them (tile pictures, pictures chosen by the staff):
// recognised by content, decoded, turned upright and turned into a bitmap.
#include <cstddef>
#include <cstdint>

#include "platform/gui/gdi/DecodedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::gui::DecodedImage image;
    if (!image.Load(data, size)) return 0;
    if (image.Width() <= 0 || image.Height() <= 0) __builtin_trap();
    image.ApplyExifOrientation();
    if (HBITMAP bitmap = image.CreateBitmap()) DeleteObject(bitmap);
    return 0;
}
