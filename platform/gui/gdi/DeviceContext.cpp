// Device contexts: creation, state, attributes, mapping modes and clipping.
#include "platform/gui/gdi/DeviceContext.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include "platform/gui/host/Host.h"
#include "platform/gui/gdi/SurfaceDC.h"
#include "platform/gui/window/WindowInternals.h"
#include "platform/gui/window/WindowRecord.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

// Tracks live device contexts and turns HDC handles, which are plain object addresses, back into
// objects after checking them against a set under the mutex. Creation gives a context default
// drawing objects and a pixel target, then registers it; DeleteDC unregisters and frees it.
// Logical coordinates are converted to device coordinates by the mapping functions, while clips
// are held in device coordinates. PrepareCairo lazily brings the cached cairo context into line,
// adding the origin within the surface, so clip and bitmap changes must mark it stale. The mutex
// guards the set, not the contexts in it.
std::mutex g_dcMutex;
// A function-local static is built on first use, so no static initialisation order matters.
// Callers hold g_dcMutex while they touch the set.
std::unordered_set<DeviceContext*>& LiveDCs()
{
    static std::unordered_set<DeviceContext*> dcs;
    return dcs;
}

// Takes ownership out of the unique_ptr: from here on the object lives until DeleteDC removes it
// from the set and frees it.
HDC Register(std::unique_ptr<DeviceContext> dc)
{
    DeviceContext* raw = dc.release();
    std::lock_guard<std::mutex> lock(g_dcMutex);
    LiveDCs().insert(raw);
    return HandleOf(raw);
}

void DefaultObjects(DcState& s)
{
    s.pen = StockPen(BLACK_PEN);
    s.brush = StockBrush(WHITE_BRUSH);
    s.font = StockFont(SYSTEM_FONT);
}

// Reuses the top-level window's pixels while the size matches and replaces them otherwise, without
// copying the old content. A context made earlier shares ownership of the old pixels, so they
// outlive the replacement but no longer belong to the window.
std::shared_ptr<PixelSurface> SurfaceFor(WindowRecord& top)
{
    // A window larger than a surface can be keeps the part a surface holds.
    const int width = std::clamp(int(top.window.right - top.window.left), 1, kMaxSurfaceSide);
    // The lower bound of 1 gives even an empty window a valid surface.
    const int height = std::clamp(int(top.window.bottom - top.window.top), 1, kMaxSurfaceSide);
    if (!top.surface || top.surface->Width() != width || top.surface->Height() != height) {
        top.surface = CreateWindowPixels(width, height);
        if (!top.surface) return nullptr;
        // A window that has not painted yet shows the window colour, not black.
        top.surface->WillCoverAll();
        cairo_t* cr = cairo_create(top.surface->Get());
        SetSourceColor(cr, GetSysColor(COLOR_WINDOW));
        cairo_paint(cr);
        cairo_destroy(cr);
        top.surface->Touch();
    }
    return top.surface;
}

// Client rectangle of a window in the coordinates of its top-level window's surface.
RECT ClientInTopLevel(const WindowRecord& w)
{
    // The client rectangle is relative to the window's own corner, so adding the window's origin
    // is enough: origin (10,20) and client {2,3,102,53} give {12,23,112,73}.
    const POINT o = WindowOriginInTopLevel(w);
    return RECT{o.x + w.client.left, o.y + w.client.top, o.x + w.client.right, o.y + w.client.bottom};
}

// Takes only the size from the window rectangle; the position comes from the accumulated origin,
// because a child's rectangle is relative to its parent.
RECT WindowInTopLevel(const WindowRecord& w)
{
    const POINT o = WindowOriginInTopLevel(w);
    return RECT{o.x, o.y, o.x + (w.window.right - w.window.left), o.y + (w.window.bottom - w.window.top)};
}

// Returns the old object as a bare handle. The slot's share of that object is given up here, so
// the handle does not keep it alive.
template <class T>
HGDIOBJ Swap(std::shared_ptr<T>& slot, std::shared_ptr<T> next)
{
    HGDIOBJ old = slot.get();
    slot = std::move(next);
    return old;
}

