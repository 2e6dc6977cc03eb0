#pragma once
// A memory DC with a small white bitmap, and a reading of its pixels as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gui/gdi/CDC.h"
#include "platform/gui/WinGdi.h"

namespace guitest {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kKey = RGB(128, 0, 128);

// A memory DC with its own bitmap, filled white.
class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        m_old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, kWhite);
    }
    ~Canvas() { dc.SelectObject(m_old); }

    // One character per pixel: '.' white, '#' black, 'r' red, 'b' blue, '?' anything else.
    std::string Row(int y) const
    {
        std::string row;
        for (int x = 0; x < m_width; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            row += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'r' : c == kBlue ? 'b' : '?';
        }
        return row;
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int y = 0; y < m_height; ++y) rows.push_back(Row(y));
        return rows;
    }

    CDC dc;
    CBitmap bitmap;

private:
    int m_width, m_height;
    CBitmap* m_old = nullptr;
};

// Bounds of the pixels that are not white (empty when there are none).
inline RECT InkBounds(const CDC& dc, int width, int height)
{
    RECT r{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dc.GetPixel(x, y) != kWhite) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r.right > r.left ? r : RECT{};
}

} // namespace guitest
