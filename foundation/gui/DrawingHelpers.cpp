/*
 * Paints gradients and translucent fills through an off-screen bitmap, and computes colours by
 * luminance. Both fills do nothing for a null DC or an empty rectangle, and touch the target only
 * in their final blit. ContrastShift decides the direction by ColorLuminance and leaves the
 * clamping to AdjustBrightness.
 */
#include "foundation/gui/DrawingHelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/gui/CBitmapDC.h"
#include "platform/gui/gdi/CDC.h"

const CString& GetDefaultFontFace()
{
    static CString face;
    // An empty string means the face is not chosen yet; the probe font runs once and later calls
    // return the kept name.
    if (face.IsEmpty()) {
        CFont probe;
        face = probe.CreatePointFont(80, "Segoe UI") ? "Segoe UI" : "MS Shell Dlg";
    }
    return face;
}

void FillVerticalGradient(CDC* dc, COLORREF top, COLORREF bottom, const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (!dc || width <= 0 || height <= 0) return;
    CBitmapDC memory(dc, width, height);
    if (!memory.GetSafeHdc()) return;
    // Each line in its colour: top + y * (bottom - top) / height per channel, truncated; the
    // last line exactly the bottom colour. Written as pixels, which is what a one-pixel pen
    // drawing each line from x = 0 to x = width gives.
    auto channel = [height](int from, int to, int y) {
        return static_cast<uint32_t>(from + static_cast<int>(y * static_cast<double>(to - from) / height));
    };
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        uint32_t pixel;
        // The formula stops one step short of the bottom colour, because y never reaches height.
        if (y == height - 1) {
            // COLORREF holds red in the low byte, while these 32-bit pixels hold blue there, so
            // the channels are repacked.
            pixel = (GetRValue(bottom) << 16) | (GetGValue(bottom) << 8) | GetBValue(bottom);
        } else {
            pixel = (channel(GetRValue(top), GetRValue(bottom), y) << 16) |
                    (channel(GetGValue(top), GetGValue(bottom), y) << 8) | channel(GetBValue(top), GetBValue(bottom), y);
        }
        std::fill_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width, width, pixel | 0xFF000000u);
    }
    memory.GetBitmap().SetBitmapBits(static_cast<DWORD>(pixels.size() * 4), pixels.data());
    dc->BitBlt(rect.left, rect.top, width, height, &memory, 0, 0, SRCCOPY);
}

void FillRectAlpha(CDC* dc, COLORREF color, BYTE alpha, const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (!dc || width <= 0 || height <= 0) return;
    const int saved = dc->SaveDC();
    CBitmapDC fill(dc, width, height);
    fill.FillSolidRect(0, 0, width, height, color);
    BLENDFUNCTION blend;
    blend.BlendOp = AC_SRC_OVER;
    blend.BlendFlags = 0;
    // One opacity applies to the whole rectangle; AlphaFormat 0 means the source's own alpha bytes
    // are not used.
    blend.SourceConstantAlpha = alpha;
    blend.AlphaFormat = 0;
    dc->AlphaBlend(rect.left, rect.top, width, height, &fill, 0, 0, width, height, blend);
    dc->RestoreDC(saved);
}

int ColorLuminance(COLORREF color)
{
    const double luminance = GetRValue(color) / 255.0 * 0.2126 + GetGValue(color) / 255.0 * 0.7152 +
                             GetBValue(color) / 255.0 * 0.0722;
    // Pure green gives 0.7152 * 255 = 182.4, so 182; pure red gives 54.
    return static_cast<int>(luminance * 255);
}

COLORREF AdjustBrightness(COLORREF color, int delta)
{
    auto shift = [delta](int channel) { return static_cast<BYTE>(std::clamp(channel + delta, 0, 255)); };
    return RGB(shift(GetRValue(color)), shift(GetGValue(color)), shift(GetBValue(color)));
}

COLORREF ContrastShift(COLORREF color, int delta)
{
    // With delta 40, pure red (54) becomes (255, 40, 40) and pure green (182) becomes (0, 215, 0).
    return AdjustBrightness(color, ColorLuminance(color) <= 160 ? delta : -delta);
}
