/*
 * Keeps each image list as one wide ARGB strip, with image i starting at column i * cx. Adding and
 * replacing both go through Store, which grows the strip with Reserve, turns masks into alpha 0
 * and writes the pixels. Drawing shifts the whole strip under a clip one image wide. Handles are
 * keys into a map guarded by g_listMutex, and the functions look their list up there before
 * working on it. CImageList owns one handle and forwards to these functions.
 */
#include "platform/gui/gdi/CImageList.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/DeviceContext.h"
#include "platform/gui/gdi/GdiObjects.h"

namespace platform::gui {

namespace {

// The images side by side in one ARGB surface; masked pixels have alpha 0.
struct ImageList {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    // Least number of spare slots Reserve asks for when the strip is full.
    int grow = 4;
    int count = 0;
    COLORREF background = CLR_NONE;
    std::shared_ptr<PixelSurface> images;
    HBITMAP imageBitmap = nullptr;  // made for GetImageInfo
    HBITMAP maskBitmap = nullptr;

    // The bitmaps handed out through ImageList_GetImageInfo belong to the list, so their handles
    // end with it.
    ~ImageList()
    {
        if (imageBitmap) ::DeleteObject(imageBitmap);
        if (maskBitmap) ::DeleteObject(maskBitmap);
    }
    int Capacity() const { return images ? images->Width() / std::max(1, cx) : 0; }
    // False, with the images as they were, when a strip of that many images cannot be made.
    bool Reserve(int needed)
    {
        if (needed <= Capacity()) return true;
        // Grows by at least `grow` slots so that single adds do not copy the strip each time. With
        // cx 16, room for 4 and grow 4, asking for 5 gives max(5, 8) * 16 = 128 pixels. The
        // product is 64-bit because it may pass int before it is cut to kMaxSurfaceSide.
        const long long wanted = std::max<long long>(needed, Capacity() + std::max(1, grow)) * cx;
        auto larger = PixelSurface::Create(int(std::min<long long>(wanted, kMaxSurfaceSide)), cy, true);
        // The cut above may leave less than was asked for; that counts as failure, before `images`
        // is touched.
        if (!larger || larger->Width() < needed * static_cast<long long>(cx)) return false;
        // Copied row by row, since the wider strip has a longer stride. Pointers from Pixel into
        // the old strip must not be kept across this.
        if (images) {
            for (int y = 0; y < cy; ++y)
                std::memcpy(larger->Data() + static_cast<ptrdiff_t>(y) * larger->Stride(),
                            images->Data() + static_cast<ptrdiff_t>(y) * images->Stride(),
                            static_cast<size_t>(images->Width()) * 4);
            larger->Changed();
        }
        images = larger;
        return true;
    }
    uint32_t* Pixel(int index, int x, int y)
    {
        // The stride is in bytes, so the row is found first and the column then counted in pixels:
        // index 2, cx 16, x 3 is column 35. Nothing is range-checked; callers stay within what
        // Reserve made.
        return reinterpret_cast<uint32_t*>(images->Data() + static_cast<ptrdiff_t>(y) * images->Stride()) + index * cx + x;
    }
};

// Guards the map only, not the lists in it.
std::mutex g_listMutex;
std::unordered_map<HIMAGELIST, std::unique_ptr<ImageList>>& Lists()
{
    static std::unordered_map<HIMAGELIST, std::unique_ptr<ImageList>> lists;
    return lists;
}

ImageList* Find(HIMAGELIST handle)
{
    // The lock ends with the lookup. The pointer stays good while other lists come and go, because
    // the map holds unique_ptrs, but not past ImageList_Destroy of this handle.
    std::lock_guard<std::mutex> lock(g_listMutex);
    auto it = Lists().find(handle);
    return it == Lists().end() ? nullptr : it->second.get();
}

uint32_t Rgb(uint32_t pixel)
{
    return pixel & 0x00FFFFFF;
}

uint32_t KeyRgb(COLORREF color)
{
    // COLORREF keeps red in the low byte and the strip keeps blue there, so the bytes change
    // places: 0x000000FF (red) becomes 0x00FF0000.
    return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

// Copies the images of a strip into slots from `first` on. mask: a mask bitmap (white: not part
// of the image), or a mask colour when maskBitmap is null.
bool Store(ImageList& list, int first, HBITMAP image, HBITMAP mask, COLORREF maskColor, bool useColor, int limit)
{
    auto source = FindGdi<BitmapObject>(image);
    if (!source || list.cx <= 0 || list.cy <= 0) return false;
    auto maskSource = mask ? FindGdi<BitmapObject>(mask) : nullptr;
    const int fits = source->pixels->Width() / list.cx;
    // A limit of 0 takes all whole images in the strip; ImageList_Replace passes 1. Columns left
    // over at the right are dropped.
    const int n = limit > 0 ? std::min(fits, limit) : fits;
    if (n <= 0) return false;
    // Must come before any call of Pixel, as it may put a new surface in place.
    if (!list.Reserve(first + n)) return false;
    const bool masked = (list.flags & ILC_MASK) != 0;
    // 0xFE strips the ILC_MASK bit and leaves the colour depth. Source alpha survives only in an
    // ILC_COLOR32 list; in others each unmasked pixel is made opaque.
    const bool keepAlpha = source->pixels->HasAlpha() && (list.flags & 0xFE) == ILC_COLOR32;
    const uint8_t* src = source->pixels->Data();
    const int stride = source->pixels->Stride();
    const uint8_t* msk = maskSource ? maskSource->pixels->Data() : nullptr;
    const int maskStride = maskSource ? maskSource->pixels->Stride() : 0;
    const uint32_t key = KeyRgb(maskColor);
    for (int i = 0; i < n; ++i) {
        for (int y = 0; y < list.cy; ++y) {
            for (int x = 0; x < list.cx; ++x) {
                const int sx = i * list.cx + x;
                uint32_t pixel = 0;
                // Rows below the end of a shorter source read as 0, which the last step turns
                // opaque black unless they are masked or alpha is kept.
                if (y < source->pixels->Height()) pixel = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * stride)[sx];
                bool transparent = false;
                if (masked && useColor) transparent = Rgb(pixel) == key;
                // Where the mask bitmap covers the pixel it decides alone; any colour but black
                // means transparent.
                if (masked && msk && y < maskSource->pixels->Height() && sx < maskSource->pixels->Width())
                    transparent = Rgb(reinterpret_cast<const uint32_t*>(msk + static_cast<ptrdiff_t>(y) * maskStride)[sx]) != 0;
                // The whole pixel is cleared, not just its alpha, because the surface is
                // premultiplied and colour without alpha would still show when drawn.
                if (transparent) pixel = 0;
                else if (!keepAlpha) pixel |= 0xFF000000u;
                *list.Pixel(first + i, x, y) = pixel;
            }
        }
    }
    list.images->Changed();
    return true;
}

int AddImages(HIMAGELIST handle, HBITMAP image, HBITMAP mask, COLORREF maskColor, bool useColor)
{
    ImageList* list = Find(handle);
    if (!list) return -1;
    auto source = FindGdi<BitmapObject>(image);
    if (!source) return -1;
    const int first = list->count;
    if (!Store(*list, first, image, mask, maskColor, useColor, 0)) return -1;
    // The same quotient Store used with limit 0, so the count matches the slots written: a
    // 70-pixel strip with cx 16 adds 4. It rises only after Store succeeded.
    list->count += source->pixels->Width() / list->cx;
    return first;
}

// A bitmap of the list's images (or their mask), made again each time it is asked for.
HBITMAP MakeInfoBitmap(ImageList& list, bool mask)
{
    HBITMAP& slot = mask ? list.maskBitmap : list.imageBitmap;
    // The handle from an earlier ImageList_GetImageInfo call dies here, so callers must not keep
    // it across a second call.
    if (slot) ::DeleteObject(slot);
    // At least 1 x 1, so that an empty list still asks for a bitmap with a size.
    slot = ::CreateBitmap(std::max(1, list.count * list.cx), std::max(1, list.cy), 1, 32, nullptr);
    auto target = FindGdi<BitmapObject>(slot);
    for (int y = 0; y < list.cy; ++y)
        for (int x = 0; x < list.count * list.cx; ++x) {
            // x runs past cx on purpose: from image 0 it walks through all images of the row.
            // Transparent pixels come out black in the picture and white in the mask, the same
            // convention Store reads.
            const uint32_t pixel = *list.Pixel(0, x, y);
            const bool transparent = (pixel >> 24) == 0;
            auto* d = reinterpret_cast<uint32_t*>(target->pixels->Data() + static_cast<ptrdiff_t>(y) * target->pixels->Stride()) + x;
            *d = mask ? (transparent ? 0xFFFFFFFFu : 0xFF000000u) : (transparent ? 0xFF000000u : pixel | 0xFF000000u);
        }
    target->pixels->Changed();
    return slot;
}

} // namespace

} // namespace platform::gui