// Shrinks the viewport axis with the larger scale until both scales match, so the result fits
// inside the requested extent. With a window of 100x100 and a viewport of 300x200 the scales are 3
// and 2, and the viewport becomes 200x200. Scales are compared without sign, so a flipped axis
// stays flipped.
void AdjustIsotropic(DcState& s)
{
    if (s.mapMode != MM_ISOTROPIC || s.windowExt.cx == 0 || s.windowExt.cy == 0) return;
    const double sx = std::abs(double(s.viewportExt.cx) / s.windowExt.cx);
    const double sy = std::abs(double(s.viewportExt.cy) / s.windowExt.cy);
    if (sx > sy) s.viewportExt.cx = LONG(std::lround(s.viewportExt.cx * sy / sx));
    else if (sy > sx) s.viewportExt.cy = LONG(std::lround(s.viewportExt.cy * sx / sy));
}

// Fixed mapping modes: logical units per inch (y grows upwards).
bool FixedMode(int mode, double& unitsPerInch)
{
    switch (mode) {
    // An inch is 25.4 mm, so tenths of a millimetre give 254 units and hundredths give 2540. For
    // modes not listed, the result is false and unitsPerInch stays unset.
    case MM_LOMETRIC: unitsPerInch = 254.0; return true;
    case MM_HIMETRIC: unitsPerInch = 2540.0; return true;
    case MM_LOENGLISH: unitsPerInch = 100.0; return true;
    case MM_HIENGLISH: unitsPerInch = 1000.0; return true;
    case MM_TWIPS: unitsPerInch = 1440.0; return true;
    default: return false;
    }
}

} // namespace

DeviceContext::~DeviceContext()
{
    if (cr) cairo_destroy(cr);
    // Clears the mark that ties the bitmap to this context, so another memory context can select
    // it. The shared stock bitmap never carries the mark.
    if (bitmap && !bitmap->stock) bitmap->selectedInto = nullptr;
    if (external) cairo_surface_destroy(external);
}

// Refuses a null surface or one in an error state. The context takes its own reference, which the
// destructor drops, so the caller keeps and releases its own.
HDC CreateSurfaceDC(cairo_surface_t* surface, SIZE extent, int dpi)
{
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceContext::Kind::Surface;
    dc->external = cairo_surface_reference(surface);
    // Only an image surface has pixels to reach directly. For other kinds, such as a PDF surface,
    // pixels stays null and drawing goes through external alone.
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE)
        dc->pixels = std::make_shared<PixelSurface>(cairo_surface_reference(surface));
    dc->extent = extent;
    dc->physicalSize = extent;
    dc->dpi = dpi > 0 ? dpi : 96;
    DefaultObjects(dc->state);
    return Register(std::move(dc));
}

// The handle is only compared with the set's entries, never dereferenced, so a stale or foreign
// value gives null. The lock ends on return: a context must not be deleted on one thread while
// another still uses it.
DeviceContext* FindDC(HDC dc)
{
    auto* raw = reinterpret_cast<DeviceContext*>(dc);
    std::lock_guard<std::mutex> lock(g_dcMutex);
    return LiveDCs().count(raw) ? raw : nullptr;
}

HDC HandleOf(DeviceContext* dc)
{
    return reinterpret_cast<HDC>(dc);
}

