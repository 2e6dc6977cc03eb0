// Pens, brushes, fonts, bitmaps and regions: the handle table, the stock objects and the
// functions that make, query and delete them.
#include "platform/gui/gdi/GdiObjects.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>

#include "platform/gui/gdi/DeviceContext.h"

namespace platform::gui {

// The faces are cached per scale as handles this object owns, so they are released here. Fonts are
// shared, so this runs when the last holder lets go, which may be a device context still using the
// font after DeleteObject.
FontObject::~FontObject()
{
    for (auto& [scale, face] : faces) DestroyFontFace(face);
}

// The table is built on first use. The StockObjects constructor calls this, so the table is
// complete before the stock objects are and is destroyed after them.
GdiTable& GdiTable::Get()
{
    static GdiTable table;
    return table;
}

// The handle is the object's own address, read before the pointer is moved into the map. The
// table's reference keeps the object alive until Remove.
HGDIOBJ GdiTable::Add(std::shared_ptr<GdiObject> object)
{
    HGDIOBJ handle = object.get();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_objects[handle] = std::move(object);
    return handle;
}

// Returns a shared reference, so an object found here stays valid for the caller even if another
// thread deletes its handle meanwhile. Null and unknown handles both give null.
std::shared_ptr<GdiObject> GdiTable::Find(HGDIOBJ handle)
{
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : it->second;
}

// Returns whether the handle was known. A stock object counts as known but stays in the table, so
// callers may delete stock handles without effect.
bool GdiTable::Remove(HGDIOBJ handle)
{
    // Declared before the lock so that it is destroyed after the lock is released. The object's
    // destructor then runs outside the mutex, which is not recursive and would deadlock if a
    // destructor came back to the table.
    std::shared_ptr<GdiObject> gone;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_objects.find(handle);
    if (it == m_objects.end() || it->second->stock) return it != m_objects.end();
    gone = std::move(it->second);
    m_objects.erase(it);
    return true;
}

namespace {

// The stock flag is set before the object enters the table, so Remove can never see it as
// deletable.
template <class T>
std::shared_ptr<T> MakeStock(std::shared_ptr<T> object)
{
    object->stock = true;
    GdiTable::Get().Add(object);
    return object;
}

// Builds the object without registering it; the caller passes it to MakeStock or GdiTable::Add.
// Only the stock object behind DC_PEN is made with dcPen set.
std::shared_ptr<PenObject> NewPen(int style, int width, COLORREF color, bool dcPen = false)
{
    auto pen = std::make_shared<PenObject>();
    pen->style = style;
    pen->width = width;
    pen->color = color;
    pen->dcPen = dcPen;
    return pen;
}

std::shared_ptr<BrushObject> NewBrush(UINT style, COLORREF color, bool dcBrush = false)
{
    auto brush = std::make_shared<BrushObject>();
    brush->style = style;
    brush->color = color;
    brush->dcBrush = dcBrush;
    return brush;
}

std::shared_ptr<FontObject> NewFont(LONG height, LONG weight, const char* face, BYTE pitch = VARIABLE_PITCH | FF_SWISS)
{
    auto font = std::make_shared<FontObject>();
    font->logFont.lfHeight = height;
    font->logFont.lfWeight = weight;
    font->logFont.lfPitchAndFamily = pitch;
    // Copies at most LF_FACESIZE - 1 bytes and fills the rest of that span with zeros, so a
    // shorter name ends in a terminator.
    std::strncpy(font->logFont.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// Holds a second reference to each stock object beside the table's. The functions that hand out
// raw stock handles rely on these objects living as long as the process uses them.
struct StockObjects {
    std::shared_ptr<PenObject> pens[3];  // white, black, null
    std::shared_ptr<PenObject> dcPen;
    // In the order of the constants WHITE_BRUSH to NULL_BRUSH, because StockBrush uses the
    // constant itself as the index.
    std::shared_ptr<BrushObject> brushes[6];
    std::shared_ptr<BrushObject> dcBrush;
    std::shared_ptr<FontObject> system;
    std::shared_ptr<FontObject> gui;
    std::shared_ptr<FontObject> fixed;
    std::shared_ptr<BitmapObject> bitmap;
    // Indexed by system colour number, 0 to 30.
    std::shared_ptr<BrushObject> sysBrushes[31];

    // Runs inside the initialisation of the static in Stock(), so nothing here may call Stock(),
    // StockPen, GetStockObject or the like: entering that initialisation again is undefined
    // behaviour.
    StockObjects()
    {
        pens[0] = MakeStock(NewPen(PS_SOLID, 1, RGB(255, 255, 255)));
        pens[1] = MakeStock(NewPen(PS_SOLID, 1, 0));
        pens[2] = MakeStock(NewPen(PS_NULL, 1, 0));
        dcPen = MakeStock(NewPen(PS_SOLID, 1, 0, true));
        const COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), 0};
        for (int i = 0; i < 5; ++i) brushes[i] = MakeStock(NewBrush(BS_SOLID, greys[i]));
        brushes[5] = MakeStock(NewBrush(BS_NULL, 0));
        dcBrush = MakeStock(NewBrush(BS_SOLID, RGB(255, 255, 255), true));
        // In a LOGFONT a negative height asks for a character height, a positive one for a cell
        // height that includes internal leading.
        system = MakeStock(NewFont(-13, FW_BOLD, "System"));
        gui = MakeStock(NewFont(-11, FW_NORMAL, "MS Shell Dlg"));
        fixed = MakeStock(NewFont(-13, FW_NORMAL, "Courier New", FIXED_PITCH | FF_MODERN));
        bitmap = std::make_shared<BitmapObject>();
        bitmap->pixels = PixelSurface::Create(1, 1, false);
        bitmap = MakeStock(bitmap);
        // The colours are read once, when the stock objects are first needed; these brushes do not
        // follow a later change of the system colours.
        for (int i = 0; i < 31; ++i) sysBrushes[i] = MakeStock(NewBrush(BS_SOLID, GetSysColor(i)));
    }
};

StockObjects& Stock()
{
    static StockObjects stock;
    return stock;
}

// Expands the caller's rows into 32-bit pixels. Without bits the new surface is returned as
// created, and a failed creation gives null, which AddBitmap turns into a null handle.
std::shared_ptr<PixelSurface> SurfaceFromBits(int width, int height, UINT bitsPerPixel, const void* bits, bool alpha)
{
    auto pixels = PixelSurface::Create(width, height, alpha);
    if (!pixels || !bits) return pixels;
    const auto* src = static_cast<const uint8_t*>(bits);
    uint8_t* dst = pixels->Data();
    const int stride = pixels->Stride();
    // Rows of device-dependent bitmap bits are padded to 16 bits.
    const int srcStride = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcStride;
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            switch (bitsPerPixel) {
            case 32: std::memcpy(&d[x], s + x * 4, 4); break;
            // The source bytes are blue, green, red; the result is 0xFFRRGGBB, with the top byte
            // set to opaque.
            case 24: d[x] = 0xFF000000u | (uint32_t(s[x * 3 + 2]) << 16) | (uint32_t(s[x * 3 + 1]) << 8) | s[x * 3]; break;
            // The byte is taken as a grey level and repeated in all three channels: 0x80 becomes
            // 0xFF808080.
            case 8: d[x] = 0xFF000000u | (uint32_t(s[x]) * 0x010101u); break;
            // The leftmost pixel is the highest bit of its byte. Pixel 10 is in byte 1 under the
            // mask 0x80 >> 2 = 0x20; a set bit gives white, a clear one black.
            case 1: d[x] = (s[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u; break;
            default: break;
            }
        }
    }
    // Needed after writing through Data() directly, as in CreatePatternBrush and SetBitmapBits.
    pixels->Changed();
    return pixels;
}

// Null for a surface that could not be made.
HBITMAP AddBitmap(std::shared_ptr<PixelSurface> pixels)
{
    if (!pixels) return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->pixels = std::move(pixels);
    return static_cast<HBITMAP>(GdiTable::Get().Add(bitmap));
}

} // namespace

// An index that is not a stock pen gives the black pen, never null. GetStockObject filters the
// index first, so its callers get null instead.
std::shared_ptr<PenObject> StockPen(int index)
{
    switch (index) {
    case WHITE_PEN: return Stock().pens[0];
    case NULL_PEN: return Stock().pens[2];
    case DC_PEN: return Stock().dcPen;
    default: return Stock().pens[1];
    }
}

std::shared_ptr<BrushObject> StockBrush(int index)
{
    // Tested before the range check, because DC_BRUSH lies outside WHITE_BRUSH to NULL_BRUSH and
    // would otherwise come back as the white brush.
    if (index == DC_BRUSH) return Stock().dcBrush;
    if (index < WHITE_BRUSH || index > NULL_BRUSH) return Stock().brushes[0];
    return Stock().brushes[index];
}

// Several constants share one font object, so their handles compare equal. Anything not listed
// gets the system font.
std::shared_ptr<FontObject> StockFont(int index)
{
    switch (index) {
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT: return Stock().gui;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return Stock().fixed;
    default: return Stock().system;
    }
}

// Accepts the Win32 convention of passing a system colour number plus one in place of a brush
// handle: the value 16 selects sysBrushes[15]. Other values are looked up as real handles.
std::shared_ptr<BrushObject> BrushFromHandle(HBRUSH brush)
{
    const auto value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= 31) return Stock().sysBrushes[value - 1];
    return FindGdi<BrushObject>(brush);
}

