// The compiled resources: lookup by number, bitmaps with the transparent key, shared icons.
#include <string>

#include "tests/platform_gui/ControlTestSupport.h"
#include "platform/gui/WinGdi.h"

using namespace guitest;
using platform::gui::FindDialogTemplate;

namespace {

// Both tested corners of bitmap 200 hold this colour. Loading does not turn it transparent: it
// comes back as an ordinary pixel value.
constexpr COLORREF kKey = RGB(0x80, 0, 0x80);

class ResourcesTest : public ControlTest {
protected:
    // The pixel of a bitmap, read through a memory DC.
    static COLORREF PixelOf(HBITMAP bitmap, int x, int y)
    {
        // A bitmap can be selected into one DC at a time, so the caller must not have it selected
        // elsewhere. The previous bitmap goes back before DeleteDC, which leaves the caller free
        // to delete the one it passed.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const COLORREF c = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        return c;
    }
    static SIZE SizeOf(HBITMAP bitmap)
    {
        // The zeroed struct makes a failing GetObject show up as a size of 0 by 0.
        BITMAP bm{};
        GetObject(bitmap, sizeof bm, &bm);
        return SIZE{bm.bmWidth, bm.bmHeight};
    }
};

TEST_F(ResourcesTest, DialogTemplatesAreFoundByNumberWithTheirControls)
{
    const platform::gui::DialogResource* dialog = FindDialogTemplate(100);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "Beispiel");
    EXPECT_STREQ(dialog->fontFace, "Segoe UI");
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->cx, 220);
    EXPECT_TRUE(dialog->style & DS_SETFONT) << "a font makes DS_SETFONT";
    // This has to stop the test on a mismatch, because items 2 and 13 are read below and 13 is the
    // last valid index of 14.
    ASSERT_EQ(dialog->itemCount, 14u);
    const auto& label = dialog->items[2];
    EXPECT_STREQ(label.caption, "Größe:") << "texts stay UTF-8 in the tables";
    EXPECT_EQ(label.style, WS_CHILD | WS_VISIBLE | SS_LEFT);
    const auto& hidden = dialog->items[13];
    EXPECT_EQ(hidden.id, 1011);
    EXPECT_EQ(hidden.style & WS_VISIBLE, 0u);
    EXPECT_EQ(dialog->items[13].style & WS_TABSTOP, static_cast<DWORD>(WS_TABSTOP));
    // 32800 lies above 32767: an id kept in a signed 16-bit field would come back as -32736.
    EXPECT_EQ(FindDialogTemplate(102)->items[0].id, 32800);
    EXPECT_EQ(FindDialogTemplate(103), nullptr);

    // This comes last, since template 100 can no longer be found afterwards.
    platform::gui::InstallResources(nullptr);
    EXPECT_EQ(FindDialogTemplate(100), nullptr) << "nothing installed, nothing found";
}

TEST_F(ResourcesTest, BitmapsKeepTheirPixelsAndTheTransparentKey)
{
    HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(200));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(SizeOf(bitmap).cx, 12);
    EXPECT_EQ(SizeOf(bitmap).cy, 8);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), kKey);
    // The last pixel of a 12 by 8 bitmap is (11, 7).
    EXPECT_EQ(PixelOf(bitmap, 11, 7), kKey);
    EXPECT_EQ(PixelOf(bitmap, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(bitmap, 6, 4), RGB(255, 0, 0));
    DeleteObject(bitmap);

    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(201)), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, "sample"), nullptr) << "resources are found by number only";

    // The requested size doubles both sides, so pixel (3, 3) comes from source pixel (1, 1), which
    // was blue above.
    auto scaled = static_cast<HBITMAP>(LoadImage(nullptr, MAKEINTRESOURCE(200), IMAGE_BITMAP, 24, 16, 0));
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(SizeOf(scaled).cx, 24);
    EXPECT_EQ(PixelOf(scaled, 3, 3), RGB(0, 0, 255));
    DeleteObject(scaled);

    CBitmap viaMfc;
    EXPECT_TRUE(viaMfc.LoadBitmap(200));
}

TEST_F(ResourcesTest, IconsAreSharedAndDrawnWithTheirAlpha)
{
    HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(200));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(200)), icon) << "a loaded icon is shared";

    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory DC holds a one-pixel bitmap, so it needs a canvas. The white fill below is what
    // shows through where the icon is transparent.
    HBITMAP canvas = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "transparent corner";
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(0, 0xC0, 0));
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);

    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(200)), icon) << "destroying a shared icon keeps it";
}

} // namespace
