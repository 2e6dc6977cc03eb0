/*
 * Wraps a bitmap handle as a picture that can be created, decoded, edited by pixel, saved and
 * drawn. Create and the loading methods end in Attach, which frees the old bitmap and reads size
 * and alpha from the new one's pixel surface; Detach clears that state and gives the handle up.
 * Pixel access goes straight to the surface, while blits select the bitmap into a
 * reference-counted memory DC. Draw chooses the blit from the transparent colour and the alpha
 * flag, so a transparent colour has to be set after the bitmap is in place.
 */
#include "platform/gui/gdi/CImage.h"

#include <cairo.h>

#include "platform/CodePage.h"
#include "platform/gui/gdi/DecodedImage.h"
#include "platform/gui/gdi/GdiObjects.h"

using platform::gui::BitmapObject;
using platform::gui::FindGdi;
using platform::gui::PixelSurface;

namespace {

// Null when no bitmap object is found, which callers must test. The shared_ptr keeps the surface
// alive while a caller works on it.
std::shared_ptr<PixelSurface> PixelsOf(HBITMAP bitmap)
{
    auto b = FindGdi<BitmapObject>(bitmap);
    return b ? b->pixels : nullptr;
}

// The picture's own DC for one blit (a bitmap is selected into one DC at a time).
class SourceDC {
public:
    // Pairs GetDC with the destructor's ReleaseDC, so the count drops again on every way out of a
    // blit.
    explicit SourceDC(const CImage& image) : m_image(image), m_dc(image.GetDC()) {}
    ~SourceDC() { m_image.ReleaseDC(); }
    SourceDC(const SourceDC&) = delete;
    SourceDC& operator=(const SourceDC&) = delete;
    operator HDC() const { return m_dc; }

private:
    const CImage& m_image;
    HDC m_dc;
};

// The decoded picture as the image's bitmap; fails when no bitmap can hold it.
HRESULT AttachDecoded(CImage& target, const platform::gui::DecodedImage& image)
{
    // Made before target is touched, so a failure leaves target's present picture in place. On
    // success Attach takes ownership.
    HBITMAP bitmap = image.CreateBitmap();
    if (!bitmap) return E_FAIL;
    target.Attach(bitmap);
    return S_OK;
}

} // namespace

CImage::~CImage()
{
    Destroy();
}

BOOL CImage::Create(int width, int height, int bitsPerPixel, DWORD flags)
{
    // A negative height passes, since in a DIB header it means rows stored from the top down. The
    // depth must be 32 because the pixel methods step 4 bytes per pixel.
    if (width <= 0 || height == 0 || bitsPerPixel != 32) return FALSE;
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return FALSE;
    Attach(bitmap);
    // Must follow Attach, which sets this flag from the pixels and would overwrite it.
    m_bHasAlphaChannel = (flags & createAlphaChannel) != 0;
    return TRUE;
}

void CImage::Destroy()
{
    // Detach takes the bitmap out of the image's DC, which has to happen before it is deleted.
    HBITMAP bitmap = Detach();
    if (bitmap) ::DeleteObject(bitmap);
}

// Takes ownership of the handle. Null simply leaves the image empty.
void CImage::Attach(HBITMAP bitmap)
{
    Destroy();
    m_hBitmap = bitmap;
    UpdateBitmapInfo();
}

// Undoes outstanding GetDC calls first, because the bitmap must not reach its new owner while
// still selected here. An HDC obtained earlier is dead afterwards, and the caller must delete the
// returned bitmap.
HBITMAP CImage::Detach()
{
    while (m_nDCRefCount > 0) ReleaseDC();
    HBITMAP bitmap = m_hBitmap;
    m_hBitmap = nullptr;
    m_nWidth = m_nHeight = 0;
    m_bHasAlphaChannel = false;
    m_iTransparentColor = -1;
    m_clrTransparentColor = CLR_INVALID;
    return bitmap;
}