std::shared_ptr<BitmapObject> StockBitmap()
{
    return Stock().bitmap;
}

} // namespace platform::gui

using namespace platform::gui;

// Returns the address under which MakeStock registered the object. The table's key is the
// GdiObject address, so the two match only while GdiObject sits at the start of each derived type.
HGDIOBJ GetStockObject(int index)
{
    switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
    case DC_BRUSH: return StockBrush(index).get();
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
    case DC_PEN: return StockPen(index).get();
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: return StockFont(index).get();
    default: return nullptr;
    }
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index > 30) return nullptr;
    return static_cast<HBRUSH>(static_cast<HGDIOBJ>(Stock().sysBrushes[index].get()));
}

// Drops only the table's reference, so the handle stops resolving at once. An object still
// selected in a device context lives on through the shared pointer in its DcState.
BOOL DeleteObject(HGDIOBJ object)
{
    return GdiTable::Get().Remove(object) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object)
{
    // Device contexts are found through FindDC rather than the object table, so they are tried
    // first. Window and surface contexts both report OBJ_DC.
    if (FindDC(static_cast<HDC>(object))) {
        DeviceContext* dc = FindDC(static_cast<HDC>(object));
        return dc->kind == DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    }
    auto found = GdiTable::Get().Find(object);
    return found ? static_cast<DWORD>(found->type) : 0;
}