HDC CreateWindowDeviceContext(HWND hwnd, bool wholeWindow, const RECT* clipClient)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceContext::Kind::Window;
    dc->hwnd = hwnd;
    dc->dpi = GetScreenDpi();
    DefaultObjects(dc->state);

    if (hwnd == GetDesktopWindow()) {
        // The screen: for measuring, and drawing onto the composed image where a host has one.
        Host* host = GetHost();
        // Without a screen image, a single pixel is enough to give cairo a target for measuring;
        // the extent below still reports the whole screen.
        if (host && host->ScreenImage()) dc->pixels = std::make_shared<PixelSurface>(cairo_surface_reference(host->ScreenImage()));
        else dc->pixels = PixelSurface::Create(1, 1, false);
        if (!dc->pixels) return nullptr;
        const SIZE s = ScreenSize();
        dc->extent = s;
        return Register(std::move(dc));
    }

    WindowRecord* top = TopLevelOf(w);
    if (!top) return nullptr;
    dc->pixels = SurfaceFor(*top);
    if (!dc->pixels) return nullptr;
    const RECT area = wholeWindow ? WindowInTopLevel(*w) : ClientInTopLevel(*w);
    // Every window draws into its top-level window's surface; the origin says where this context's
    // (0,0) lies in it.
    dc->origin = POINT{area.left, area.top};
    dc->extent = SIZE{area.right - area.left, area.bottom - area.top};

    // Visible part: inside every ancestor's client area, outside clipped children and siblings.
    Region visible(RECT{0, 0, dc->extent.cx, dc->extent.cy});
    // Climbs from the parent to the top-level window, moving each client area into this context's
    // coordinates before intersecting. With this area at (50,40), an ancestor client area of
    // {12,23,112,73} becomes {-38,-17,62,33}, leaving at most the part up to (62,33).
    for (WindowRecord* a = w->IsChild() ? Lookup(w->parent) : nullptr; a; a = a->IsChild() ? Lookup(a->parent) : nullptr) {
        RECT r = ClientInTopLevel(*a);
        OffsetRect(&r, -area.left, -area.top);
        visible.Intersect(Region(r));
    }
    if (!wholeWindow && (w->style & WS_CLIPCHILDREN)) {
        for (HWND child : w->children) {
            WindowRecord* c = Lookup(child);
            // A child's rectangle is relative to this client area, where the context has its
            // origin, so it needs no shift.
            if (c && (c->style & WS_VISIBLE)) visible.Subtract(Region(c->window));
        }
    }
    if (w->IsChild() && (w->style & WS_CLIPSIBLINGS)) {
        if (WindowRecord* parent = Lookup(w->parent)) {
            for (HWND sibling : parent->children) {
                // Only siblings ahead of this window in the list are cut out; the loop stops at
                // the window itself, so those after it do not clip it.
                if (sibling == hwnd) break;
                WindowRecord* s = Lookup(sibling);
                if (!s || !(s->style & WS_VISIBLE)) continue;
                RECT r = WindowInTopLevel(*s);
                OffsetRect(&r, -area.left, -area.top);
                visible.Subtract(Region(r));
            }
        }
    }
    if (clipClient) {
        RECT r = *clipClient;
        // The caller's clip is in client coordinates, but a whole-window context starts at the
        // window's corner, so the clip moves by the client area's offset.
        if (wholeWindow) OffsetRect(&r, w->client.left, w->client.top);
        visible.Intersect(Region(r));
    }
    // Must be read before the region is moved into the context below. The bounds then go from
    // context to surface to screen coordinates.
    RECT bounds = visible.Bounds();
    const POINT topOnScreen = WindowOriginOnScreen(*top);
    OffsetRect(&bounds, area.left + topOnScreen.x, area.top + topOnScreen.y);
    dc->screenArea = bounds;
    dc->systemClip = std::move(visible);
    return Register(std::move(dc));
}

// Deletes the context and reports its visible bounds as damaged, whether or not anything was drawn
// there. The rectangle is copied first because DeleteDC frees the object holding it. Contexts of
// other kinds are left alone.
void ReleaseWindowDeviceContext(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || dc->kind != DeviceContext::Kind::Window) return;
    const RECT damage = dc->screenArea;
    DeleteDC(handle);
    if (!IsRectEmpty(&damage)) AddScreenDamage(damage);
}

cairo_surface_t* TargetSurface(DeviceContext& dc)
{
    if (dc.external) return dc.external;
    return dc.pixels ? dc.pixels->Get() : nullptr;
}

// Intersects, in device coordinates, the extent, the system clip (what the window hierarchy leaves
// visible) and the application's clip. An absent clip imposes no limit.
Region EffectiveClip(const DeviceContext& dc)
{
    Region clip(RECT{0, 0, dc.extent.cx, dc.extent.cy});
    if (dc.systemClip) clip.Intersect(*dc.systemClip);
    if (dc.state.clip) clip.Intersect(*dc.state.clip);
    return clip;
}