void CImage::UpdateBitmapInfo()
{
    // Without pixels the size becomes 0 x 0, and the range checks in the pixel methods then refuse
    // every coordinate.
    auto pixels = PixelsOf(m_hBitmap);
    m_nWidth = pixels ? pixels->Width() : 0;
    m_nHeight = pixels ? pixels->Height() : 0;
    m_bHasAlphaChannel = pixels && pixels->HasAlpha();
}

int CImage::GetPitch() const
{
    auto pixels = PixelsOf(m_hBitmap);
    return pixels ? pixels->Stride() : 0;
}

void* CImage::GetBits()
{
    auto pixels = PixelsOf(m_hBitmap);
    if (!pixels) return nullptr;
    // The caller may write through the pointer: the pixels count as changed.
    pixels->Changed();
    return pixels->Data();
}

// Doesn't mark the pixels as changed, so GetPixel can read without that side effect.
const void* CImage::GetBits() const
{
    auto pixels = PixelsOf(m_hBitmap);
    return pixels ? pixels->Data() : nullptr;
}

void* CImage::GetPixelAddress(int x, int y)
{
    auto* bits = static_cast<uint8_t*>(GetBits());
    if (!bits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return nullptr;
    // With a pitch of 40, pixel (3, 2) lies at byte 2 * 40 + 3 * 4 = 92. The pitch is used because
    // a row may be longer than width * 4.
    return bits + static_cast<ptrdiff_t>(y) * GetPitch() + x * 4;
}

COLORREF CImage::GetPixel(int x, int y) const
{
    const auto* bits = static_cast<const uint8_t*>(GetBits());
    if (!bits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return CLR_INVALID;
    const uint8_t* p = bits + static_cast<ptrdiff_t>(y) * GetPitch() + x * 4;
    // The bytes lie as blue, green, red, alpha: 10 20 30 FF in hex gives RGB(0x30, 0x20, 0x10).
    return RGB(p[2], p[1], p[0]);
}

void CImage::SetPixel(int x, int y, COLORREF color)
{
    auto* p = static_cast<uint8_t*>(GetPixelAddress(x, y));
    if (!p) return;
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
    // COLORREF carries no alpha, so a written pixel becomes opaque.
    p[3] = 0xFF;
    // GetPixelAddress marked the surface before these bytes were written; this marks it again
    // after the write.
    if (auto pixels = PixelsOf(m_hBitmap)) pixels->Changed();
}

HDC CImage::GetDC() const
{
    if (!m_hBitmap) return nullptr;
    // Only the first call makes the DC; nested calls share it and raise the count, so a blit still
    // works while a caller holds the DC. Each call needs its own ReleaseDC.
    if (m_nDCRefCount++ == 0) {
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    }
    return m_hDC;
}

void CImage::ReleaseDC() const
{
    if (m_nDCRefCount <= 0) return;
    // The old bitmap goes back in before the DC is deleted, which frees m_hBitmap for selection
    // elsewhere.
    if (--m_nDCRefCount == 0) {
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(m_hDC);
        m_hDC = nullptr;
    }
}

HRESULT CImage::Load(LPCSTR path)
{
    if (!path) return E_FAIL;
    platform::gui::DecodedImage image;
    // Decoding into a local keeps the current picture if the file can't be read.
    if (!image.LoadFile(platform::AnsiToUtf8(path))) return E_FAIL;
    return AttachDecoded(*this, image);
}

HRESULT CImage::LoadFromMemory(const void* data, size_t size)
{
    platform::gui::DecodedImage image;
    if (!image.Load(data, size)) return E_FAIL;
    return AttachDecoded(*this, image);
}

HRESULT CImage::Save(LPCSTR path) const
{
    auto pixels = PixelsOf(m_hBitmap);
    if (!pixels || !path) return E_FAIL;
    const std::string utf8 = platform::AnsiToUtf8(path);
    // Writes PNG whatever extension the path has.
    return cairo_surface_write_to_png(pixels->Get(), utf8.c_str()) == CAIRO_STATUS_SUCCESS ? S_OK : E_FAIL;
}

LONG CImage::SetTransparentColor(LONG index)
{
    const LONG old = m_iTransparentColor;
    m_iTransparentColor = index;
    return old;
}

// CLR_INVALID switches colour keying off in Draw. The old value is returned so that a caller can
// restore it.
COLORREF CImage::SetTransparentColorValue(COLORREF color)
{
    const COLORREF old = m_clrTransparentColor;
    m_clrTransparentColor = color;
    return old;
}

BOOL CImage::Draw(HDC dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc) const
{
    if (!m_hBitmap || !dc) return FALSE;
    // The transparent colour takes precedence over alpha: an image with both is drawn by key, and
    // its alpha isn't blended. With neither, the pixels are copied.
    if (m_clrTransparentColor != CLR_INVALID)
        return TransparentBlt(dc, xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, m_clrTransparentColor);
    if (m_bHasAlphaChannel) return AlphaBlend(dc, xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, 0xFF, AC_SRC_OVER);
    return StretchBlt(dc, xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, SRCCOPY);
}

BOOL CImage::Draw(HDC dc, const RECT& dest) const
{
    // Stretches the whole picture: a dest of (10, 20, 110, 70) gives a 100 x 50 target.
    return Draw(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0, m_nWidth, m_nHeight);
}

BOOL CImage::Draw(HDC dc, const RECT& dest, const RECT& src) const
{
    return Draw(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, src.left, src.top,
                src.right - src.left, src.bottom - src.top);
}

BOOL CImage::Draw(HDC dc, int x, int y) const
{
    return Draw(dc, x, y, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight);
}

BOOL CImage::BitBlt(HDC dc, int x, int y, DWORD rop) const
{
    return BitBlt(dc, x, y, m_nWidth, m_nHeight, 0, 0, rop);
}

BOOL CImage::BitBlt(HDC dc, int x, int y, int w, int h, int xSrc, int ySrc, DWORD rop) const
{
    if (!m_hBitmap) return FALSE;
    SourceDC src(*this);
    return ::BitBlt(dc, x, y, w, h, src, xSrc, ySrc, rop);
}

BOOL CImage::StretchBlt(HDC dc, int x, int y, int w, int h, DWORD rop) const
{
    return StretchBlt(dc, x, y, w, h, 0, 0, m_nWidth, m_nHeight, rop);
}

BOOL CImage::StretchBlt(HDC dc, int x, int y, int w, int h, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) const
{
    if (!m_hBitmap) return FALSE;
    SourceDC src(*this);
    return ::StretchBlt(dc, x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL CImage::TransparentBlt(HDC dc, int x, int y, int w, int h, UINT key) const
{
    return TransparentBlt(dc, x, y, w, h, 0, 0, m_nWidth, m_nHeight, key);
}

BOOL CImage::TransparentBlt(HDC dc, int x, int y, int w, int h, int xSrc, int ySrc, int wSrc, int hSrc, UINT key) const
{
    if (!m_hBitmap) return FALSE;
    // CLR_INVALID as key means the image's own transparent colour; if that is unset too, nothing
    // is drawn.
    if (key == CLR_INVALID) key = m_clrTransparentColor;
    if (key == CLR_INVALID) return FALSE;
    SourceDC src(*this);
    return ::TransparentBlt(dc, x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, key);
}

BOOL CImage::AlphaBlend(HDC dc, int x, int y, BYTE constantAlpha, BYTE op) const
{
    return AlphaBlend(dc, x, y, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight, constantAlpha, op);
}

BOOL CImage::AlphaBlend(HDC dc, int x, int y, int w, int h, int xSrc, int ySrc, int wSrc, int hSrc, BYTE constantAlpha,
                        BYTE op) const
{
    if (!m_hBitmap) return FALSE;
    SourceDC src(*this);
    // AC_SRC_ALPHA is set only when the image has alpha; otherwise constantAlpha alone decides,
    // with 0xFF being fully opaque.
    BLENDFUNCTION blend{op, 0, constantAlpha, static_cast<BYTE>(m_bHasAlphaChannel ? AC_SRC_ALPHA : 0)};
    return ::AlphaBlend(dc, x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, blend);
}