// With a null buffer the result is the size needed; an unknown handle gives 0.
int GetObject(HGDIOBJ object, int size, LPVOID buffer)
{
    auto found = GdiTable::Get().Find(object);
    if (!found) return 0;
    // Copies the whole structure or nothing: a buffer smaller than the structure gets no bytes and
    // the result is 0. Fonts are handled apart.
    auto copyOut = [&](const auto& value) {
        const int n = static_cast<int>(sizeof(value));
        if (!buffer) return n;
        if (size < n) return 0;
        std::memcpy(buffer, &value, sizeof(value));
        return n;
    };
    switch (found->type) {
    case OBJ_PEN: {
        auto pen = std::static_pointer_cast<PenObject>(found);
        LOGPEN lp;
        lp.lopnStyle = static_cast<UINT>(pen->style);
        lp.lopnWidth = POINT{pen->width, 0};
        lp.lopnColor = pen->color;
        return copyOut(lp);
    }
    case OBJ_BRUSH: {
        auto brush = std::static_pointer_cast<BrushObject>(found);
        LOGBRUSH lb;
        lb.lbStyle = brush->style;
        lb.lbColor = brush->color;
        lb.lbHatch = static_cast<uintptr_t>(brush->hatch);
        return copyOut(lb);
    }
    case OBJ_FONT: {
        auto font = std::static_pointer_cast<FontObject>(found);
        const int n = static_cast<int>(sizeof(LOGFONT));
        if (!buffer) return n;
        // Unlike the other types, a font may be copied in part, so a caller with a short buffer
        // gets the leading fields and the number of bytes written.
        const int copied = std::min(size, n);
        if (copied <= 0) return 0;
        std::memcpy(buffer, &font->logFont, static_cast<size_t>(copied));
        return copied;
    }
    case OBJ_BITMAP: {
        auto bitmap = std::static_pointer_cast<BitmapObject>(found);
        BITMAP bm;
        bm.bmType = 0;
        bm.bmWidth = bitmap->pixels->Width();
        bm.bmHeight = bitmap->pixels->Height();
        bm.bmWidthBytes = bitmap->pixels->Stride();
        bm.bmPlanes = 1;
        // Pixels are held as 32-bit whatever depth CreateBitmap was given, so this and the row
        // stride describe the surface and not the original bits.
        bm.bmBitsPixel = 32;
        // Among the functions here only CreateDIBSection asks for a surface with alpha, so alpha
        // is what marks a bitmap whose memory the caller may address. The pointer belongs to the
        // surface and is valid no longer than it.
        bm.bmBits = bitmap->pixels->HasAlpha() ? bitmap->pixels->Data() : nullptr;
        return copyOut(bm);
    }
    default:
        return 0;
    }
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // A negative width is stored as 0.
    return static_cast<HPEN>(GdiTable::Get().Add(NewPen(style, std::max(0, width), color)));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen) return nullptr;
    // Only the x member of the width is used; y has no meaning for a pen.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*)
{
    if (!brush) return nullptr;
    return static_cast<HPEN>(GdiTable::Get().Add(
        NewPen(static_cast<int>(style), static_cast<int>(width), brush->lbStyle == BS_NULL ? 0 : brush->lbColor)));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(GdiTable::Get().Add(NewBrush(BS_SOLID, color)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    auto brush = NewBrush(BS_HATCHED, color);
    // An unknown hatch is moved to the nearest valid style, so the stored value stays within
    // HS_HORIZONTAL to HS_DIAGCROSS.
    brush->hatch = std::clamp(hatch, HS_HORIZONTAL, HS_DIAGCROSS);
    return static_cast<HBRUSH>(GdiTable::Get().Add(brush));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto source = FindGdi<BitmapObject>(bitmap);
    if (!source) return nullptr;
    auto brush = NewBrush(BS_PATTERN, 0);
    // The brush keeps its own copy: the bitmap may be deleted or changed afterwards.
    auto copy = PixelSurface::Create(source->pixels->Width(), source->pixels->Height(), false);
    if (!copy) return nullptr;
    // Copies the block in one go, which needs both surfaces to have the same stride as well as the
    // same size.
    std::memcpy(copy->Data(), source->pixels->Data(), static_cast<size_t>(copy->Stride()) * copy->Height());
    copy->Changed();
    brush->pattern = copy;
    return static_cast<HBRUSH>(GdiTable::Get().Add(brush));
}

// The null style returns the shared stock handle instead of a new object, which works because
// DeleteObject leaves stock objects in place. For a pattern, lbHatch carries the bitmap handle.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) return nullptr;
    switch (brush->lbStyle) {
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: return CreateSolidBrush(brush->lbColor);
    }
}

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font) return nullptr;
    auto object = std::make_shared<FontObject>();
    object->logFont = *font;
    // The caller's name may fill the whole array without a terminator, so the last byte is forced
    // to zero and the name is cut there. CreateFont relies on this too.
    object->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(GdiTable::Get().Add(object));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Reduced to 0 or 1 before narrowing: a plain cast to BYTE would turn a true value such as 256
    // into 0.
    lf.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0) return nullptr;
    return AddBitmap(SurfaceFromBits(width, height, bitsPerPixel, bits, false));
}

