/*
 * Keeps equal-sized images in one horizontal strip, held twice: as pixels in memory, where changes
 * are made, and as a bitmap, from which plain draws are blended. Adding reserves room, writes the
 * new slots and uploads; removing closes the gap and uploads. Pixels have alpha 0 or 255, and
 * slots past the count stay zero, which later additions rely on. The CImageList methods pass their
 * handle to the ImageList_ functions, which check it for null.
 */
#include "platform/gui/CImageList.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/gui/WinUser.h"

// The list: one 32-bit picture with premultiplied alpha holding every image side by side,
// masked pixels fully transparent, so that a draw is one alpha blend. The pixels are kept here
// too and copied into the picture after each change.
struct HIMAGELIST__ {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    int count = 0;
    // Slots allocated in the strip; those from count up to here are free.
    int capacity = 0;
    COLORREF bkColor = CLR_NONE;
    HBITMAP strip = nullptr;  // cx * capacity by cy
    std::vector<uint32_t> pixels;  // the strip's pixels, rows top-down

    ~HIMAGELIST__()
    {
        if (strip) ::DeleteObject(strip);
    }
    // The stride covers the capacity, not the count: with cx 16 and capacity 4, row 2 starts at
    // pixel 128. Pointers from here go stale when Reserve grows the list.
    uint32_t* Row(int y) { return pixels.data() + static_cast<ptrdiff_t>(y) * cx * capacity; }
    void Upload() { ::SetBitmapBits(strip, static_cast<DWORD>(pixels.size() * 4), pixels.data()); }
};

namespace {

HBITMAP MakePicture(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, the same row order as the pixels vector.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 32;
    // A new picture is fully transparent.
    return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
}

// Makes room for the given total of images. The new bitmap and pixels are built before the old
// ones are replaced, so a failed bitmap creation leaves the list as it was. The new bitmap is not
// filled here: the caller uploads after writing its images.
bool Reserve(HIMAGELIST list, int images)
{
    if (images <= list->capacity) return true;
    // Doubling keeps repeated single additions from copying the strip each time: needing 5 with
    // capacity 4 gives 8.
    const int capacity = std::max(images, list->capacity * 2);
    HBITMAP strip = MakePicture(list->cx * capacity, list->cy);
    if (!strip) return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(list->cx) * capacity * list->cy);
    // The stride changes with the capacity, so rows are copied one by one. On the first call there
    // are no old pixels and the loop is skipped.
    for (int y = 0; y < list->cy && list->capacity > 0; ++y)
        std::copy_n(list->Row(y), static_cast<size_t>(list->cx) * list->count,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * list->cx * capacity);
    // A bitmap handle given out earlier by ImageList_GetImageInfo ends here.
    if (list->strip) ::DeleteObject(list->strip);
    list->strip = strip;
    list->pixels = std::move(pixels);
    list->capacity = capacity;
    return true;
}

// COLORREF has red in the low byte while the pixels have blue there, so pure red 0x000000FF
// becomes 0xFFFF0000.
uint32_t Opaque(COLORREF color)
{
    return 0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// One image as a premultiplied picture, blended with the highlight colour by the share given.
HBITMAP BlendedImage(HIMAGELIST list, int index, COLORREF highlight, int percent)
{
    HBITMAP image = MakePicture(list->cx, list->cy);
    if (!image) return nullptr;
    const int hr = GetRValue(highlight), hg = GetGValue(highlight), hb = GetBValue(highlight);
    // A weighted mean in whole numbers: 200 towards 100 at 25 percent gives (15000 + 2500) / 100 =
    // 175.
    auto mix = [percent](uint32_t from, int to) {
        return static_cast<uint32_t>((static_cast<int>(from) * (100 - percent) + to * percent) / 100);
    };
    std::vector<uint32_t> pixels(static_cast<size_t>(list->cx) * list->cy);
    for (int y = 0; y < list->cy; ++y) {
        const uint32_t* src = list->Row(y) + static_cast<ptrdiff_t>(index) * list->cx;
        uint32_t* dst = pixels.data() + static_cast<ptrdiff_t>(y) * list->cx;
        for (int x = 0; x < list->cx; ++x) {
            const uint32_t p = src[x];
            // Transparent pixels stay zero, so the highlight tints just the image's shape. The
            // others are fully opaque, so the mixed colours need no scaling by alpha.
            if ((p >> 24) == 0) continue;
            dst[x] = 0xFF000000u | (mix((p >> 16) & 0xFF, hr) << 16) | (mix((p >> 8) & 0xFF, hg) << 8) | mix(p & 0xFF, hb);
        }
    }
    ::SetBitmapBits(image, static_cast<DWORD>(pixels.size() * 4), pixels.data());
    return image;
}

// Blends a part of source, from sourceX on, at its own size. The old bitmap is selected back
// before the DC is deleted, so the caller can delete source afterwards.
BOOL BlendOnto(HDC dc, int x, int y, int width, int height, HBITMAP source, int sourceX)
{
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, source);
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    const BOOL done = ::AlphaBlend(dc, x, y, width, height, memory, sourceX, 0, width, height, blend);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return done;
}

} // namespace

