// The installed resource tables, their lookup by number, and bitmaps and icons made from them.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gui/gdi/CGdiObject.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/WinUser.h"

namespace platform::gui {

namespace {

// One atomic pointer holds the whole set, so a reader on another thread sees either the old tables
// or the new ones. The data is not copied: the tables and the arrays behind them must outlive
// every pointer the lookups hand out.
std::atomic<const ResourceTables*> g_tables{nullptr};

// Binary search, so the array must ascend by id. With ids 10, 20, 30 a search for 25 stops at 30,
// and the final comparison turns that into null. Id 0 means no resource, which lets callers pass a
// failed ResourceNumber result straight in.
template <class T>
const T* FindById(const T* items, size_t count, UINT id)
{
    if (!items || id == 0) return nullptr;
    const T* end = items + count;
    const T* it = std::lower_bound(items, end, id, [](const T& item, UINT key) { return item.id < key; });
    return it != end && it->id == id ? it : nullptr;
}

// A bitmap whose fourth byte is alpha, premultiplied.
HBITMAP AlphaBitmap(const uint32_t* premultiplied, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, the order in which the pixel arrays are
    // stored.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, 0, &bits, nullptr, 0);
    if (bitmap) SetBitmapBits(bitmap, static_cast<DWORD>(width) * height * 4, premultiplied);
    return bitmap;
}

std::vector<uint32_t> Premultiplied(const uint32_t* pixels, size_t count);

HBITMAP BitmapOf(const ImageResource& image)
{
    // Without alpha the stored pixels go in unchanged. With alpha they are multiplied first,
    // because AlphaBlend expects premultiplied colours.
    if (!image.hasAlpha) return CreateBitmap(image.width, image.height, 1, 32, image.pixels);
    const auto pixels = Premultiplied(image.pixels, static_cast<size_t>(image.width) * image.height);
    return AlphaBitmap(pixels.data(), image.width, image.height);
}

// Icons: a 32-bit bitmap with premultiplied alpha, drawn with AlphaBlend.
struct IconRecord {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
    // Set for the icons LoadIcon keeps by id; DestroyIcon leaves those in place.
    bool shared = false;
};

// The mutex guards both maps and the counter. An icon handle is a key into the map, not an
// address, so an unknown or destroyed handle is simply not found.
struct IconTable {
    std::mutex mutex;
    std::map<uintptr_t, IconRecord> icons;
    std::map<UINT, HICON> sharedById;
    uintptr_t next = 0x100000;  // above the pseudo handles of the standard cursors
};

IconTable& Icons()
{
    static IconTable table;
    return table;
}

// Copies the pixels into a bitmap the table then owns, and returns null if that bitmap can't be
// made. It takes the table's mutex itself, so a caller must not hold it.
HICON AddIcon(std::vector<uint32_t> premultiplied, int width, int height, bool shared)
{
    HBITMAP bitmap = AlphaBitmap(premultiplied.data(), width, height);
    if (!bitmap) return nullptr;
    IconTable& table = Icons();
    std::lock_guard<std::mutex> lock(table.mutex);
    const uintptr_t handle = table.next;
    // Handles run 0x100000, 0x100004, 0x100008 and so on. Destroying an icon does not give its
    // number back, so an old handle does not come to mean a newer icon.
    table.next += 4;
    table.icons[handle] = IconRecord{bitmap, width, height, shared};
    return reinterpret_cast<HICON>(handle);
}

std::vector<uint32_t> Premultiplied(const uint32_t* pixels, size_t count)
{
    std::vector<uint32_t> out(pixels, pixels + count);
    for (uint32_t& p : out) {
        const uint32_t a = p >> 24;
        // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100. Alpha 255 leaves a colour as it was and alpha 0 makes it 0.
        auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
        p = (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
    }
    return out;
}

// Pixels with alpha are premultiplied; pixels without take 0x800080 as transparent.
std::vector<uint32_t> IconPixels(const uint32_t* pixels, size_t count, bool hasAlpha)
{
    if (hasAlpha) return Premultiplied(pixels, count);
    std::vector<uint32_t> out(pixels, pixels + count);
    // The comparison ignores the top byte. A match becomes 0, fully transparent; other pixels get
    // alpha 255, and at that alpha premultiplied and plain colours are the same.
    for (uint32_t& p : out) p = (p & 0x00FFFFFF) == 0x800080 ? 0 : (p | 0xFF000000);
    return out;
}

// Hands out a copy of the record so that drawing can go on without the lock. The bitmap in it
// still belongs to the table, so the icon must not be destroyed while the copy is in use.
bool FindIcon(HICON icon, IconRecord& out)
{
    IconTable& table = Icons();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.icons.find(reinterpret_cast<uintptr_t>(icon));
    if (it == table.icons.end()) return false;
    out = it->second;
    return true;
}

// The source stays the caller's and the result becomes the caller's to delete.
HBITMAP ScaledCopy(HBITMAP source, int width, int height, int cx, int cy, bool alpha)
{
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    const std::vector<uint32_t> clear(static_cast<size_t>(cx) * cy, 0);
    HBITMAP scaled = alpha ? AlphaBitmap(clear.data(), cx, cy) : CreateBitmap(cx, cy, 1, 32, nullptr);
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, scaled);
    // COLORONCOLOR drops or repeats whole pixels instead of mixing neighbours.
    SetStretchBltMode(to, COLORONCOLOR);
    StretchBlt(to, 0, 0, cx, cy, from, 0, 0, width, height, SRCCOPY);
    // Both bitmaps leave their device contexts before those are deleted; the caller can then
    // delete the source or select the result elsewhere.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    return scaled;
}

} // namespace

void InstallResources(const ResourceTables* tables)
{
    g_tables = tables;
    // CBitmap loads through the global LoadBitmap below, so both find the same images. Installing
    // null tables takes the loader away again.
    CBitmap::ResourceLoader loader = [](UINT id) { return ::LoadBitmap(nullptr, MAKEINTRESOURCE(id)); };
    CBitmap::SetResourceLoader(tables ? loader : nullptr);
}

const ResourceTables* GetResources()
{
    return g_tables;
}

const DialogResource* FindDialogTemplate(UINT id)
{
    // The pointer is read once, so the null test and the search use the same tables even if
    // InstallResources runs in between. The other lookups do the same.
    const ResourceTables* t = g_tables;
    return t ? FindById(t->dialogs, t->dialogCount, id) : nullptr;
}

const MenuResource* FindMenuResource(UINT id)
{
    const ResourceTables* t = g_tables;
    return t ? FindById(t->menus, t->menuCount, id) : nullptr;
}

const AcceleratorResource* FindAcceleratorResource(UINT id)
{
    const ResourceTables* t = g_tables;
    return t ? FindById(t->accelerators, t->acceleratorCount, id) : nullptr;
}

const ImageResource* FindBitmapResource(UINT id)
{
    const ResourceTables* t = g_tables;
    return t ? FindById(t->bitmaps, t->bitmapCount, id) : nullptr;
}

const ImageResource* FindIconResource(UINT id)
{
    const ResourceTables* t = g_tables;
    return t ? FindById(t->icons, t->iconCount, id) : nullptr;
}

// Accepts a number packed into the pointer or a text such as "#123". "#12x", "#0", "#70000" and
// plain names give 0, which the lookups treat as not found.
UINT ResourceNumber(LPCSTR name)
{
    if (!name) return 0;
    if (IS_INTRESOURCE(name)) return static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
    if (name[0] != '#') return 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(name + 1, &end, 10);
    return end && *end == '\0' && value > 0 && value < 65536 ? static_cast<UINT>(value) : 0;
}

} // namespace platform::gui

