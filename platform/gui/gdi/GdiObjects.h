#pragma once
// Inside the device context: the objects behind pen, brush, font, bitmap and region handles,
// and the table of live handles. A handle is the address of its object; DeleteObject takes it
// out of the table, and a DC that still has it selected keeps the object until it lets go.
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gui/gdi/PixelSurface.h"
#include "platform/gui/gdi/Region.h"
#include "platform/gui/WinGdi.h"

namespace platform::gui {

struct FontFace;  // a font at one device size, made by the text code
void DestroyFontFace(FontFace* face);

struct GdiObject {
    explicit GdiObject(int objectType) : type(objectType) {}
    virtual ~GdiObject() = default;
    const int type;  // OBJ_PEN ...
    bool stock = false;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(OBJ_PEN) {}
    int style = PS_SOLID;  // with end cap and join bits for geometric pens
    int width = 1;
    COLORREF color = 0;
    bool dcPen = false;  // DC_PEN: the colour comes from the DC
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    std::shared_ptr<PixelSurface> pattern;
    bool dcBrush = false;  // DC_BRUSH: the colour comes from the DC
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(OBJ_FONT) {}
    ~FontObject() override;
    LOGFONT logFont{};
    std::mutex mutex;
    std::map<long, FontFace*> faces;  // by device scale; made on first use
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(OBJ_BITMAP) {}
    std::shared_ptr<PixelSurface> pixels;
    HDC selectedInto = nullptr;
    SIZE dimension{};  // SetBitmapDimensionEx, in 0.1 mm
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(OBJ_REGION) {}
    Region region;
};

class GdiTable {
public:
    static GdiTable& Get();
    HGDIOBJ Add(std::shared_ptr<GdiObject> object);
    std::shared_ptr<GdiObject> Find(HGDIOBJ handle);
    bool Remove(HGDIOBJ handle);

private:
    std::mutex m_mutex;
    std::unordered_map<HGDIOBJ, std::shared_ptr<GdiObject>> m_objects;
};

template <class T>
std::shared_ptr<T> FindGdi(HGDIOBJ handle)
{
    auto object = GdiTable::Get().Find(handle);
    return std::dynamic_pointer_cast<T>(object);
}

std::shared_ptr<PenObject> StockPen(int index);
std::shared_ptr<BrushObject> StockBrush(int index);
std::shared_ptr<FontObject> StockFont(int index);
// The brush of a system colour (GetSysColorBrush), or of (HBRUSH)(COLOR_xxx + 1).
std::shared_ptr<BrushObject> BrushFromHandle(HBRUSH brush);
std::shared_ptr<BitmapObject> StockBitmap();

} // namespace platform::gui