// Returns the context's cached cairo_t, which the context still owns, or null when there is no
// surface to draw on. Callers pass device coordinates: the matrix holds only the origin, not the
// mapping mode.
cairo_t* PrepareCairo(DeviceContext& dc)
{
    cairo_surface_t* target = TargetSurface(dc);
    if (!target) return nullptr;
    // Selecting another bitmap changes the target, and a cairo_t cannot be moved to a new surface,
    // so it is made again.
    if (dc.cr && cairo_get_target(dc.cr) != target) {
        cairo_destroy(dc.cr);
        dc.cr = nullptr;
    }
    if (!dc.cr) {
        dc.cr = cairo_create(target);
        dc.crStale = true;
    }
    if (dc.crStale) {
        // The old clip and matrix go first, since cairo clips only ever shrink and translations
        // add up. The translation must precede the rectangles, which are in this context's
        // coordinates.
        cairo_reset_clip(dc.cr);
        cairo_identity_matrix(dc.cr);
        cairo_translate(dc.cr, dc.origin.x, dc.origin.y);
        const Region clip = EffectiveClip(dc);
        // Drops any path left over from drawing, which would otherwise become part of the clip.
        cairo_new_path(dc.cr);
        for (int i = 0; i < clip.Count(); ++i) {
            const RECT r = clip.At(i);
            cairo_rectangle(dc.cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
        // An empty region adds no rectangles, and clipping to an empty path blocks all drawing, as
        // wanted for a hidden window.
        cairo_clip(dc.cr);
        dc.crStale = false;
    }
    return dc.cr;
}

// Announces a full overwrite only when the rectangle spans the whole surface and no clip cuts into
// it. On 200x100 pixels {0,0,200,100} qualifies and {0,0,199,100} does not. A nonzero origin rules
// it out at once.
void WillCover(DeviceContext& dc, const RECT& deviceRect)
{
    if (!dc.pixels || dc.external || dc.origin.x != 0 || dc.origin.y != 0) return;
    const RECT all{0, 0, dc.pixels->Width(), dc.pixels->Height()};
    if (deviceRect.left > 0 || deviceRect.top > 0 || deviceRect.right < all.right || deviceRect.bottom < all.bottom) return;
    if (EffectiveClip(dc).Equals(Region(all))) dc.pixels->WillCoverAll();
}

void Touched(DeviceContext& dc)
{
    if (dc.pixels) {
        // Cairo may hold drawing back, so it is flushed before the pixels are marked as changed.
        if (dc.cr) cairo_surface_flush(dc.pixels->Get());
        dc.pixels->Touch();
    }
}

// Only sets the flag; several changes in a row cost one rebuild, at the next PrepareCairo.
void ClipChanged(DeviceContext& dc)
{
    dc.crStale = true;
}

// Device pixels per logical unit: in MM_LOMETRIC at 96 dpi it is 96/254, about 0.38. A zero window
// extent gives 1 instead of a division by zero.
double ScaleX(const DeviceContext& dc)
{
    const DcState& s = dc.state;
    double perInch;
    if (FixedMode(s.mapMode, perInch)) return dc.dpi / perInch;
    if (s.mapMode == MM_TEXT || s.windowExt.cx == 0) return 1.0;
    return double(s.viewportExt.cx) / s.windowExt.cx;
}

double ScaleY(const DeviceContext& dc)
{
    const DcState& s = dc.state;
    double perInch;
    // Negative because y grows upwards in these modes: in MM_LOENGLISH at 96 dpi, y = 100 lands at
    // -96 before the viewport origin is added.
    if (FixedMode(s.mapMode, perInch)) return -dc.dpi / perInch;
    if (s.mapMode == MM_TEXT || s.windowExt.cy == 0) return 1.0;
    return double(s.viewportExt.cy) / s.windowExt.cy;
}

void ToDevice(const DeviceContext& dc, double& x, double& y)
{
    const DcState& s = dc.state;
    x = (x - s.windowOrg.x) * ScaleX(dc) + s.viewportOrg.x;
    y = (y - s.windowOrg.y) * ScaleY(dc) + s.viewportOrg.y;
}

POINT ToDevicePoint(const DeviceContext& dc, int x, int y)
{
    // MM_TEXT only shifts by the two origins, so whole numbers suffice and nothing is rounded.
    if (dc.state.mapMode == MM_TEXT)
        return POINT{x - dc.state.windowOrg.x + dc.state.viewportOrg.x, y - dc.state.windowOrg.y + dc.state.viewportOrg.y};
    double dx = x, dy = y;
    ToDevice(dc, dx, dy);
    return POINT{LONG(std::lround(dx)), LONG(std::lround(dy))};
}

// Sorts the mapped corners, since a negative scale swaps them. In MM_LOENGLISH at 96 dpi with zero
// origins, {0,0,100,100} maps to (0,0) and (96,-96) and becomes {0,-96,96,0}.
RECT ToDeviceRect(const DeviceContext& dc, const RECT& r)
{
    const POINT a = ToDevicePoint(dc, r.left, r.top);
    const POINT b = ToDevicePoint(dc, r.right, r.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The inverse of ToDevicePoint, with a zero scale treated as 1. Both directions round, so a round
// trip may not return the exact starting point.
POINT ToLogicalPoint(const DeviceContext& dc, int x, int y)
{
    const DcState& s = dc.state;
    const double sx = ScaleX(dc), sy = ScaleY(dc);
    const double lx = (x - s.viewportOrg.x) / (sx == 0 ? 1 : sx) + s.windowOrg.x;
    const double ly = (y - s.viewportOrg.y) / (sy == 0 ? 1 : sy) + s.windowOrg.y;
    return POINT{LONG(std::lround(lx)), LONG(std::lround(ly))};
}

// Uses the vertical scale alone and keeps the sign: -240 in MM_TWIPS at 96 dpi gives -16. A
// nonzero length never shrinks below one pixel.
int ToDeviceLength(const DeviceContext& dc, int length)
{
    if (dc.state.mapMode == MM_TEXT || length == 0) return length;
    const int d = int(std::lround(std::abs(length * ScaleY(dc))));
    return std::max(1, d) * (length < 0 ? -1 : 1);
}

void SetSourceColor(cairo_t* cr, COLORREF color)
{
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

} // namespace platform::gui

using namespace platform::gui;

// ---- device contexts -------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC other)
{
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceContext::Kind::Memory;
    DeviceContext* model = FindDC(other);
    // The model supplies only the resolution; a null or unknown handle means the screen's.
    dc->dpi = model ? model->dpi : GetScreenDpi();
    DefaultObjects(dc->state);
    dc->bitmap = StockBitmap();
    dc->pixels = dc->bitmap->pixels;
    dc->extent = SIZE{1, 1};
    return Register(std::move(dc));
}

BOOL DeleteDC(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    {
        // FindDC has already released this mutex, which is not recursive. Erasing before the
        // delete means no lookup can return a freed object.
        std::lock_guard<std::mutex> lock(g_dcMutex);
        LiveDCs().erase(dc);
    }
    delete dc;
    return TRUE;
}

// Returns the new depth, starting at 1, which RestoreDC accepts as a level; 0 means failure. Only
// DcState is saved: the selected bitmap, extent and origin are not.
int SaveDC(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int saved)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || dc->saved.empty()) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // Negative values count back from the latest save: at depth 3, -1 gives level 3 and -3 gives
    // level 1. Zero would give level 4 and is refused.
    const int target = saved < 0 ? depth + saved + 1 : saved;
    if (target < 1 || target > depth) return FALSE;
    // Copied before the resize, which discards this level and all those saved after it.
    dc->state = dc->saved[static_cast<size_t>(target - 1)];
    dc->saved.resize(static_cast<size_t>(target - 1));
    ClipChanged(*dc);
    return TRUE;
}

// A null or unknown handle is answered for the screen rather than refused.
int GetDeviceCaps(HDC handle, int index)
{
    DeviceContext* dc = FindDC(handle);
    const int dpi = dc ? dc->dpi : GetScreenDpi();
    const SIZE extent = dc ? dc->extent : ScreenSize();
    const SIZE physical = dc && dc->physicalSize.cx > 0 ? dc->physicalSize : extent;
    switch (index) {
    case TECHNOLOGY: return dc && dc->kind == DeviceContext::Kind::Surface ? DT_RASPRINTER : DT_RASDISPLAY;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case HORZRES: return extent.cx;
    case VERTRES: return extent.cy;
    // Pixels to millimetres at 25.4 mm per inch: 960 pixels at 96 dpi give 960 * 254 / 960 = 254
    // mm.
    case HORZSIZE: return MulDiv(extent.cx, 254, dpi * 10);
    case VERTSIZE: return MulDiv(extent.cy, 254, dpi * 10);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0x7E99;  // bitmaps, stretching, DI bits, no palette
    case PHYSICALWIDTH: return physical.cx;
    case PHYSICALHEIGHT: return physical.cy;
    case PHYSICALOFFSETX: return dc ? dc->physicalOffset.x : 0;
    case PHYSICALOFFSETY: return dc ? dc->physicalOffset.y : 0;
    case SHADEBLENDCAPS: return 0x3F;  // constant and per-pixel alpha, gradients
    default: return 0;
    }
}

HWND WindowFromDC(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    return dc ? dc->hwnd : nullptr;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !object) return nullptr;
    auto found = GdiTable::Get().Find(object);
    if (!found) return nullptr;
    switch (found->type) {
    case OBJ_PEN: return Swap(dc->state.pen, std::static_pointer_cast<PenObject>(found));
    case OBJ_BRUSH: return Swap(dc->state.brush, std::static_pointer_cast<BrushObject>(found));
    case OBJ_FONT: return Swap(dc->state.font, std::static_pointer_cast<FontObject>(found));
    case OBJ_REGION:
        // A region becomes the application clip, and the result is the clip's type code cast to a
        // handle, not a previous object.
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(handle, static_cast<HRGN>(object))));
    case OBJ_BITMAP: {
        if (dc->kind != DeviceContext::Kind::Memory) return nullptr;
        auto bitmap = std::static_pointer_cast<BitmapObject>(found);
        // An ordinary bitmap belongs to one context at a time; selecting it again into the same
        // one is allowed. The stock bitmap may be in many at once.
        if (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != handle) return nullptr;
        HGDIOBJ old = dc->bitmap.get();
        // Every new memory DC starts with the shared stock bitmap, on whichever thread makes it:
        // its record stays untouched.
        if (dc->bitmap && !dc->bitmap->stock) dc->bitmap->selectedInto = nullptr;
        dc->bitmap = bitmap;
        // Set after the old bitmap's mark is cleared, so selecting the current bitmap again leaves
        // it marked.
        if (!bitmap->stock) bitmap->selectedInto = handle;
        dc->pixels = bitmap->pixels;
        dc->extent = SIZE{bitmap->pixels->Width(), bitmap->pixels->Height()};
        // The clip depends on the extent, which has just changed with the bitmap.
        ClipChanged(*dc);
        return old;
    }
    default:
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->state.pen.get();
    case OBJ_BRUSH: return dc->state.brush.get();
    case OBJ_FONT: return dc->state.font.get();
    case OBJ_BITMAP: return dc->bitmap.get();
    default: return nullptr;
    }
}