using namespace platform::gui;

// Each call makes a new bitmap, which the caller must delete.
HBITMAP LoadBitmap(HINSTANCE, LPCSTR name)
{
    const ImageResource* image = FindBitmapResource(ResourceNumber(name));
    return image ? BitmapOf(*image) : nullptr;
}

// Repeated calls with one id return the same handle. The map is checked, the icon is built without
// the lock, and the map is checked again when the icon is entered.
HICON LoadIcon(HINSTANCE, LPCSTR name)
{
    const UINT id = ResourceNumber(name);
    const ImageResource* image = FindIconResource(id);
    if (!image) return nullptr;
    {
        IconTable& table = Icons();
        std::lock_guard<std::mutex> lock(table.mutex);
        auto it = table.sharedById.find(id);
        if (it != table.sharedById.end()) return it->second;
    }
    // The lock has to be released by now: AddIcon locks the same mutex, which is not recursive.
    HICON icon = AddIcon(IconPixels(image->pixels, static_cast<size_t>(image->width) * image->height, image->hasAlpha),
                         image->width, image->height, true);
    IconTable& table = Icons();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto [it, added] = table.sharedById.emplace(id, icon);
    if (!added && icon != it->second) {  // another thread was first: keep its icon
        DeleteObject(table.icons[reinterpret_cast<uintptr_t>(icon)].bitmap);
        table.icons.erase(reinterpret_cast<uintptr_t>(icon));
    }
    return it->second;
}

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (flags & LR_LOADFROMFILE) return nullptr;
    const UINT id = ResourceNumber(name);
    if (type == IMAGE_BITMAP) {
        const ImageResource* image = FindBitmapResource(id);
        if (!image) return nullptr;
        HBITMAP bitmap = BitmapOf(*image);
        // A size of 0 or less means the image's own, for each axis alone. A 32 x 32 image asked
        // for as 16 x 0 comes out 16 x 32; proportions are not kept.
        if ((cx <= 0 || cx == image->width) && (cy <= 0 || cy == image->height)) return bitmap;
        HBITMAP scaled = ScaledCopy(bitmap, image->width, image->height, cx > 0 ? cx : image->width,
                                    cy > 0 ? cy : image->height, image->hasAlpha);
        DeleteObject(bitmap);
        return scaled;
    }
    if (type != IMAGE_ICON) return nullptr;
    const ImageResource* image = FindIconResource(id);
    if (!image) return nullptr;
    const bool natural = (cx <= 0 || cx == image->width) && (cy <= 0 || cy == image->height);
    // Only the natural size is shared. Another size makes a separate icon on each call, even with
    // LR_SHARED, and the caller destroys it.
    if ((flags & LR_SHARED) && natural) return LoadIcon(instance, name);
    auto pixels = IconPixels(image->pixels, static_cast<size_t>(image->width) * image->height, image->hasAlpha);
    if (natural) return AddIcon(std::move(pixels), image->width, image->height, false);
    HBITMAP full = AlphaBitmap(pixels.data(), image->width, image->height);
    const int w = cx > 0 ? cx : image->width;
    const int h = cy > 0 ? cy : image->height;
    HBITMAP scaled = ScaledCopy(full, image->width, image->height, w, h, true);
    DeleteObject(full);
    // AddIcon takes pixels rather than a bitmap, so the scaled ones are read back. They were
    // premultiplied before scaling and must not be multiplied again.
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
    GetBitmapBits(scaled, static_cast<LONG>(bits.size() * 4), bits.data());
    DeleteObject(scaled);
    return AddIcon(std::move(bits), w, h, false);
}

