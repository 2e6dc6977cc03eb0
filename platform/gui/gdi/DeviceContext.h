#pragma once
// Inside the device context: the state behind an HDC and the helpers the drawing functions
// share. Not for use outside platform/gui.
//
// Coordinates: logical (what callers pass) -> device (the DC's own pixels, by the mapping mode)
// -> target (pixels of the surface, device + origin). Cairo's user space is device space.
#include <memory>
#include <optional>
#include <vector>

#include "platform/gui/gdi/GdiObjects.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/WinUser.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform::gui {

struct DcState {
    std::shared_ptr<PenObject> pen;
    std::shared_ptr<BrushObject> brush;
    std::shared_ptr<FontObject> font;
    COLORREF textColor = 0;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = 0;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    POINT position{};
    POINT brushOrigin{};
    int mapMode = MM_TEXT;
    POINT windowOrg{};
    POINT viewportOrg{};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    std::optional<Region> clip;  // device coordinates; none: the whole DC
};

// What a kind of DC keeps beside the drawing state (a printer DC's job); freed with the DC.
struct DcAttachment {
    virtual ~DcAttachment() = default;
};

struct DeviceContext {
    enum class Kind { Window, Memory, Surface };
    Kind kind = Kind::Memory;
    HWND hwnd = nullptr;
    std::shared_ptr<PixelSurface> pixels;   // the surface drawn on (window or selected bitmap)
    std::shared_ptr<BitmapObject> bitmap;   // memory DC: the selected bitmap
    cairo_surface_t* external = nullptr;    // surface DC (for example a PDF page): not owned
    POINT origin{};                          // device (0, 0) in target pixels
    SIZE extent{};                           // device area
    std::optional<Region> systemClip;       // device coordinates; none: the whole extent
    RECT screenArea{};                       // window DC: what it may change on the screen
    DcState state;
    std::vector<DcState> saved;
    cairo_t* cr = nullptr;
    bool crStale = true;  // clip or target changed since cr was set up
    int dpi = 96;
    SIZE physicalSize{};  // surface DC: paper size in device pixels (0: the extent)
    POINT physicalOffset{};
    std::unique_ptr<DcAttachment> attachment;

    ~DeviceContext();
};

DeviceContext* FindDC(HDC dc);
HDC HandleOf(DeviceContext* dc);
HDC CreateWindowDeviceContext(HWND hwnd, bool wholeWindow, const RECT* clipClient);
void ReleaseWindowDeviceContext(HDC dc);
// The surface cairo draws on.
cairo_surface_t* TargetSurface(DeviceContext& dc);
// A cairo context on the DC's target with the clip set and device coordinates as user space.
cairo_t* PrepareCairo(DeviceContext& dc);
// Drawing is about to cover deviceRect with opaque colour: when that is every pixel of the DC's
// bitmap, a new bitmap need not be cleared first. Call before PrepareCairo.
void WillCover(DeviceContext& dc, const RECT& deviceRect);
// Marks the target changed after drawing.
void Touched(DeviceContext& dc);
void ClipChanged(DeviceContext& dc);
// The region drawing is confined to, in device coordinates.
Region EffectiveClip(const DeviceContext& dc);

// Mapping between logical and device coordinates.
double ScaleX(const DeviceContext& dc);
double ScaleY(const DeviceContext& dc);
void ToDevice(const DeviceContext& dc, double& x, double& y);
POINT ToDevicePoint(const DeviceContext& dc, int x, int y);
RECT ToDeviceRect(const DeviceContext& dc, const RECT& r);  // normalised
POINT ToLogicalPoint(const DeviceContext& dc, int x, int y);
int ToDeviceLength(const DeviceContext& dc, int length);  // along y; at least 1 for a non-zero length

void SetSourceColor(cairo_t* cr, COLORREF color);
// Fills the cairo path with a brush (solid, hatched or pattern); false for the null brush.
bool FillWithBrush(DeviceContext& dc, cairo_t* cr, const BrushObject& brush);
// Strokes the cairo path with the DC's pen; false for the null pen.
bool StrokeWithPen(DeviceContext& dc, cairo_t* cr);
// Device width of the current pen (0 for the null pen).
int PenWidth(const DeviceContext& dc);

} // namespace platform::gui