// ---- attributes ----------------------------------------------------------------------------------

namespace {
// One body for the simple attributes, with the field chosen by a pointer to member. Values are
// stored unchecked, and the cairo state is not marked stale because none of these fields feeds the
// clip.
template <class T>
T ExchangeAttribute(HDC handle, T DcState::*field, T value, T failure)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return failure;
    const T old = dc->state.*field;
    dc->state.*field = value;
    return old;
}

template <class T>
T ReadAttribute(HDC handle, T DcState::*field, T failure)
{
    DeviceContext* dc = FindDC(handle);
    return dc ? dc->state.*field : failure;
}
} // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) { return ExchangeAttribute(dc, &DcState::textColor, color, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return ReadAttribute(dc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF color) { return ExchangeAttribute(dc, &DcState::bkColor, color, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return ReadAttribute(dc, &DcState::bkColor, CLR_INVALID); }
int SetBkMode(HDC dc, int mode) { return ExchangeAttribute(dc, &DcState::bkMode, mode, 0); }
int GetBkMode(HDC dc) { return ReadAttribute(dc, &DcState::bkMode, 0); }
// Failure is all bits set, because 0 is a valid alignment (left and top).
UINT SetTextAlign(HDC dc, UINT align) { return ExchangeAttribute(dc, &DcState::textAlign, align, 0xFFFFFFFFu); }
UINT GetTextAlign(HDC dc) { return ReadAttribute(dc, &DcState::textAlign, 0xFFFFFFFFu); }
int SetStretchBltMode(HDC dc, int mode) { return ExchangeAttribute(dc, &DcState::stretchMode, mode, 0); }
int GetStretchBltMode(HDC dc) { return ReadAttribute(dc, &DcState::stretchMode, 0); }
int SetROP2(HDC dc, int mode) { return ExchangeAttribute(dc, &DcState::rop2, mode, 0); }
int GetROP2(HDC dc) { return ReadAttribute(dc, &DcState::rop2, 0); }
int SetPolyFillMode(HDC dc, int mode) { return ExchangeAttribute(dc, &DcState::polyFillMode, mode, 0); }
int GetPolyFillMode(HDC dc) { return ReadAttribute(dc, &DcState::polyFillMode, 0); }
COLORREF SetDCBrushColor(HDC dc, COLORREF color) { return ExchangeAttribute(dc, &DcState::dcBrushColor, color, CLR_INVALID); }
COLORREF SetDCPenColor(HDC dc, COLORREF color) { return ExchangeAttribute(dc, &DcState::dcPenColor, color, CLR_INVALID); }

