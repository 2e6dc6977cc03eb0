#pragma once
// Small pictures for the bitmap tests: bitmaps drawn from character art, their pixels read
// back, bitmap resources by number served from such pictures, and look tables a test sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/gui/LookTables.h"
#include "foundation/gui/DpiScaling.h"
#include "platform/gui/gdi/CGdiObject.h"
#include "platform/gui/WindowSystem.h"

// Rectangles and sizes in failure messages.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os)
{
    *os << s.cx << " x " << s.cy;
}

namespace bitmaptest {

inline constexpr COLORREF kMask = 0x800080;
inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kBlack = 0x000000;
inline constexpr COLORREF kRed = 0x0000FF;

// One character per pixel, rows top to bottom: 'W' white, '.' black, 'm' mask, 'r' red,
// 'g' grey 128, 'l' grey 200.
inline COLORREF ArtColor(char c)
{
    switch (c) {
    case 'W': return kWhite;
    case '.': return kBlack;
    case 'm': return kMask;
    case 'r': return kRed;
    case 'g': return RGB(128, 128, 128);
    case 'l': return RGB(200, 200, 200);
    default: ADD_FAILURE() << "unknown art character " << c; return kBlack;
    }
}

inline HBITMAP MakeBitmap(int width, int height, const std::vector<COLORREF>& colors)
{
    std::vector<uint32_t> bits(colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        bits[i] = 0xFF000000u | (GetRValue(colors[i]) << 16) | (GetGValue(colors[i]) << 8) | GetBValue(colors[i]);
    return ::CreateBitmap(width, height, 1, 32, bits.data());
}

inline HBITMAP MakeArt(const std::vector<std::string>& rows)
{
    std::vector<COLORREF> colors;
    for (const std::string& row : rows)
        for (char c : row) colors.push_back(ArtColor(c));
    return MakeBitmap(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), colors);
}

// A bitmap of one colour.
inline HBITMAP MakeSolid(int width, int height, COLORREF color)
{
    return MakeBitmap(width, height, std::vector<COLORREF>(static_cast<size_t>(width) * height, color));
}

inline std::vector<COLORREF> PixelsOf(HBITMAP bitmap)
{
    BITMAP info;
    ::GetObject(bitmap, sizeof info, &info);
    std::vector<uint32_t> bits(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    ::GetBitmapBits(bitmap, static_cast<LONG>(bits.size() * 4), bits.data());
    std::vector<COLORREF> colors;
    for (uint32_t p : bits) colors.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    return colors;
}

inline COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    BITMAP info;
    ::GetObject(bitmap, sizeof info, &info);
    return PixelsOf(bitmap)[static_cast<size_t>(y) * info.bmWidth + x];
}

inline std::vector<COLORREF> ArtPixels(const std::vector<std::string>& rows)
{
    std::vector<COLORREF> colors;
    for (const std::string& row : rows)
        for (char c : row) colors.push_back(ArtColor(c));
    return colors;
}

// Serves bitmap resources by number while it lives; each load makes a fresh bitmap.
class ScopedBitmapResources {
public:
    ScopedBitmapResources() { CBitmap::SetResourceLoader(&Load); }
    ~ScopedBitmapResources()
    {
        CBitmap::SetResourceLoader(nullptr);
        Art().clear();
    }
    void Add(UINT id, std::vector<std::string> rows) { Art()[id] = std::move(rows); }
    // A strip of count square images of the given side, each a white square on black.
    void AddGlyphStrip(UINT id, int count, int side)
    {
        std::vector<std::string> rows(static_cast<size_t>(side));
        for (int y = 0; y < side; ++y)
            for (int i = 0; i < count; ++i)
                for (int x = 0; x < side; ++x)
                    rows[y] += (x >= side / 4 && x < side * 3 / 4 && y >= side / 4 && y < side * 3 / 4) ? 'W' : '.';
        Art()[id] = std::move(rows);
    }

private:
    static std::map<UINT, std::vector<std::string>>& Art()
    {
        static std::map<UINT, std::vector<std::string>> art;
        return art;
    }
    static HBITMAP Load(UINT id)
    {
        auto it = Art().find(id);
        return it == Art().end() ? nullptr : MakeArt(it->second);
    }
};

// Look tables with the style and glyph colour a test sets, installed while it lives.
class ScopedLook : public LookTables {
public:
    explicit ScopedLook(int style, COLORREF lightGlyph = 0x3C3C3C) : m_style(style), m_lightGlyph(lightGlyph)
    {
        SetLookTables(this);
    }
    ~ScopedLook() override { SetLookTables(nullptr); }
    int GetOption(unsigned entry) const override { return entry == LOOK_OPTION_STYLE ? m_style : 0; }
    COLORREF GetColor(unsigned entry) const override
    {
        return entry == LOOK_COLOR_LIGHT_GLYPH ? m_lightGlyph : LookTables::GetColor(entry);
    }

private:
    int m_style;
    COLORREF m_lightGlyph;
};

// Sets the screen DPI for one test and puts 96 back.
class ScopedScreenDpi {
public:
    explicit ScopedScreenDpi(int dpi)
    {
        platform::gui::SetScreenDpi(dpi);
        ForgetScreenMeasurements();
    }
    ~ScopedScreenDpi()
    {
        platform::gui::SetScreenDpi(96);
        ForgetScreenMeasurements();
    }
};

} // namespace bitmaptest