// The last argument, the growth step, is ignored because Reserve picks the new capacity itself.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int)
{
    if (cx <= 0 || cy <= 0) return nullptr;
    auto* list = new (std::nothrow) HIMAGELIST__;
    if (!list) return nullptr;
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    // At least one slot is reserved, so a list that was created has a strip, and the other
    // functions use it without a check.
    if (!Reserve(list, std::max(1, initial))) {
        delete list;
        return nullptr;
    }
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    if (!list) return FALSE;
    delete list;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    return list ? list->count : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    if (!list || !cx || !cy) return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask)
{
    BITMAP info;
    if (!list || !bitmap || ::GetObject(bitmap, sizeof info, &info) == 0) return -1;
    // Whole images only: a bitmap 50 wide with cx 16 adds 3 and its last 2 columns are dropped.
    const int added = info.bmWidth / list->cx;
    if (added <= 0) return -1;
    std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    if (::GetBitmapBits(bitmap, static_cast<LONG>(pixels.size() * 4), pixels.data()) == 0) return -1;
    // Must come before the Row calls below, since growth replaces the pixels and changes the
    // stride.
    if (!Reserve(list, list->count + added)) return -1;
    const bool masked = (list->flags & ILC_MASK) != 0;
    // The top byte is cut from both the key and the source pixels, so the comparison is on colour
    // alone.
    const uint32_t key = Opaque(mask) & 0x00FFFFFF;
    // A taller bitmap is cut to cy; below a shorter one the slot keeps its zeros and is
    // transparent.
    const int rows = std::min<int>(list->cy, info.bmHeight);
    for (int y = 0; y < rows; ++y) {
        const uint32_t* src = pixels.data() + static_cast<ptrdiff_t>(y) * info.bmWidth;
        uint32_t* dst = list->Row(y) + static_cast<ptrdiff_t>(list->count) * list->cx;
        for (int x = 0; x < added * list->cx; ++x) {
            const uint32_t colour = src[x] & 0x00FFFFFF;
            dst[x] = masked && colour == key ? 0 : 0xFF000000u | colour;
        }
    }
    const int first = list->count;
    list->count += added;
    list->Upload();
    return first;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    if (!list || index < -1 || index >= list->count) return FALSE;
    if (index == -1) {
        // The capacity is kept for reuse; the pixels are cleared because free slots must be zero.
        list->count = 0;
        std::fill(list->pixels.begin(), list->pixels.end(), 0u);
    } else {
        for (int y = 0; y < list->cy; ++y) {
            uint32_t* row = list->Row(y);
            // Later images move one slot left, so their indexes drop by one. With 3 images,
            // removing index 1 moves image 2 into slot 1 and clears slot 2. The forward copy is
            // valid on overlapping ranges because the destination starts before the source.
            std::copy(row + static_cast<ptrdiff_t>(index + 1) * list->cx, row + static_cast<ptrdiff_t>(list->count) * list->cx,
                      row + static_cast<ptrdiff_t>(index) * list->cx);
            std::fill_n(row + static_cast<ptrdiff_t>(list->count - 1) * list->cx, list->cx, 0u);
        }
        --list->count;
    }
    list->Upload();
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    if (!list) return CLR_NONE;
    const COLORREF old = list->bkColor;
    // Stored for later draws; the strip's pixels do not change.
    list->bkColor = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list)
{
    return list ? list->bkColor : CLR_NONE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info)
{
    if (!list || !info || index < 0 || index >= list->count) return FALSE;
    info->hbmImage = list->strip;
    info->hbmMask = nullptr;
    // With cx 16, index 2 spans 32 to 48, the right edge being exclusive. There is no mask bitmap
    // because transparency lies in the alpha.
    info->rcImage = RECT{index * list->cx, 0, (index + 1) * list->cx, list->cy};
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    if (!list || !dc || index < 0 || index >= list->count) return FALSE;
    // The background goes down first, so that it shows through the transparent pixels once the
    // image is blended over it.
    if ((style & ILD_TRANSPARENT) == 0 && list->bkColor != CLR_NONE) {
        RECT area{x, y, x + list->cx, y + list->cy};
        HBRUSH brush = ::CreateSolidBrush(list->bkColor);
        ::FillRect(dc, &area, brush);
        ::DeleteObject(brush);
    }
    // When both blend bits are set, 50 percent wins.
    const int percent = (style & ILD_BLEND50) ? 50 : (style & ILD_BLEND25) ? 25 : 0;
    if (percent == 0) return BlendOnto(dc, x, y, list->cx, list->cy, list->strip, index * list->cx);
    // The tint is made in a temporary picture, leaving the strip unchanged for other draws.
    HBITMAP blended = BlendedImage(list, index, ::GetSysColor(COLOR_HIGHLIGHT), percent);
    if (!blended) return FALSE;
    const BOOL done = BlendOnto(dc, x, y, list->cx, list->cy, blended, 0);
    ::DeleteObject(blended);
    return done;
}

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // The old list goes first, so a failed Create leaves the object without one.
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList) return FALSE;
    ImageList_Destroy(m_hImageList);
    // Cleared so that the destructor or a second call does not destroy the list again.
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    return bitmap ? ImageList_AddMasked(m_hImageList, *bitmap, mask) : -1;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT style)
{
    return dc ? ImageList_Draw(m_hImageList, index, dc->m_hDC, at.x, at.y, style) : FALSE;
}