int SetArcDirection(HDC handle, int direction)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || (direction != AD_CLOCKWISE && direction != AD_COUNTERCLOCKWISE)) return 0;
    const int old = dc->state.arcDirection;
    dc->state.arcDirection = direction;
    return old;
}

BOOL SetBrushOrgEx(HDC handle, int x, int y, POINT* old)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    if (old) *old = dc->state.brushOrigin;
    dc->state.brushOrigin = POINT{x, y};
    return TRUE;
}

// ---- mapping modes -------------------------------------------------------------------------------

int SetMapMode(HDC handle, int mode)
{
    DeviceContext* dc = FindDC(handle);
    // The range check relies on the mode constants running without gaps from MM_TEXT to
    // MM_ANISOTROPIC.
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    const int old = dc->state.mapMode;
    dc->state.mapMode = mode;
    if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
        // Coming from another mode, the extents start at 1:1; switching between the two scalable
        // modes keeps them, and isotropic mode then evens out the scales.
        if (old != MM_ISOTROPIC && old != MM_ANISOTROPIC) {
            dc->state.windowExt = SIZE{1, 1};
            dc->state.viewportExt = SIZE{1, 1};
        }
        AdjustIsotropic(dc->state);
    }
    return old;
}

int GetMapMode(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    return dc ? dc->state.mapMode : 0;
}

