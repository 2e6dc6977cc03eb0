// Picture files as the PDF writer reads them: format by content, palette and JPEG frame headers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Picture picture;
    if (!picture.LoadFromMemory(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    volatile COLORREF sink = 0;
    for (int y = -1; y <= picture.GetHeight(); y += picture.GetHeight() > 64 ? 7 : 1)
        for (int x = -1; x <= picture.GetWidth(); x += picture.GetWidth() > 64 ? 7 : 1)
            sink = sink + picture.GetPixel(x, y) + picture.GetAlpha(x, y);
    if (picture.GetBPP() == 8 && (picture.GetColorTable().size() != 256 ||
                                  picture.GetIndices().size() != size_t(picture.GetWidth()) * size_t(picture.GetHeight())))
        __builtin_trap();
    return 0;
}
