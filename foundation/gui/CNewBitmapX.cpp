/*
 * Loads, recolours, scales and blits bitmaps through Win32 GDI. Blits reach a bitmap through
 * SelectedBitmap, a temporary memory DC, while recolouring copies the pixels out, maps each colour
 * through a function and writes them back. Scaling and joining draw into a new bitmap and attach
 * it only at the end, so a failure before that leaves the current one in place. The loaders pick
 * strips or a single resource by id and look style, then recolour with the same functions. GDI
 * lets a bitmap be selected into only one DC at a time, so a SelectedBitmap must end before its
 * bitmap is attached elsewhere or deleted.
 */
#include "foundation/gui/CNewBitmapX.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/LookTables.h"
#include "platform/Exceptions.h"
#include "platform/gui/gdi/CDC.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// A memory DC with a bitmap selected for the object's lifetime.
class SelectedBitmap {
public:
    explicit SelectedBitmap(HBITMAP bitmap, HDC model = nullptr)
        : m_dc(::CreateCompatibleDC(model)), m_old(::SelectObject(m_dc, bitmap))
    {
    }
    // The bitmap has to leave the DC first, because callers attach or delete it right afterwards.
    ~SelectedBitmap()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    // A copy would delete the same DC twice.
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    HDC dc() const { return m_dc; }

private:
    // Must stay declared before m_old, whose initialiser selects into this DC.
    HDC m_dc;
    HGDIOBJ m_old;
};

// The pixels of a bitmap (32 bits each: blue, green, red, unused in memory order).
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> data;

    // Takes the size from the bitmap and reserves 4 bytes a pixel, so 32 x 32 needs 4096 bytes.
    // False for a null handle or when GDI returns no data.
    bool Read(HBITMAP bitmap)
    {
        BITMAP info;
        if (!bitmap || ::GetObject(bitmap, sizeof info, &info) == 0) return false;
        width = info.bmWidth;
        height = info.bmHeight;
        data.assign(static_cast<size_t>(width) * height, 0);
        return ::GetBitmapBits(bitmap, static_cast<LONG>(data.size() * 4), data.data()) > 0;
    }
    void Write(HBITMAP bitmap) const { ::SetBitmapBits(bitmap, static_cast<DWORD>(data.size() * 4), data.data()); }
    // COLORREF has red in its low byte, a pixel here has blue there, so both conversions swap the
    // ends: pixel 0xFF112233 becomes colour 0x332211. The top byte is dropped here and set to 0xFF
    // on the way back.
    static COLORREF ToColor(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
    static uint32_t FromColor(COLORREF c)
    {
        return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    }
};

