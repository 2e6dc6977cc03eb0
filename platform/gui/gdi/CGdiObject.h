/*
 * Declares a base class that holds one handle and typed classes that add creation, queries and
 * conversion to their own handle type. The base does the lifetime work, and the derived classes
 * add no data members, so they need no destructors of their own. A typical object is
 * default-constructed, filled by a Create method and passed to native calls through its conversion
 * operator; a further successful Create replaces the held handle. Failure is reported through
 * return values.
 */
#pragma once
// MFC's GDI object classes over the handles of WinGdi.h. An object owns the handle it created
// or attached and deletes it with itself. FromHandle gives the object that owns a handle, or a
// temporary one (not owning) that lives until the thread is next idle.
#include "platform/CString.h"
#include "platform/gui/WinGdi.h"

class CDC;
class CBitmap;

class CGdiObject {
public:
    CGdiObject() = default;
    // Virtual because temporaries are stored and destroyed through CGdiObject pointers while
    // really being CPen, CBrush and so on.
    virtual ~CGdiObject();
    // A copy would hold the same handle and delete it a second time. To move a handle between
    // objects, use Attach(other.Detach()).
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Null when nothing is held. Writing here directly bypasses the handle map, so FromHandle
    // would not find this object; go through Attach and Detach.
    HGDIOBJ m_hObject = nullptr;
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    BOOL Attach(HGDIOBJ object);
    // The caller must delete the returned handle; the destructor then has nothing left to release.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int index);

    static CGdiObject* FromHandle(HGDIOBJ object);
    static void DeleteTempMap();

protected:
    // Read by the destructor alone: an explicit DeleteObject call on a temporary still deletes the
    // native object.
    bool m_temporary = false;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A constructor has no return value, so a failed creation shows only as a null m_hObject.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* pen);
    int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    // The cast is unchecked. It relies on the object registered for this handle being a CPen, so
    // don't attach a pen to a plain CGdiObject and look it up here. Null stays null. The other
    // typed FromHandle methods work the same way.
    static CPen* FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(pen)); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Explicit, because COLORREF is a plain integer type and would otherwise turn into a brush
    // wherever a CBrush is expected.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    explicit CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    // The shared brush of a system colour (not deleted with this object).
    BOOL CreateSysColorBrush(int index);
    int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush) { return static_cast<CBrush*>(CGdiObject::FromHandle(brush)); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR face);
    // Passes lfHeight on unchanged, unlike CreatePointFontIndirect, which converts it first.
    BOOL CreateFontIndirect(const LOGFONT* font);
    // pointSize in tenths of a point, for the DC's LOGPIXELSY (the screen's when dc is null).
    BOOL CreatePointFont(int pointSize, LPCSTR face, CDC* dc = nullptr);
    // lfHeight in tenths of a point.
    BOOL CreatePointFontIndirect(const LOGFONT* font, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* font) const { return GetObject(sizeof(LOGFONT), font); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }
};

class CBitmap : public CGdiObject {
public:
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Bitmap resources come from the loader the resource code installs.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
    DWORD GetBitmapBits(DWORD count, LPVOID bits) const;
    DWORD SetBitmapBits(DWORD count, const void* bits);
    CSize GetBitmapDimension() const;
    CSize SetBitmapDimension(int width, int height);
    // Lets native bitmap calls take a CBitmap without a cast. Ownership stays here, so the handle
    // must not outlive this object.
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }

    using ResourceLoader = HBITMAP (*)(UINT id);
    // One loader serves the whole program. LoadBitmap returns FALSE while none is set, so install
    // it before the first load.
    static void SetResourceLoader(ResourceLoader loader);
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(LPCRECT rect);
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* source);
    void SetRectRgn(int left, int top, int right, int bottom);
    // Reads rect without a test, so it must not be null.
    void SetRectRgn(LPCRECT rect) { SetRectRgn(rect->left, rect->top, rect->right, rect->bottom); }
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(LPCRECT rect) const;
    int GetRgnBox(LPRECT rect) const;
    BOOL EqualRgn(const CRgn* other) const;
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN region) { return static_cast<CRgn*>(CGdiObject::FromHandle(region)); }
};