// The colour bitmap is only read and stays the caller's; the mask is not used.
HICON CreateIconIndirect(PICONINFO info)
{
    if (!info || !info->hbmColor) return nullptr;
    BITMAP bm{};
    if (!GetObject(info->hbmColor, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
    std::vector<uint32_t> bits(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    GetBitmapBits(info->hbmColor, static_cast<LONG>(bits.size() * 4), bits.data());
    // A bitmap without alpha holds 0 or 255 in every fourth byte; anything between means alpha.
    const bool hasAlpha = std::any_of(bits.begin(), bits.end(), [](uint32_t p) { return (p >> 24) != 0 && (p >> 24) != 255; });
    if (hasAlpha) return AddIcon(std::move(bits), bm.bmWidth, bm.bmHeight, false);  // premultiplied already
    return AddIcon(IconPixels(bits.data(), bits.size(), false), bm.bmWidth, bm.bmHeight, false);
}

// An unknown handle, or one already destroyed, gives FALSE.
BOOL DestroyIcon(HICON icon)
{
    IconTable& table = Icons();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.icons.find(reinterpret_cast<uintptr_t>(icon));
    if (it == table.icons.end()) return FALSE;
    if (it->second.shared) return TRUE;  // shared icons live as long as the program
    DeleteObject(it->second.bitmap);
    table.icons.erase(it);
    return TRUE;
}

BOOL GetIconInfo(HICON icon, PICONINFO info)
{
    IconRecord record;
    if (!info || !FindIcon(icon, record)) return FALSE;
    std::vector<uint32_t> bits(static_cast<size_t>(record.width) * record.height);
    GetBitmapBits(record.bitmap, static_cast<LONG>(bits.size() * 4), bits.data());
    info->fIcon = TRUE;
    // The hot spot is reported as the centre: 16, 16 for a 32 x 32 icon.
    info->xHotspot = static_cast<DWORD>(record.width / 2);
    info->yHotspot = static_cast<DWORD>(record.height / 2);
    info->hbmMask = nullptr;
    // A fresh copy that the caller must delete; the icon keeps its own bitmap.
    info->hbmColor = AlphaBitmap(bits.data(), record.width, record.height);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH background, UINT)
{
    IconRecord record;
    if (!dc || !FindIcon(icon, record)) return FALSE;
    if (cx <= 0) cx = record.width;
    if (cy <= 0) cy = record.height;
    // The background goes down first because the icon's translucent pixels blend with what is
    // already there.
    if (background) {
        RECT r{x, y, x + cx, y + cy};
        FillRect(dc, &r, background);
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, record.bitmap);
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    // Scaling to cx by cy happens in this call, so the stored bitmap keeps its natural size.
    const BOOL ok = AlphaBlend(dc, x, y, cx, cy, source, 0, 0, record.width, record.height, blend);
    SelectObject(source, old);
    DeleteDC(source);
    return ok;
}
