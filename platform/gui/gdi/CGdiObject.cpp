/*
 * Backs pen, brush, font, bitmap and region objects with native handles and keeps the maps that
 * lead from a handle back to its object. The creating methods pass a fresh handle to Attach, which
 * releases the previous one and records the object in a process-wide map; Detach takes it out
 * again, and DeleteObject is Detach followed by the native delete. FromHandle searches that map
 * first, then a per-thread map of non-owning wrappers, adding one when neither has the handle. The
 * first map is shared between threads under a mutex; the second needs none.
 */
#include "platform/gui/gdi/CGdiObject.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gui/gdi/CDC.h"
#include "platform/gui/WindowSystem.h"

namespace {

// Not recursive, so no code may call Attach, Detach or DeleteObject while holding it.
std::mutex g_permanentMutex;
// Built on first use, so an object with static storage in another source file can attach a handle
// during start-up. Callers hold g_permanentMutex around each access.
std::unordered_map<HGDIOBJ, CGdiObject*>& Permanent()
{
    static std::unordered_map<HGDIOBJ, CGdiObject*> map;
    return map;
}

// DeleteTempMap on one thread leaves the wrappers of other threads alone. The unique_ptr frees the
// wrapper, not the handle in it.
std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>& Temporary()
{
    thread_local std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> map;
    return map;
}

std::atomic<CBitmap::ResourceLoader> g_bitmapLoader{nullptr};

class TemporaryObject {
public:
    // Sets m_hObject directly, because Attach would enter the wrapper in Permanent() as if it
    // owned the handle.
    template <class T>
    static std::unique_ptr<CGdiObject> Make(HGDIOBJ handle)
    {
        auto object = std::make_unique<T>();
        object->m_hObject = handle;
        return object;
    }
};

} // namespace

CGdiObject::~CGdiObject()
{
    // A temporary wrapper only borrows its handle, so its end must leave the native object alive.
    if (!m_temporary) DeleteObject();
}

// Takes ownership. Null is refused before anything is touched, so the result of a failed native
// create can be passed straight in: the caller gets FALSE and the object keeps what it held.
BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object) return FALSE;
    // Must run before the lock is taken: DeleteObject goes through Detach, which locks the same
    // mutex and would deadlock.
    if (m_hObject) DeleteObject();
    m_hObject = object;
    std::lock_guard<std::mutex> lock(g_permanentMutex);
    Permanent()[object] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    if (object) {
        std::lock_guard<std::mutex> lock(g_permanentMutex);
        auto it = Permanent().find(object);
        // Erase only this object's own entry. If A and then B attach the same handle, the map
        // points to B, and A.Detach() must leave that entry in place.
        if (it != Permanent().end() && it->second == this) Permanent().erase(it);
    }
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    // The map entry goes first, because a deleted handle's value can be reused, and FromHandle on
    // another thread could then return this object for it.
    HGDIOBJ object = Detach();
    return ::DeleteObject(object);
}

int CGdiObject::GetObject(int size, LPVOID buffer) const
{
    return ::GetObject(m_hObject, size, buffer);
}

UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}

BOOL CGdiObject::CreateStockObject(int index)
{
    return Attach(::GetStockObject(index));
}

// Gives null for a null handle and for kinds outside the switch. The result is borrowed, so don't
// keep it beyond the owner's life or the next DeleteTempMap.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    if (!object) return nullptr;
    {
        std::lock_guard<std::mutex> lock(g_permanentMutex);
        auto it = Permanent().find(object);
        // An owner wins over a wrapper, even if this thread made the wrapper before the handle was
        // attached.
        if (it != Permanent().end()) return it->second;
    }
    auto& temps = Temporary();
    auto it = temps.find(object);
    if (it != temps.end()) return it->second.get();
    std::unique_ptr<CGdiObject> temp;
    switch (::GetObjectType(object)) {
    case OBJ_PEN: temp = TemporaryObject::Make<CPen>(object); break;
    case OBJ_BRUSH: temp = TemporaryObject::Make<CBrush>(object); break;
    case OBJ_FONT: temp = TemporaryObject::Make<CFont>(object); break;
    case OBJ_BITMAP: temp = TemporaryObject::Make<CBitmap>(object); break;
    case OBJ_REGION: temp = TemporaryObject::Make<CRgn>(object); break;
    default: return nullptr;
    }
    // Without this the wrapper's destructor would delete the borrowed handle.
    temp->m_temporary = true;
    CGdiObject* raw = temp.get();
    temps.emplace(object, std::move(temp));
    return raw;
}