// The device context does not matter, since every bitmap is kept in the same 32-bit form.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    if (width <= 0 || height <= 0) return nullptr;
    return AddBitmap(PixelSurface::Create(width, height, false));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, void*, DWORD)
{
    // Only 32-bit sections, rows top-down whatever the sign of biHeight: the bits are the
    // surface's own memory.
    if (!info || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0)
        return nullptr;
    const int height = std::abs(info->bmiHeader.biHeight);
    auto pixels = PixelSurface::Create(info->bmiHeader.biWidth, height, true);
    if (!pixels) return nullptr;
    // Done before the pointer goes out: from then on the caller may write pixels at any time
    // without calling a function here.
    pixels->SetDirectAccess();
    if (bits) *bits = pixels->Data();
    return AddBitmap(pixels);
}

// Writes the rows packed, without the surface's stride padding, and may stop inside a row. With
// width 10 and size 100, three rows give 40, 40 and 20 bytes and the result is 100.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits)
{
    auto b = FindGdi<BitmapObject>(bitmap);
    if (!b || !bits || size <= 0) return 0;
    const int rowBytes = b->pixels->Width() * 4;
    const uint8_t* src = b->pixels->Data();
    auto* dst = static_cast<uint8_t*>(bits);
    LONG copied = 0;
    for (int y = 0; y < b->pixels->Height() && copied < size; ++y) {
        const LONG n = std::min<LONG>(rowBytes, size - copied);
        std::memcpy(dst + copied, src + static_cast<ptrdiff_t>(y) * b->pixels->Stride(), static_cast<size_t>(n));
        copied += n;
    }
    return copied;
}