using namespace platform::gui;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    if (cx <= 0 || cy <= 0) return nullptr;
    auto list = std::make_unique<ImageList>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    list->grow = std::max(1, grow);
    if (!list->Reserve(std::max(1, initial))) return nullptr;
    // The object's own address is the handle, taken before the pointer moves into the map.
    auto handle = reinterpret_cast<HIMAGELIST>(list.get());
    std::lock_guard<std::mutex> lock(g_listMutex);
    Lists()[handle] = std::move(list);
    return handle;
}

BOOL ImageList_Destroy(HIMAGELIST handle)
{
    // Declared before the lock, so it is destroyed after the unlock and the bitmaps are deleted
    // outside the mutex.
    std::unique_ptr<ImageList> gone;
    std::lock_guard<std::mutex> lock(g_listMutex);
    auto it = Lists().find(handle);
    if (it == Lists().end()) return FALSE;
    gone = std::move(it->second);
    Lists().erase(it);
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    return AddImages(list, image, mask, 0, false);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor)
{
    return AddImages(list, image, nullptr, maskColor, true);
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask)
{
    ImageList* list = Find(handle);
    if (!list || index < 0 || index >= list->count) return FALSE;
    return Store(*list, index, image, mask, 0, false, 1) ? TRUE : FALSE;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index)
{
    ImageList* list = Find(handle);
    if (!list) return FALSE;
    if (index < 0) {
        list->count = 0;
        return TRUE;
    }
    if (index >= list->count) return FALSE;
    // Closes the gap by moving each later image one slot left, row by row. Removing 1 of 4 moves 2
    // to 1 and 3 to 2, so indices above the removed one drop by one. The strip keeps its size.
    for (int i = index; i + 1 < list->count; ++i)
        for (int y = 0; y < list->cy; ++y)
            std::memmove(list->Pixel(i, 0, y), list->Pixel(i + 1, 0, y), static_cast<size_t>(list->cx) * 4);
    --list->count;
    list->images->Changed();
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle)
{
    ImageList* list = Find(handle);
    return list ? list->count : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST handle, UINT count)
{
    ImageList* list = Find(handle);
    if (!list) return FALSE;
    if (!list->Reserve(static_cast<int>(count))) return FALSE;
    // Only the count changes. No pixels are written, so slots gained this way are to be filled
    // with ImageList_Replace.
    list->count = static_cast<int>(count);
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy)
{
    ImageList* list = Find(handle);
    if (!list) return FALSE;
    if (cx) *cx = list->cx;
    if (cy) *cy = list->cy;
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color)
{
    ImageList* list = Find(handle);
    if (!list) return CLR_NONE;
    const COLORREF old = list->background;
    list->background = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle)
{
    ImageList* list = Find(handle);
    return list ? list->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC handleDc, int x, int y, int cx, int cy, COLORREF background,
                      COLORREF foreground, UINT style)
{
    ImageList* list = Find(handle);
    DeviceContext* dc = FindDC(handleDc);
    if (!list || !dc || index < 0 || index >= list->count) return FALSE;
    cairo_t* cr = PrepareCairo(*dc);
    if (!cr) return FALSE;
    // A given size can only crop the image, never stretch it.
    const int w = cx > 0 ? std::min(cx, list->cx) : list->cx;
    const int h = cy > 0 ? std::min(cy, list->cy) : list->cy;
    if (background == CLR_DEFAULT) background = list->background;
    // Comes after the default is resolved, so ILD_TRANSPARENT wins over the list's background and
    // over a given colour.
    if (style & ILD_TRANSPARENT) background = CLR_NONE;
    const POINT p = ToDevicePoint(*dc, x, y);
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, p.x, p.y, w, h);
    cairo_clip(cr);
    if (style & ILD_MASK) {
        // The mask: black where the image is, white elsewhere.
        SetSourceColor(cr, RGB(255, 255, 255));
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_mask_surface(cr, list->images->Get(), p.x - index * list->cx, p.y);
    } else {
        if (background != CLR_NONE) {
            SetSourceColor(cr, background);
            cairo_paint(cr);
        }
        // The strip is placed so that the wanted image lands on p, and the clip hides its
        // neighbours. For index 2, cx 16 and p.x 100 the strip starts at 68, and its columns 32 to
        // 47 fall on 100 to 115.
        cairo_set_source_surface(cr, list->images->Get(), p.x - index * list->cx, p.y);
        cairo_paint(cr);
        if (style & (ILD_BLEND25 | ILD_BLEND50)) {
            // Selected or focused: the image's own pixels tinted with the highlight (or given) colour.
            const COLORREF tint = (foreground == CLR_DEFAULT || foreground == CLR_NONE) ? GetSysColor(COLOR_HIGHLIGHT) : foreground;
            // The tint is first painted into a group at half or quarter strength, then laid on
            // through the image's alpha, so the background around the image keeps its colour.
            cairo_push_group(cr);
            SetSourceColor(cr, tint);
            cairo_paint_with_alpha(cr, (style & ILD_BLEND50) ? 0.5 : 0.25);
            cairo_pattern_t* tinted = cairo_pop_group(cr);
            cairo_set_source(cr, tinted);
            cairo_mask_surface(cr, list->images->Get(), p.x - index * list->cx, p.y);
            cairo_pattern_destroy(tinted);
        }
    }
    cairo_restore(cr);
    Touched(*dc);
    return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST handle, int index, IMAGEINFO* info)
{
    ImageList* list = Find(handle);
    if (!list || !info || index < 0 || index >= list->count) return FALSE;
    info->hbmImage = MakeInfoBitmap(*list, false);
    info->hbmMask = (list->flags & ILC_MASK) ? MakeInfoBitmap(*list, true) : nullptr;
    info->rcImage = RECT{index * list->cx, 0, (index + 1) * list->cx, list->cy};
    return TRUE;
}

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // The new list is made first, and Attach refuses null before it drops the old one, so a failed
    // call leaves the current list in place.
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF maskColor)
{
    CBitmap strip;
    if (!strip.LoadBitmap(bitmapId)) return FALSE;
    BITMAP bm;
    strip.GetBitmap(&bm);
    // The bitmap's height becomes the image height: a 64 x 16 strip with cx 16 gives room for four
    // 16 x 16 images. max only avoids dividing by zero; ImageList_Create then refuses a cx of 0.
    if (!Create(cx, bm.bmHeight, ILC_COLOR32 | ILC_MASK, bm.bmWidth / std::max(1, cx), grow)) return FALSE;
    return Add(&strip, maskColor) >= 0;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList) return FALSE;
    // Detach clears the member first, so the destructor cannot destroy the same handle again.
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Attach(HIMAGELIST list)
{
    if (!list) return FALSE;
    DeleteImageList();
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

int CImageList::Add(CBitmap* image, COLORREF maskColor)
{
    return image ? ImageList_AddMasked(m_hImageList, *image, maskColor) : -1;
}

int CImageList::Add(CBitmap* image, CBitmap* mask)
{
    return image ? ImageList_Add(m_hImageList, *image, mask ? static_cast<HBITMAP>(*mask) : nullptr) : -1;
}

BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask)
{
    return image ? ImageList_Replace(m_hImageList, index, *image, mask ? static_cast<HBITMAP>(*mask) : nullptr) : FALSE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style)
{
    return dc ? ImageList_Draw(m_hImageList, index, dc->m_hDC, point.x, point.y, style) : FALSE;
}

BOOL CImageList::DrawEx(CDC* dc, int index, POINT point, SIZE size, COLORREF background, COLORREF foreground, UINT style)
{
    return dc ? ImageList_DrawEx(m_hImageList, index, dc->m_hDC, point.x, point.y, size.cx, size.cy, background, foreground,
                                 style)
              : FALSE;
}
