/*
 * Draws anti-aliased shapes on a DC and turns picture files into bitmaps. A GdipCanvas holds one
 * Graphics for lines and rounded rectangles and reads its public fields at each call.
 * LoadImageFile decodes a file and passes it to OnBackground, which either gives away the decoded
 * bitmap or composes a new one in a memory DC. FillCircle needs no canvas and makes its own
 * Graphics.
 */
#include "ui/theme/GdipCanvas.h"

#include <algorithm>

#include "foundation/gui/CBitmapDC.h"
#include "platform/files/NativePath.h"
#include "platform/gui/gdi/DecodedImage.h"
#include "ui/theme/ParentBackground.h"

using platform::gui::DecodedImage;
using platform::gui::Graphics;
using platform::gui::GraphicsPath;
using platform::gui::GraphicsStatus;
using platform::gui::LoadUprightPictureFile;
using platform::gui::PictureFileLoad;

GdipCanvas::GdipCanvas(CDC* dc) : m_pDC(dc)
{
    m_graphics = std::make_unique<Graphics>(dc ? dc->m_hDC : nullptr);
    m_graphics->SetAntiAlias(true);
    Record(m_graphics->GetLastStatus());
}

GdipCanvas::~GdipCanvas() = default;

void GdipCanvas::Record(GraphicsStatus status)
{
    // Ok is not stored, so a failure stays visible after later successes until a newer failure
    // replaces it.
    if (status != GraphicsStatus::Ok) m_lastStatus = status;
}

void GdipCanvas::LineTo(int x, int y)
{
    Record(m_graphics->DrawLine(m_lineColor, static_cast<float>(m_penWidth), static_cast<float>(m_x),
                                static_cast<float>(m_y), static_cast<float>(x), static_cast<float>(y)));
    // The point moves even when the line failed, so the next line of a chain still starts where it
    // should.
    m_x = x;
    m_y = y;
}

void GdipCanvas::RoundRect(int left, int top, int right, int bottom)
{
    const float l = static_cast<float>(left), t = static_cast<float>(top);
    const float r = static_cast<float>(right), b = static_cast<float>(bottom);
    GraphicsPath path;
    // The outline runs clockwise from the top edge, each arc a quarter turn in an 8-pixel box.
    // With right at 100 the top line ends at x 92 and the arc starts at 96; both lie on the same
    // edge, so the path joins them by a straight piece.
    path.AddLine(l + 4, t, r - 8, t);
    path.AddArc(r - 8, t, 8, 8, 270, 90);
    path.AddLine(r, t + 4, r, b - 8);
    path.AddArc(r - 8, b - 8, 8, 8, 0, 90);
    path.AddLine(r - 8, b, l + 4, b);
    path.AddArc(l, b - 8, 8, 8, 90, 90);
    path.AddLine(l, b - 8, l, t + 4);
    path.AddArc(l, t, 8, 8, 180, 90);
    path.CloseFigure();
    if (m_fillColor != 0) Record(m_graphics->FillPath(m_fillColor, path));
    // Outlined after the fill, which would otherwise cover the inner half of the line.
    Record(m_graphics->DrawPath(m_lineColor, static_cast<float>(m_penWidth), path));
}

HBITMAP GdipCanvas::LoadImageFile(LPCSTR path, COLORREF background)
{
    DecodedImage picture;
    // A null path counts as a missing file and is never converted to a native path.
    const PictureFileLoad load =
        path ? LoadUprightPictureFile(platform::ToNativePath(path), picture) : PictureFileLoad::Missing;
    switch (load) {
    case PictureFileLoad::Ok: return OnBackground(picture, background);
    case PictureFileLoad::Missing: Record(GraphicsStatus::FileNotFound); break;
    case PictureFileLoad::Unreadable: Record(GraphicsStatus::Win32Error); break;
    case PictureFileLoad::Undecodable: Record(GraphicsStatus::UnknownImageFormat); break;
    }
    return nullptr;
}

HBITMAP GdipCanvas::OnBackground(DecodedImage& picture, COLORREF background)
{
    // An opaque picture covers its whole bitmap: drawn on any ground it gives its own pixels.
    if (!picture.HasAlpha()) {
        // Detaching passes the bitmap to the caller, so it outlives the decoded picture; the
        // background is not used here.
        HBITMAP bitmap = picture.DetachBitmap();
        if (!bitmap) Record(GraphicsStatus::OutOfMemory);
        return bitmap;
    }
    const int width = picture.Width(), height = picture.Height();
    CBitmapDC memory(m_pDC, width, height);
    if (!memory.GetBitmap().GetSafeHandle()) {
        Record(GraphicsStatus::OutOfMemory);
        return nullptr;
    }
    if (background != NO_COLOR) memory.FillSolidRect(0, 0, width, height, background);
    {
        // The inner scope ends this Graphics before the bitmap is detached and the memory DC freed
        // under it.
        Graphics graphics(memory.m_hDC);
        Record(graphics.DrawImage(picture, 0, 0, static_cast<float>(width), static_cast<float>(height)));
    }
    // Detached while still selected; Free then restores the memory DC's own bitmap.
    HBITMAP result = static_cast<HBITMAP>(memory.GetBitmap().Detach());
    memory.Free();
    return result;
}

void FillCircle(CDC* dc, COLORREF color, int left, int top, int right, int bottom)
{
    if (!dc || color == 0) return;
    // A rectangle 30 wide and 20 high gives a diameter of 20 and moves x 5 pixels in from the
    // left.
    const int diameter = std::min(right - left, bottom - top);
    const int x = left + (right - left - diameter) / 2;
    const int saved = dc->SaveDC();
    {
        // Scoped so that the Graphics is gone before the DC's state is restored.
        Graphics graphics(dc->m_hDC);
        graphics.SetAntiAlias(true);
        graphics.FillEllipse(color, static_cast<float>(x), static_cast<float>(top), static_cast<float>(diameter),
                             static_cast<float>(diameter));
    }
    dc->RestoreDC(saved);
}