// Rewrites every pixel's colour; false (bitmap unchanged) when the pixels cannot be read or
// their buffer cannot be had.
template <class Recolor>
bool RecolorPixels(HBITMAP bitmap, Recolor recolor)
{
    try {
        Pixels pixels;
        if (!pixels.Read(bitmap)) return false;
        for (uint32_t& p : pixels.data) p = Pixels::FromColor(recolor(Pixels::ToColor(p)));
        // Written only after the whole buffer is mapped, so a false return never leaves the bitmap
        // half recoloured.
        pixels.Write(bitmap);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int Grey(COLORREF c)
{
    // A plain unweighted average, rounded down: the mask colour 0x800080 gives (128 + 0 + 128) / 3
    // = 85.
    return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}

// from x (1 - t) + to x t per channel, truncated, at most 255.
COLORREF Blend(COLORREF from, COLORREF to, double t)
{
    // Channels 100 and 201 at t = 0.5 give 150.5, stored as 150.
    auto channel = [t](int a, int b) { return static_cast<BYTE>(std::min(255, static_cast<int>(a * (1 - t) + b * t))); };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

CSize SizeOf(HBITMAP bitmap)
{
    BITMAP info;
    if (!bitmap || ::GetObject(bitmap, sizeof info, &info) == 0) return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

HBITMAP NewBitmap(int width, int height, HDC model = nullptr)
{
    return ::CreateCompatibleBitmap(model, width, height);
}

void Fill(HDC dc, int width, int height, COLORREF color)
{
    RECT area{0, 0, width, height};
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &area, brush);
    ::DeleteObject(brush);
}

// A new bitmap of the source's size: the ground colour where the source has the mask colour,
// the source elsewhere.
HBITMAP OnGround(HBITMAP source, COLORREF ground)
{
    const CSize size = SizeOf(source);
    HBITMAP result = NewBitmap(size.cx, size.cy);
    if (!result) return nullptr;
    SelectedBitmap target(result);
    SelectedBitmap from(source);
    // The ground goes down first because TransparentBlt skips mask pixels and leaves there what
    // the target already held.
    Fill(target.dc(), size.cx, size.cy, ground);
    ::TransparentBlt(target.dc(), 0, 0, size.cx, size.cy, from.dc(), 0, 0, size.cx, size.cy, BITMAP_MASK_COLOR);
    // The caller owns the handle and must delete or attach it; both DCs release their bitmaps on
    // return.
    return result;
}

// The source stretched (HALFTONE) into a new bitmap of the given size.
HBITMAP Stretched(HBITMAP source, int width, int height)
{
    const CSize size = SizeOf(source);
    HBITMAP result = NewBitmap(width, height);
    if (!result) return nullptr;
    SelectedBitmap target(result);
    SelectedBitmap from(source);
    ::SetStretchBltMode(target.dc(), HALFTONE);
    ::StretchBlt(target.dc(), 0, 0, width, height, from.dc(), 0, 0, size.cx, size.cy, SRCCOPY);
    return result;
}

// The whole source stretched into the rectangle with that stretch mode (the DC's own is kept).
void StretchOpaque(HBITMAP source, HDC dc, int mode, const RECT& rect)
{
    const CSize size = SizeOf(source);
    SelectedBitmap from(source, dc);
    const int previous = ::SetStretchBltMode(dc, mode);
    ::StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, from.dc(), 0, 0, size.cx,
                 size.cy, SRCCOPY);
    ::SetStretchBltMode(dc, previous);
}

// Stretching the mask colour itself would mix it into the edges, so the source is laid on the
// background and stretched there. The rectangle is then filled with the mask colour and the
// stretched picture drawn over it, keyed on the background. Pixels that are still exactly the
// background stay mask, and blended edge pixels are drawn. A source pixel that already had the
// background colour therefore turns into mask too.
BOOL StretchMasked(HBITMAP source, HDC dc, COLORREF background, const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return FALSE;
    HBITMAP grounded = OnGround(source, background);
    HBITMAP stretched = grounded ? Stretched(grounded, width, height) : nullptr;
    if (grounded) ::DeleteObject(grounded);
    if (!stretched) return FALSE;
    RECT area = rect;
    HBRUSH mask = ::CreateSolidBrush(BITMAP_MASK_COLOR);
    ::FillRect(dc, &area, mask);
    ::DeleteObject(mask);
    {
        // The inner scope takes the stretched bitmap out of its DC before it is deleted below.
        SelectedBitmap from(stretched, dc);
        ::TransparentBlt(dc, rect.left, rect.top, width, height, from.dc(), 0, 0, width, height, background);
    }
    ::DeleteObject(stretched);
    return TRUE;
}

// A negative side follows the other one by the source's aspect ratio.
void CompleteSize(CSize source, int& width, int& height)
{
    // Worked out in double and truncated at the end: a 64 x 32 source with width -1 and height 16
    // gets width 16 / 32 * 64 = 32. When neither side is positive both stay as they are, and
    // callers reject them afterwards.
    if (width > 0 && height < 0) height = static_cast<int>(static_cast<double>(width) / source.cx * source.cy);
    else if (width < 0 && height > 0) width = static_cast<int>(static_cast<double>(height) / source.cy * source.cx);
}

// The strips joined into a command-image pseudo id for the style.
std::vector<UINT> CommandImageStrips(UINT id)
{
    const LookTables& look = GetLookTables();
    // Style 2 takes its first two strips from the look tables, the other styles use fixed ids, and
    // the third strip is the same for every style. The order here fixes the position of each image
    // in the joined strip.
    const bool flat = look.GetOption(LOOK_OPTION_STYLE) == 2;
    auto entry = [&look](unsigned e) { return static_cast<UINT>(look.GetResourceId(e)); };
    if (id == ID_COMMAND_IMAGES_MONO) {
        if (flat) return {entry(LOOK_ID_FLAT_MONO_FIRST), entry(LOOK_ID_FLAT_MONO_SECOND), 24721};
        return {24671, 24692, 24721};
    }
    if (flat) return {entry(LOOK_ID_FLAT_COLOR_FIRST), entry(LOOK_ID_FLAT_COLOR_SECOND), 24722};
    return {24676, 24693, 24722};
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    SelectedBitmap from(bitmap);
    // A position outside the bitmap gives CLR_INVALID, which matches neither black nor the mask
    // colour in the callers' tests.
    return ::GetPixel(from.dc(), x, y);
}

} // namespace

CSize CNewBitmapX::GetSize() const
{
    return SizeOf(*this);
}

BOOL CNewBitmapX::Draw(CDC* dc, COLORREF transparent, int x, int y)
{
    if (!m_hObject || !dc) return FALSE;
    const CSize size = GetSize();
    SelectedBitmap from(*this, *dc);
    // Since 0 means opaque, black cannot be used as the key colour.
    if (transparent != 0)
        ::TransparentBlt(*dc, x, y, size.cx, size.cy, from.dc(), 0, 0, size.cx, size.cy, transparent);
    else
        ::BitBlt(*dc, x, y, size.cx, size.cy, from.dc(), 0, 0, SRCCOPY);
    return TRUE;
}

BOOL CNewBitmapX::StretchDraw(CDC* dc, int left, int top, int right, int bottom)
{
    if (!m_hObject || !dc) return FALSE;
    StretchOpaque(*this, *dc, HALFTONE, RECT{left, top, right, bottom});
    return TRUE;
}

BOOL CNewBitmapX::StretchDrawFast(CDC* dc, int left, int top, int right, int bottom)
{
    if (!m_hObject || !dc) return FALSE;
    // COLORONCOLOR drops surplus rows and columns where HALFTONE averages them, which is quicker
    // but rougher.
    StretchOpaque(*this, *dc, COLORONCOLOR, RECT{left, top, right, bottom});
    return TRUE;
}

BOOL CNewBitmapX::StretchDrawTransparent(CDC* dc, int left, int top, int right, int bottom)
{
    if (!m_hObject || !dc) return FALSE;
    const CSize size = GetSize();
    SelectedBitmap from(*this, *dc);
    // Saved so that the caller's DC gets its own stretch mode back after the blit.
    const int savedTarget = dc->SaveDC();
    const int savedSource = ::SaveDC(from.dc());
    dc->SetStretchBltMode(HALFTONE);
    ::SetStretchBltMode(from.dc(), HALFTONE);
    ::TransparentBlt(*dc, left, top, right - left, bottom - top, from.dc(), 0, 0, size.cx, size.cy, BITMAP_MASK_COLOR);
    ::RestoreDC(from.dc(), savedSource);
    dc->RestoreDC(savedTarget);
    return TRUE;
}

BOOL CNewBitmapX::CopyTo(CBitmap& target, COLORREF transparent, int sourceX, int sourceY, int width, int height,
                         int targetX, int targetY)
{
    if (!m_hObject || !target.m_hObject) return FALSE;
    const CSize size = GetSize();
    // One side that is too large is enough to select the full size: asking for 40 x 10 of a 32 x
    // 32 bitmap copies 32 x 32.
    if (width == 0 || height == 0 || width > size.cx || height > size.cy) {
        width = size.cx;
        height = size.cy;
    }
    // Both bitmaps are selected into temporary DCs here, so neither may be selected in another DC
    // during the call.
    SelectedBitmap to(target);
    SelectedBitmap from(*this);
    if (transparent != 0)
        ::TransparentBlt(to.dc(), targetX, targetY, width, height, from.dc(), sourceX, sourceY, width, height, transparent);
    else
        ::BitBlt(to.dc(), targetX, targetY, width, height, from.dc(), sourceX, sourceY, SRCCOPY);
    return TRUE;
}

BOOL CNewBitmapX::CopyRectTo(CBitmap& target, int left, int top, int right, int bottom, int targetX, int targetY)
{
    if (!m_hObject) return FALSE;
    const int width = right - left;
    const int height = bottom - top;
    if (!target.m_hObject) {
        if (!target.Attach(NewBitmap(width, height))) return FALSE;
        // The new bitmap is exactly as large as the rectangle, so an offset would push part of the
        // copy outside it.
        targetX = targetY = 0;
    }
    SelectedBitmap to(target);
    SelectedBitmap from(*this);
    ::BitBlt(to.dc(), targetX, targetY, width, height, from.dc(), left, top, SRCCOPY);
    return TRUE;
}

BOOL CNewBitmapX::StretchDrawMasked(CDC* dc, COLORREF background, const RECT& rect)
{
    if (!m_hObject || !dc) return FALSE;
    return StretchMasked(*this, *dc, background, rect);
}

BOOL CNewBitmapX::Colorize(COLORREF dark, COLORREF light)
{
    if (!m_hObject) return FALSE;
    // The grey level is the mixing ratio: grey 128 with a dark channel of 0 and a light one of 100
    // gives 50. Mask pixels get no special treatment and are recoloured by their grey of 85.
    return RecolorPixels(*this, [dark, light](COLORREF c) {
        const int grey = Grey(c);
        if (grey == 0) return dark;
        if (grey == 255) return light;
        return Blend(dark, light, grey / 255.0);
    });
}

BOOL CNewBitmapX::ColorizeOnColor(COLORREF color)
{
    if (!m_hObject) return FALSE;
    return RecolorPixels(*this, [color](COLORREF c) {
        // Counting a mask pixel as white makes it end up as the full colour instead of the mixture
        // its own grey would give.
        const int grey = Grey(c == BITMAP_MASK_COLOR ? kWhite : c);
        if (grey == 0) return kWhite;
        if (grey == 255) return color;
        return Blend(kWhite, color, grey / 255.0);
    });
}

BOOL CNewBitmapX::MakeDisabled()
{
    if (!m_hObject) return FALSE;
    return RecolorPixels(*this, [](COLORREF c) {
        if (c == BITMAP_MASK_COLOR) return c;
        // Black becomes 75, and greys from 180 upwards all become white.
        const BYTE light = static_cast<BYTE>(std::min(255, Grey(c) + 75));
        return RGB(light, light, light);
    });
}

BOOL CNewBitmapX::ReplaceColor(COLORREF from, COLORREF to)
{
    if (!m_hObject) return FALSE;
    // Colours read from pixels have a zero top byte, so one left in the argument would prevent
    // every match.
    from &= 0x00FFFFFF;
    return RecolorPixels(*this, [from, to](COLORREF c) { return c == from ? to : c; });
}

BOOL CNewBitmapX::MakeTransparent(COLORREF color)
{
    return ReplaceColor(color, BITMAP_MASK_COLOR);
}

BOOL CNewBitmapX::Scale(COLORREF background, int width, int height)
{
    const CSize size = GetSize();
    if (!m_hObject || size.cx == 0 || size.cy == 0) return FALSE;
    if (width <= 0 && height < 1) return FALSE;
    CompleteSize(size, width, height);
    // Rejects sides that CompleteSize could not fill in and those truncated to 0: a 100 x 2 source
    // at width 20 would get height 0.
    if (width < 1 || height < 1) return FALSE;
    HBITMAP scaled = NewBitmap(width, height);
    if (!scaled) return FALSE;
    {
        // The scope ends the selection before Attach takes the bitmap over.
        SelectedBitmap target(scaled);
        Fill(target.dc(), width, height, background);
        StretchMasked(*this, target.dc(), background, RECT{0, 0, width, height});
    }
    Attach(scaled);  // deletes the old bitmap
    return TRUE;
}

BOOL CNewBitmapX::ScaleOnWhite(int width, int height)
{
    const CSize size = GetSize();
    if (!m_hObject || size.cx == 0 || size.cy == 0 || width == 0 || height == 0) return FALSE;
    CompleteSize(size, width, height);
    if (width < 1 || height < 1) return FALSE;
    // Has to be read now, because the white ground replaces the mask colour in the scaled copy.
    const bool maskedCorner = PixelOf(*this, 0, 0) == BITMAP_MASK_COLOR;
    HBITMAP onWhite = OnGround(*this, kWhite);
    HBITMAP scaled = onWhite ? Stretched(onWhite, width, height) : nullptr;
    if (onWhite) ::DeleteObject(onWhite);
    if (!scaled) return FALSE;
    Attach(scaled);
    // Only exact white turns into mask; edge pixels blended with white stay as a light fringe.
    if (maskedCorner) ReplaceColor(kWhite, BITMAP_MASK_COLOR);
    return TRUE;
}

BOOL CNewBitmapX::LoadStrip(const std::vector<UINT>& ids)
{
    return LoadStripColorized(ids, nullptr, nullptr);
}

BOOL CNewBitmapX::LoadStrip(const std::vector<UINT>& ids, COLORREF dark, COLORREF light)
{
    return LoadStripColorized(ids, &dark, &light);
}

// Null pointers mean no recolouring, which leaves every colour value, black included, usable as an
// argument.
BOOL CNewBitmapX::LoadStripColorized(const std::vector<UINT>& ids, const COLORREF* dark, const COLORREF* light)
{
    if (ids.empty()) AfxThrowInvalidArgException();
    m_resourceId = ids.front();
    // Every part is loaded before the joined bitmap is made, so a resource that fails to load
    // leaves the current bitmap untouched.
    std::vector<CBitmap> parts(ids.size());
    int width = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!parts[i].LoadBitmap(ids[i])) return FALSE;
        width += SizeOf(parts[i]).cx;
    }
    const int height = SizeOf(parts.front()).cy;
    HBITMAP joined = NewBitmap(width, height);
    if (!joined) return FALSE;
    {
        SelectedBitmap target(joined);
        int x = 0;
        for (const CBitmap& part : parts) {
            const CSize size = SizeOf(part);
            SelectedBitmap from(part);
            ::BitBlt(target.dc(), x, 0, size.cx, size.cy, from.dc(), 0, 0, SRCCOPY);
            // Strips 64, 32 and 32 px wide land at x = 0, 64 and 96 in a bitmap 128 px wide.
            x += size.cx;
        }
    }
    Attach(joined);
    if (dark && light) Colorize(*dark, *light);
    return TRUE;
}

