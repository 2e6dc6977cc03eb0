/*
 * Numbers image records and turns a record's picture into a 32-bit bitmap, blended onto white
 * pixel by pixel. The bitmap is kept, so a picture changed after the first GetBitmap call does not
 * show.
 */
#include "document/PageImage.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace {

std::atomic<int> g_lastImageNumber {0};

// The colour over white at the alpha (0-255).
uint32_t OnWhite(COLORREF color, int alpha)
{
    // Adding 127 rounds to nearest: black at alpha 128 gives 32512 / 255, so 127.
    auto channel = [alpha](int c) { return uint32_t((c * alpha + 255 * (255 - alpha) + 127) / 255); };
    return 0xFF000000u | channel(GetRValue(color)) << 16 | channel(GetGValue(color)) << 8 | channel(GetBValue(color));
}

} // namespace

PageImage::PageImage() : number(++g_lastImageNumber) {}

CBitmap* PageImage::GetBitmap()
{
    if (m_bitmap.GetSafeHandle())
        return &m_bitmap;
    if (picture.IsNull())
        return nullptr;
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = OnWhite(picture.GetPixel(x, y), picture.GetAlpha(x, y));
    if (!m_bitmap.CreateBitmap(width, height, 1, 32, pixels.data()))
        return nullptr;
    return &m_bitmap;
}