namespace {
// Sets or shifts an origin after handing back the old one. The clip needs no refresh, being stored
// in device coordinates that a moved origin does not affect.
BOOL SetPointField(HDC handle, POINT DcState::*field, int x, int y, POINT* old, bool offset)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    POINT& p = dc->state.*field;
    if (old) *old = p;
    if (offset) {
        p.x += x;
        p.y += y;
    } else {
        p = POINT{x, y};
    }
    return TRUE;
}

BOOL SetExtent(HDC handle, SIZE DcState::*field, int cx, int cy, SIZE* old)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    SIZE& s = dc->state.*field;
    if (old) *old = s;
    // Outside the scalable modes the call succeeds without changing the extent, though old is
    // still filled in.
    if (dc->state.mapMode != MM_ISOTROPIC && dc->state.mapMode != MM_ANISOTROPIC) return TRUE;
    if (cx == 0 || cy == 0) return FALSE;
    s = SIZE{cx, cy};
    // Runs for either extent, so changing the window extent can also shrink the viewport extent.
    AdjustIsotropic(dc->state);
    return TRUE;
}

BOOL GetField(HDC handle, POINT DcState::*field, POINT* out)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !out) return FALSE;
    *out = dc->state.*field;
    return TRUE;
}

BOOL GetExtent(HDC handle, SIZE DcState::*field, SIZE* out)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !out) return FALSE;
    *out = dc->state.*field;
    return TRUE;
}
} // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) { return SetPointField(dc, &DcState::viewportOrg, x, y, old, false); }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old) { return SetPointField(dc, &DcState::viewportOrg, dx, dy, old, true); }
BOOL GetViewportOrgEx(HDC dc, POINT* origin) { return GetField(dc, &DcState::viewportOrg, origin); }
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) { return SetPointField(dc, &DcState::windowOrg, x, y, old, false); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old) { return SetPointField(dc, &DcState::windowOrg, dx, dy, old, true); }
BOOL GetWindowOrgEx(HDC dc, POINT* origin) { return GetField(dc, &DcState::windowOrg, origin); }
BOOL SetViewportExtEx(HDC dc, int cx, int cy, SIZE* old) { return SetExtent(dc, &DcState::viewportExt, cx, cy, old); }
// In MM_ISOTROPIC the order matters, because a shrunken viewport does not grow back. From 1x1, a
// window of 100x50 then a viewport of 300x200 ends with 300x150; the reverse order ends with
// 200x100.
BOOL SetWindowExtEx(HDC dc, int cx, int cy, SIZE* old) { return SetExtent(dc, &DcState::windowExt, cx, cy, old); }
BOOL GetViewportExtEx(HDC dc, SIZE* extent) { return GetExtent(dc, &DcState::viewportExt, extent); }
BOOL GetWindowExtEx(HDC dc, SIZE* extent) { return GetExtent(dc, &DcState::windowExt, extent); }

BOOL LPtoDP(HDC handle, POINT* points, int count)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !points) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = ToDevicePoint(*dc, points[i].x, points[i].y);
    return TRUE;
}