BOOL CNewBitmapX::LoadColorized(UINT id, COLORREF dark, COLORREF light)
{
    // The coloured strips are not recoloured, so light has no effect on them; for the monochrome
    // ones dark and light serve as background and glyph colour.
    if (id == ID_COMMAND_IMAGES_COLOR) return LoadThemed(id, dark, GLYPH_COLOR_AUTO);
    if (id == ID_COMMAND_IMAGES_MONO) return LoadThemed(id, dark, light);
    m_resourceId = id;
    if (!LoadBitmap(id)) return FALSE;
    Colorize(dark, light);
    return TRUE;
}

BOOL CNewBitmapX::LoadThemed(UINT id, COLORREF background, COLORREF glyph)
{
    // Kept because the automatic id is replaced below and LoadStrip records the id of its first
    // strip; the caller's id is stored again at the end.
    const UINT requested = id;
    const LookTables& look = GetLookTables();
    // The two limits are independent. With both values automatic, luminance 100 gives monochrome
    // strips with white glyphs and 200 gives the coloured strips. A single glyph bitmap still gets
    // white at 200 and the look's colour at 240.
    if (glyph == GLYPH_COLOR_AUTO) glyph = ColorLuminance(background) <= 230 ? kWhite : look.GetColor(LOOK_COLOR_LIGHT_GLYPH);
    if (id == ID_COMMAND_IMAGES_AUTO) id = ColorLuminance(background) <= 128 ? ID_COMMAND_IMAGES_MONO : ID_COMMAND_IMAGES_COLOR;

    BOOL loaded;
    if (id == ID_COMMAND_IMAGES_MONO) {
        loaded = LoadStrip(CommandImageStrips(id), background, glyph);
    } else if (id == ID_COMMAND_IMAGES_COLOR) {
        loaded = LoadStrip(CommandImageStrips(id));
    } else {
        loaded = LoadBitmap(id);
        if (loaded) {
            const CSize size = GetSize();
            // A pair is exactly twice as wide as high and has black at the top left of its right
            // half, for example 64 x 32 with black at (32, 0).
            const bool pair = size.cx == 2 * size.cy && PixelOf(*this, size.cx / 2, 0) == kBlack;
            if (pair) {
                const bool touch = look.GetOption(LOOK_OPTION_STYLE) > 0;
                // On a pure white background the touch styles take the classic left half as well.
                if (touch && background != kWhite) {
                    loaded = Crop(size.cx / 2, size.cy);
                    // Runs after Crop, so it recolours only the glyph half: its black becomes the
                    // background and its white the glyph colour.
                    Colorize(background, glyph);
                } else {
                    loaded = Crop(0, size.cy);
                }
            } else if (PixelOf(*this, 0, 0) == kBlack) {
                // A black corner marks a white-on-black glyph; a bitmap with any other corner
                // keeps its own colours.
                Colorize(background, glyph);
            }
        }
    }
    m_resourceId = requested;
    return loaded;
}

BOOL CNewBitmapX::Crop(int left, int width)
{
    const int height = GetSize().cy;
    HBITMAP part = NewBitmap(width, height);
    if (!part) return FALSE;
    {
        // The old bitmap is the source of the copy, so it must live until the blit is done; both
        // selections end before Attach replaces it.
        SelectedBitmap target(part);
        SelectedBitmap from(*this);
        ::BitBlt(target.dc(), 0, 0, width, height, from.dc(), left, 0, SRCCOPY);
    }
    Attach(part);
    return TRUE;
}
