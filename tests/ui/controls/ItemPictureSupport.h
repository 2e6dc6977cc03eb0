#pragma once
// What the image combo and list tests share: one entry drawn by a control's DrawItem into a
// small picture, the picture the test expects composed beside it, the two compared pixel by
// pixel, and a small image list of solid test images.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/gdi/CImageList.h"
#include "tests/foundation_gui/BitmapFixtures.h"

namespace uitest {

// A picture of width x height drawn by paint on a white ground, as its pixels.
inline std::vector<COLORREF> PaintPicture(int width, int height, const std::function<void(CDC&)>& paint)
{
    CBitmapDC picture(nullptr, width, height);
    picture.FillSolidRect(0, 0, width, height, 0xFFFFFF);
    paint(picture);
    return bitmaptest::PixelsOf(picture.GetBitmap());
}

// The entry drawn by the control's DrawItem into a picture of width x height (its item rectangle).
template <class Control>
std::vector<COLORREF> DrawnEntry(Control& control, UINT type, int itemId, UINT action, UINT state, DWORD_PTR data,
                                 int width, int height)
{
    return PaintPicture(width, height, [&](CDC& dc) {
        DRAWITEMSTRUCT item{};
        item.CtlType = type;
        item.CtlID = static_cast<UINT>(control.GetDlgCtrlID());
        item.itemID = static_cast<UINT>(itemId);
        item.itemAction = action;
        item.itemState = state;
        item.hwndItem = control.m_hWnd;
        item.hDC = dc.m_hDC;
        item.rcItem = RECT{0, 0, width, height};
        item.itemData = data;
        control.DrawItem(&item);
    });
}

// The first pixel where the pictures differ, for a failure message; empty when they are equal.
inline std::string FirstDifference(const std::vector<COLORREF>& actual, const std::vector<COLORREF>& expected, int width)
{
    if (actual.size() != expected.size()) return "pictures of different sizes";
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] == expected[i]) continue;
        char text[120];
        std::snprintf(text, sizeof text, "at (%d, %d): 0x%06X, expected 0x%06X", static_cast<int>(i) % width,
                      static_cast<int>(i) / width, static_cast<unsigned>(actual[i]), static_cast<unsigned>(expected[i]));
        return text;
    }
    return {};
}

// The text as an entry draws it: the default face at the size, transparent, one line centred
// vertically in the rectangle.
inline void DrawEntryText(CDC& dc, const char* text, const CRect& rect, COLORREF color, int pointSize, bool bold,
                          CFont* font = nullptr)
{
    CXFont own;
    if (!font) {
        if (bold) own.CreateBoldPointFontForLanguage(pointSize, GetDefaultFontFace());
        else own.CreatePointFontForLanguage(pointSize, GetDefaultFontFace());
        font = &own;
    }
    const int saved = dc.SaveDC();
    dc.SelectObject(font);
    dc.SetTextColor(color);
    dc.SetBkMode(TRANSPARENT);
    CRect r = rect;
    dc.DrawText(CString(text), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.RestoreDC(saved);
}

// Test images of side x side: image 0 red with a one-pixel frame of the mask colour (which
// stays transparent), image 1 solid green.
inline constexpr COLORREF kTestImageRed = 0x0000FF;
inline constexpr COLORREF kTestImageGreen = 0x00C000;

inline void MakeTestImages(CImageList& list, int side)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool frame = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            pixels.push_back(frame ? bitmaptest::kMask : kTestImageRed);
        }
        for (int x = 0; x < side; ++x) pixels.push_back(kTestImageGreen);
    }
    CBitmap strip;
    strip.Attach(bitmaptest::MakeBitmap(2 * side, side, pixels));
    list.DeleteImageList();
    list.Create(side, side, ILC_COLOR24 | ILC_MASK, 2, 1);
    list.Add(&strip, bitmaptest::kMask);
}

// Where a test image stands in the expected picture: its visible part, the frame left out.
inline void DrawTestImage(CDC& dc, int image, int x, int y, int side)
{
    if (image == 0) dc.FillSolidRect(x + 1, y + 1, side - 2, side - 2, kTestImageRed);
    else dc.FillSolidRect(x, y, side, side, kTestImageGreen);
}

} // namespace uitest
