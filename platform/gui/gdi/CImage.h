#pragma once
// ATL's CImage as the framework uses it: a 32-bit picture that owns its bitmap, loads picture
// files (DecodedImage.h; without turning them upright), gives a DC on itself and draws itself.
// Draw follows CImage's rule: with a transparent colour TransparentBlt, else with an alpha
// channel AlphaBlend (per-pixel alpha, constant alpha 255), else StretchBlt SRCCOPY.
// One thread at a time.
#include <string>

#include "platform/CString.h"
#include "platform/ComTypes.h"
#include "platform/gui/WinGdi.h"

class CImage {
public:
    static constexpr DWORD createAlphaChannel = 0x01;

    CImage() = default;
    virtual ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Only 32 bits per pixel; rows run top-down (GetPitch is positive).
    BOOL Create(int width, int height, int bitsPerPixel, DWORD flags = 0);
    void Destroy();
    void Attach(HBITMAP bitmap);
    HBITMAP Detach();
    bool IsNull() const { return m_hBitmap == nullptr; }
    operator HBITMAP() const { return m_hBitmap; }

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBPP() const { return m_hBitmap ? 32 : 0; }
    int GetPitch() const;
    void* GetBits();
    const void* GetBits() const;
    void* GetPixelAddress(int x, int y);
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    bool IsDIBSection() const { return true; }
    bool IsTransparencySupported() const { return true; }

    // A memory DC with the picture selected; nested calls share it, each needs its ReleaseDC.
    HDC GetDC() const;
    void ReleaseDC() const;

    HRESULT Load(LPCSTR path);  // path in the ANSI code page
    HRESULT LoadFromMemory(const void* data, size_t size);
    HRESULT Save(LPCSTR path) const;  // PNG

    // The colour-table entry drawn transparently (-1: none); 32-bit pictures have no colour
    // table, so the entry is kept but only the transparent colour value below is drawn.
    LONG SetTransparentColor(LONG index);
    LONG GetTransparentColor() const { return m_iTransparentColor; }
    COLORREF SetTransparentColorValue(COLORREF color);
    COLORREF GetTransparentColorValue() const { return m_clrTransparentColor; }
    bool HasAlphaChannel() const { return m_bHasAlphaChannel; }

    BOOL Draw(HDC dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc) const;
    BOOL Draw(HDC dc, const RECT& dest) const;
    BOOL Draw(HDC dc, const RECT& dest, const RECT& src) const;
    BOOL Draw(HDC dc, int x, int y) const;
    BOOL Draw(HDC dc, POINT p) const { return Draw(dc, p.x, p.y); }
    BOOL BitBlt(HDC dc, int x, int y, DWORD rop = SRCCOPY) const;
    BOOL BitBlt(HDC dc, int x, int y, int w, int h, int xSrc, int ySrc, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC dc, int x, int y, int w, int h, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC dc, int x, int y, int w, int h, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop = SRCCOPY) const;
    // key CLR_INVALID: the picture's own transparent colour.
    BOOL TransparentBlt(HDC dc, int x, int y, int w, int h, UINT key = CLR_INVALID) const;
    BOOL TransparentBlt(HDC dc, int x, int y, int w, int h, int xSrc, int ySrc, int wSrc, int hSrc, UINT key = CLR_INVALID) const;
    BOOL AlphaBlend(HDC dc, int x, int y, BYTE constantAlpha = 0xFF, BYTE op = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC dc, int x, int y, int w, int h, int xSrc, int ySrc, int wSrc, int hSrc, BYTE constantAlpha = 0xFF,
                    BYTE op = AC_SRC_OVER) const;

protected:
    void UpdateBitmapInfo();

    HBITMAP m_hBitmap = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bHasAlphaChannel = false;
    LONG m_iTransparentColor = -1;
    COLORREF m_clrTransparentColor = CLR_INVALID;

private:
    mutable HDC m_hDC = nullptr;
    mutable int m_nDCRefCount = 0;
    mutable HGDIOBJ m_hOldBitmap = nullptr;
};