BOOL DPtoLP(HDC handle, POINT* points, int count)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !points) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = ToLogicalPoint(*dc, points[i].x, points[i].y);
    return TRUE;
}

// ---- clipping ------------------------------------------------------------------------------------

namespace {
// With no application clip the whole extent stands in, giving the combining operations something
// to start from.
Region CurrentAppClip(const DeviceContext& dc)
{
    return dc.state.clip ? *dc.state.clip : Region(RECT{0, 0, dc.extent.cx, dc.extent.cy});
}
// Shared ending of the clip calls: marks the cairo clip stale and reports the type of the
// effective clip, so a window's system clip counts too.
int ClipType(DeviceContext& dc)
{
    ClipChanged(dc);
    return EffectiveClip(dc).Type();
}
} // namespace

int SelectClipRgn(HDC dc, HRGN region)
{
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC handle, HRGN region, int mode)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return RGN_ERROR;
    if (!region) {
        // A null region means no application clip, which makes sense only for a copy; every other
        // mode needs an operand.
        if (mode != RGN_COPY) return RGN_ERROR;
        dc->state.clip.reset();
        return ClipType(*dc);
    }
    auto r = FindGdi<RegionObject>(region);
    if (!r) return RGN_ERROR;
    // Works on a separate value, so an unknown mode returns an error with the context's clip
    // unchanged.
    Region clip = CurrentAppClip(*dc);
    switch (mode) {
    case RGN_COPY: clip = r->region; break;
    case RGN_AND: clip.Intersect(r->region); break;
    case RGN_OR: clip.Union(r->region); break;
    case RGN_XOR: clip.Xor(r->region); break;
    case RGN_DIFF: clip.Subtract(r->region); break;
    default: return RGN_ERROR;
    }
    dc->state.clip = std::move(clip);
    return ClipType(*dc);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return RGN_ERROR;
    Region clip = CurrentAppClip(*dc);
    // The rectangle is logical but the clip is kept in device coordinates, so later mapping
    // changes do not move it.
    clip.Intersect(Region(ToDeviceRect(*dc, RECT{left, top, right, bottom})));
    dc->state.clip = std::move(clip);
    return ClipType(*dc);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return RGN_ERROR;
    Region clip = CurrentAppClip(*dc);
    clip.Subtract(Region(ToDeviceRect(*dc, RECT{left, top, right, bottom})));
    dc->state.clip = std::move(clip);
    return ClipType(*dc);
}

int OffsetClipRgn(HDC handle, int dx, int dy)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return RGN_ERROR;
    if (dc->state.clip) {
        // Maps the offset as the difference of two points, so the origins cancel and only the
        // scale remains. In MM_LOENGLISH at 96 dpi, (0,100) moves the clip by -96 pixels
        // vertically.
        const POINT a = ToDevicePoint(*dc, 0, 0);
        const POINT b = ToDevicePoint(*dc, dx, dy);
        dc->state.clip->Offset(b.x - a.x, b.y - a.y);
    }
    return ClipType(*dc);
}

// Gives the effective clip's bounds in logical coordinates, sorting the corners because the
// mapping may flip an axis.
int GetClipBox(HDC handle, RECT* rect)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect) return RGN_ERROR;
    const Region clip = EffectiveClip(*dc);
    const RECT b = clip.Bounds();
    const POINT a = ToLogicalPoint(*dc, b.left, b.top);
    const POINT c = ToLogicalPoint(*dc, b.right, b.bottom);
    *rect = RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    return clip.Type();
}

// Reports only the application's clip, not the window's system clip: 1 when copied, 0 when none is
// set (the region stays as it was), -1 for a bad handle.
int GetClipRgn(HDC handle, HRGN region)
{
    DeviceContext* dc = FindDC(handle);
    auto r = FindGdi<RegionObject>(region);
    if (!dc || !r) return -1;
    if (!dc->state.clip) return 0;
    r->region = *dc->state.clip;
    return 1;
}

BOOL PtVisible(HDC handle, int x, int y)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    const POINT p = ToDevicePoint(*dc, x, y);
    return EffectiveClip(*dc).Contains(p.x, p.y) ? TRUE : FALSE;
}

// True as soon as any part of the mapped rectangle meets the effective clip; it need not lie
// wholly inside.
BOOL RectVisible(HDC handle, const RECT* rect)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect) return FALSE;
    return EffectiveClip(*dc).Overlaps(ToDeviceRect(*dc, *rect)) ? TRUE : FALSE;
}
