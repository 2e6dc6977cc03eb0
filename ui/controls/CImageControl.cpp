/*
 * Shows a picture fitted into the control, with an optional border and corner marker. LoadImage
 * replaces the picture and repaints; DrawItem paints through a buffer by way of Paint, which
 * computes the fitted rectangle, has DrawPicture fill it, and lays border and marker on top.
 * m_background serves both loading and painting, so it should be set before LoadImage.
 */
#include "ui/controls/CImageControl.h"

#include <algorithm>

#include "ui/controls/BufferedPaint.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kEdgeMargin = 3;  // of right and bottom alignment
constexpr int kBorderWidth = 3;
constexpr int kMinMarker = 16;
constexpr int kMaxMarker = 32;

// Where a side of the given length goes in a client side by the alignment flags of its axis.
int AlignedStart(UINT align, UINT centre, UINT end, int client, int length)
{
    // The centre flag wins over the end flag. For a client side of 100 and a length of 40,
    // centring gives 30 and end alignment 57; a length larger than the client starts at 0.
    const int start = (align & centre) ? (client - length) / 2 : (align & end) ? client - length - kEdgeMargin : 0;
    return std::max(0, start);
}

// A rectangle's outline only; an inside-frame pen keeps within the rectangle.
void Outline(CDC& dc, const CRect& rect, int style, int width, COLORREF color)
{
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    CPen pen(style, width, color);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.Rectangle(&rect);
    // The local pen must leave the DC before it is destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

} // namespace

CImageControl::CImageControl() : m_frameColor(GetUniColor(2)) {}

BOOL CImageControl::LoadImage(LPCSTR path)
{
    m_image.Destroy();
    const bool loaded = m_image.LoadPicture(path, m_background);
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
    return loaded ? TRUE : FALSE;
}

void CImageControl::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawItemBuffered(item, [this](CDC& dc, const CRect& client) { Paint(dc, client); });
}

void CImageControl::Paint(CDC& dc, const CRect& client)
{
    dc.FillSolidRect(&client, m_background);
    // Cleared before the early return, so m_drawn holds no stale rectangle when there is no
    // picture. The size check also keeps the divisions below from dividing by zero.
    m_drawn.SetRectEmpty();
    const int width = m_image.IsNull() ? 0 : m_image.GetWidth();
    const int height = m_image.IsNull() ? 0 : m_image.GetHeight();
    if (width <= 0 || height <= 0) return;

    // The axis with the smaller scale (client side / picture side) decides; a scale above the
    // maximum zoom keeps the natural size.
    const long long clientWidth = client.Width(), clientHeight = client.Height();
    int w = width, h = height;
    // Compares the two scales by cross-multiplying, in 64 bits so that large sides do not
    // overflow. For a 400 x 100 picture in a 200 x 100 client, 100 * 400 >= 200 * 100, so the
    // width decides: the zoom is 50 percent and the result 200 x 50. A 100 x 100 picture in a 200
    // x 200 client would need 200 percent and stays 100 x 100 at the default maximum.
    if (clientHeight * width >= clientWidth * height) {
        if (m_maxZoom >= clientWidth * 100 / width) {
            w = static_cast<int>(clientWidth);
            h = static_cast<int>(height * clientWidth / width);
        }
    } else if (m_maxZoom >= clientHeight * 100 / height) {
        w = static_cast<int>(width * clientHeight / height);
        h = static_cast<int>(clientHeight);
    }
    const int x = AlignedStart(m_align, IMAGE_ALIGN_HCENTER, IMAGE_ALIGN_RIGHT, client.Width(), w);
    const int y = AlignedStart(m_align, IMAGE_ALIGN_VCENTER, IMAGE_ALIGN_BOTTOM, client.Height(), h);
    const CRect at(x, y, x + w, y + h);

    dc.SetStretchBltMode(m_stretchMode);
    DrawPicture(dc, at);

    // Border and marker are painted over the picture's edge, so they do not enlarge the rectangle
    // kept in m_drawn.
    CRect inside = at;
    if (m_framed) {
        // On a white ground a thin line in the frame colour shows where the white border ends.
        if (m_background == kWhite) {
            Outline(dc, inside, PS_SOLID, 1, m_frameColor);
            inside.DeflateRect(1, 1);
        }
        Outline(dc, inside, PS_INSIDEFRAME, kBorderWidth, kWhite);
    }
    if (m_markerColor != kWhite) DrawMarker(dc, inside, w, h);
    m_drawn = at;
}

void CImageControl::DrawPicture(CDC& dc, const CRect& at)
{
    // The first matching rule wins: natural size, then a transparent colour, then pictures of more
    // than 24 bits per pixel, then plain drawing.
    if (m_naturalSize) m_image.DrawAt(&dc, m_background, at);
    else if (m_transparent != IMAGE_DRAW_OWN_RULE)
        m_image.DrawTransparent(&dc, at.left, at.top, at.Width(), at.Height(), m_transparent);
    else if (m_image.GetBPP() > 24) m_image.DrawStretched(&dc, m_background, at);
    else m_image.Draw(dc.m_hDC, at);
}

void CImageControl::DrawMarker(CDC& dc, const CRect& picture, int width, int height)
{
    // A quarter of the height or a third of the width, whichever is smaller, kept within 16 to 32:
    // a 150 x 100 picture gets 25, a 300 x 200 one 32 and a 40 x 40 one 16.
    const int side = std::clamp(std::min(height / 4, width / 3), kMinMarker, kMaxMarker);
    const CRect square(picture.left, picture.bottom - side, picture.left + side, picture.bottom);
    dc.FillSolidRect(&square, m_markerColor);
    if (m_framed) {
        Outline(dc, square, PS_INSIDEFRAME, kBorderWidth, kWhite);
        return;
    }
    // Without a border, white lines are drawn along the top and right of the square, the two sides
    // that face the picture.
    CPen line(PS_SOLID, kBorderWidth, kWhite);
    CPen* oldPen = dc.SelectObject(&line);
    dc.MoveTo(square.left - 1, square.top);
    dc.LineTo(square.right, square.top);
    dc.LineTo(square.right, square.bottom);
    dc.SelectObject(oldPen);
}