void CGdiObject::DeleteTempMap()
{
    Temporary().clear();
}

// As in the other creating methods, the new object is made before Attach drops the old one, so a
// failed call leaves the previous pen in place.
BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen)
{
    return Attach(::CreatePenIndirect(pen));
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color)
{
    return Attach(::CreateHatchBrush(hatch, color));
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap ? Attach(::CreatePatternBrush(*bitmap)) : FALSE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush)
{
    return Attach(::CreateBrushIndirect(brush));
}

BOOL CBrush::CreateSysColorBrush(int index)
{
    return Attach(::GetSysColorBrush(index));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCSTR face)
{
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                               outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font)
{
    return Attach(::CreateFontIndirect(font));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC* dc)
{
    LOGFONT lf;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = pointSize;
    if (face) std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
    return CreatePointFontIndirect(&lf, dc);
}

// The divisor is 72 points per inch times ten: a 12-point font is 120, and at 96 dpi 120 * 96 /
// 720 = 16, so lfHeight becomes -16. The minus sign asks for character height instead of cell
// height, and abs makes the sign of the input irrelevant.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC* dc)
{
    if (!font) return FALSE;
    LOGFONT lf = *font;
    const int dpi = dc && dc->m_hDC ? dc->GetDeviceCaps(LOGPIXELSY) : platform::gui::GetScreenDpi();
    // Tenths of a point to the character height in pixels, as MFC converts.
    lf.lfHeight = -std::abs(MulDiv(lf.lfHeight, dpi, 720));
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap) return FALSE;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

void CBitmap::SetResourceLoader(ResourceLoader loader)
{
    g_bitmapLoader = loader;
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    // Read once into a local, so the test and the call use the same pointer even if
    // SetResourceLoader runs in between.
    ResourceLoader loader = g_bitmapLoader;
    if (!loader) return FALSE;
    // This object will own the returned bitmap and delete it, so the loader must give up its claim
    // to the handle.
    HBITMAP bitmap = loader(id);
    return bitmap ? Attach(bitmap) : FALSE;
}

BOOL CBitmap::LoadBitmap(LPCSTR name)
{
    // MAKEINTRESOURCE(101) is a number packed into a pointer and becomes LoadBitmap(101); it must
    // not be read as text. A real string name gives FALSE.
    if (IS_INTRESOURCE(name)) return LoadBitmap(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
    return FALSE;
}

DWORD CBitmap::GetBitmapBits(DWORD count, LPVOID bits) const
{
    return static_cast<DWORD>(::GetBitmapBits(*this, static_cast<LONG>(count), bits));
}

DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits)
{
    return static_cast<DWORD>(::SetBitmapBits(*this, count, bits));
}

CSize CBitmap::GetBitmapDimension() const
{
    return CSize(0, 0);
}

CSize CBitmap::SetBitmapDimension(int, int)
{
    return CSize(0, 0);
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateRectRgnIndirect(rect));
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateEllipticRgn(left, top, right, bottom));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateEllipticRgnIndirect(rect));
}

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse)
{
    return Attach(::CreateRoundRectRgn(left, top, right, bottom, widthEllipse, heightEllipse));
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    return Attach(::CreatePolygonRgn(points, count, fillMode));
}

// Writes into the region this object already holds, so a Create method must have succeeded first.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr, b ? static_cast<HRGN>(*b) : nullptr, mode);
}

// RGN_COPY uses the first source alone, which is why the second can be null.
int CRgn::CopyRgn(const CRgn* source)
{
    return CombineRgn(source, nullptr, RGN_COPY);
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    ::SetRectRgn(*this, left, top, right, bottom);
}

int CRgn::OffsetRgn(int dx, int dy)
{
    return ::OffsetRgn(*this, dx, dy);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(*this, x, y);
}

BOOL CRgn::RectInRegion(LPCRECT rect) const
{
    return ::RectInRegion(*this, rect);
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    return ::GetRgnBox(*this, rect);
}

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    return other ? ::EqualRgn(*this, *other) : FALSE;
}
