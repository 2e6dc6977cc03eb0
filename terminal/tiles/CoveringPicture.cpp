#include "terminal/tiles/CoveringPicture.h"

#include <algorithm>
#include <cmath>

#include "foundation/gui/CBitmapDC.h"

void DrawCoveringPicture(CNewImage& picture, CDC& dc, int width, int height, COLORREF background)
{
    dc.FillSolidRect(0, 0, width, height, background);
    const int pictureWidth = std::max(1, picture.GetWidth()), pictureHeight = std::max(1, picture.GetHeight());
    const double scale =
        std::max(static_cast<double>(width) / pictureWidth, static_cast<double>(height) / pictureHeight);
    // Rounded up: a size truncated a pixel short leaves a line of background at an edge.
    const int drawnWidth = std::max(width, static_cast<int>(std::ceil(pictureWidth * scale)));
    const int drawnHeight = std::max(height, static_cast<int>(std::ceil(pictureHeight * scale)));
    const int left = (width - drawnWidth) / 2, top = (height - drawnHeight) / 2;
    picture.DrawFitBottom(&dc, background, RECT{left, top, left + drawnWidth, top + drawnHeight});
}

HBITMAP CoverWithPicture(HBITMAP picture, int width, int height, COLORREF background)
{
    CNewImage image;
    image.Attach(picture);
    CBitmapDC covered(nullptr, width, height);
    if (!covered.GetBitmap().GetSafeHandle()) return nullptr;
    DrawCoveringPicture(image, covered, width, height, background);
    // Detached while still selected; Free then restores the memory DC's own bitmap.
    HBITMAP result = static_cast<HBITMAP>(covered.GetBitmap().Detach());
    covered.Free();
    return result;
}