// The reverse of GetBitmapBits: the source is read as packed 32-bit rows, whatever depth the
// bitmap was created with. Pixels beyond the supplied bytes keep their values.
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    auto b = FindGdi<BitmapObject>(bitmap);
    if (!b || !bits) return 0;
    const int rowBytes = b->pixels->Width() * 4;
    uint8_t* dst = b->pixels->Data();
    const auto* src = static_cast<const uint8_t*>(bits);
    LONG copied = 0;
    for (int y = 0; y < b->pixels->Height() && copied < static_cast<LONG>(size); ++y) {
        const LONG n = std::min<LONG>(rowBytes, static_cast<LONG>(size) - copied);
        std::memcpy(dst + static_cast<ptrdiff_t>(y) * b->pixels->Stride(), src + copied, static_cast<size_t>(n));
        copied += n;
    }
    b->pixels->Changed();
    return copied;
}

// ---- regions -------------------------------------------------------------------------------------

namespace {
HRGN AddRegion(Region region)
{
    auto object = std::make_shared<RegionObject>();
    object->region = std::move(region);
    return static_cast<HRGN>(GdiTable::Get().Add(object));
}
// Orders the edges so that callers may give any two opposite corners: (10, 5, 2, 20) becomes left
// 2, top 5, right 10, bottom 20.
RECT Normalised(int left, int top, int right, int bottom)
{
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}
} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return AddRegion(Region(Normalised(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse)
{
    return AddRegion(Region::RoundRect(Normalised(left, top, right, bottom), widthEllipse, heightEllipse));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return AddRegion(Region::Ellipse(Normalised(left, top, right, bottom)));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// A count of 0 is accepted and passes an empty point list. Any fill mode other than WINDING is
// treated as ALTERNATE.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 0) return nullptr;
    return AddRegion(Region::Polygon(std::vector<POINT>(points, points + count), fillMode == WINDING));
}

// Stores the result in an existing region, which must already have a handle, and returns its type.
// The second source is needed for every mode but RGN_COPY.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    auto d = FindGdi<RegionObject>(dest);
    auto ra = FindGdi<RegionObject>(a);
    auto rb = FindGdi<RegionObject>(b);
    if (!d || !ra || (mode != RGN_COPY && !rb)) return RGN_ERROR;
    // Works on a copy, so dest may be the same region as a or b, and an unknown mode returns with
    // dest unchanged.
    Region result = ra->region;
    switch (mode) {
    case RGN_COPY: break;
    case RGN_AND: result.Intersect(rb->region); break;
    case RGN_OR: result.Union(rb->region); break;
    case RGN_XOR: result.Xor(rb->region); break;
    // The order matters here alone: the result is a without b.
    case RGN_DIFF: result.Subtract(rb->region); break;
    default: return RGN_ERROR;
    }
    d->region = std::move(result);
    return d->region.Type();
}

// Replaces the contents in place, so the handle stays the same for everyone who holds it.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    auto r = FindGdi<RegionObject>(region);
    if (!r) return FALSE;
    r->region = Region(Normalised(left, top, right, bottom));
    return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    auto r = FindGdi<RegionObject>(region);
    if (!r) return RGN_ERROR;
    r->region.Offset(dx, dy);
    return r->region.Type();
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    auto r = FindGdi<RegionObject>(region);
    return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    auto r = FindGdi<RegionObject>(region);
    return r && rect && r->region.Overlaps(*rect) ? TRUE : FALSE;
}

// On RGN_ERROR the rectangle is left as it was, so callers must check the result before reading
// it.
int GetRgnBox(HRGN region, RECT* rect)
{
    auto r = FindGdi<RegionObject>(region);
    if (!r || !rect) return RGN_ERROR;
    *rect = r->region.Bounds();
    return r->region.Type();
}

// Compares the areas, not the handles. An unknown handle makes the result FALSE, even when both
// arguments are the same.
BOOL EqualRgn(HRGN a, HRGN b)
{
    auto ra = FindGdi<RegionObject>(a);
    auto rb = FindGdi<RegionObject>(b);
    return ra && rb && ra->region.Equals(rb->region) ? TRUE : FALSE;
}
