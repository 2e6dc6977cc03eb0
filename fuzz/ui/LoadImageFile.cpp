// Picture files named in the settings (the terminal's tile pictures), as the framework loads
// them: the file read whole, decoded by content, turned once by its EXIF orientation and drawn
// onto a bitmap on the background, or left unfilled for NO_COLOR.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/theme/GdipCanvas.h"
#include "ui/theme/ParentBackground.h"

namespace {

// One file in this process's own folder, rewritten for each input.
const std::string& InputFile()
{
    static const std::string path = FuzzDataFolder("LoadImageFile") + "/picture";
    return path;
}

void WriteInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(InputFile().c_str(), "wb");
    if (!file || (size && std::fwrite(data, 1, size, file) != size)) std::abort();
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteInput(data, size);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    GdipCanvas canvas(&dc);
    for (COLORREF background : {COLORREF(0xFFFFFF), NO_COLOR}) {
        HBITMAP bitmap = canvas.LoadImageFile(InputFile().c_str(), background);
        if (!bitmap) return 0;
        BITMAP info{};
        if (!GetObject(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0 ||
            info.bmWidth > 32767 || info.bmHeight > 32767)
            __builtin_trap();
        DeleteObject(bitmap);
    }
    return 0;
}
