// A sample of the touch look as a tile shows it: the terminal's default picture fitted on the
// bottom edge, the framework's command images on the touch bar and on white, a rounded frame, a
// toggle knob and a chevron. The picture is written to theme-sample.png in the build folder for
// a person to look at; the test checks what a customer would notice first.
#include <string>

#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CNewImageList.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/theme/CNewImage.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/GdipCanvas.h"

namespace {

constexpr int kWidth = 720, kHeight = 400;
// Touch-style images of the framework's commands and the message box's pictures.
constexpr int kImages[] = {25, 2, 3, 4, 5, 9, 13, 14, 41, 51, 27, 28, 29, 30};

using ThemeSample = uitest::UiTest;

TEST_F(ThemeSample, TouchLook)
{
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    const COLORREF bar = GetUniColor(35);

    CBitmapDC dc(nullptr, kWidth, kHeight);
    dc.FillSolidRect(0, 0, kWidth, kHeight, GetUniColor(53));
    dc.FillSolidRect(0, 0, kWidth, 56, bar);

    CNewImageList onBar, onWhite;
    ASSERT_TRUE(onBar.CreateThemed(ID_COMMAND_IMAGES_AUTO, bar, 32));
    ASSERT_TRUE(onWhite.CreateThemed(ID_COMMAND_IMAGES_AUTO, 0xFFFFFF, 32));
    int x = 12;
    for (int image : kImages) {
        onBar.Draw(&dc, image, POINT{x, 12}, ILD_TRANSPARENT);
        onWhite.Draw(&dc, image, POINT{x, 66}, ILD_TRANSPARENT);
        x += 48;
    }

    CNewImage picture;
    const std::string sky = std::string(VEK_SOURCE_DIR) + "/resources/pictures/vek_sky.jpg";
    ASSERT_TRUE(picture.LoadPicture(sky.c_str(), 0xFFFFFF));
    const RECT tile{12, 120, 332, 388};
    const CSize drawn = picture.DrawFitBottom(&dc, 0xFFFFFF, tile);
    EXPECT_EQ(drawn, CSize(320, 180)) << "16:9 on a 320 x 268 tile";

    GdipCanvas gdip(&dc);
    gdip.m_lineColor = GetUniColor(6);
    gdip.RoundRect(tile.left - 1, tile.top - 1, tile.right, tile.bottom);
    gdip.m_fillColor = GetUniColor(51);
    gdip.m_lineColor = GetUniColor(51);
    gdip.RoundRect(360, 130, 460, 170);
    FillCircle(&dc, 0xFFFFFF, 424, 134, 456, 166);
    gdip.m_lineColor = GetUniColor(1);
    gdip.m_penWidth = 2;
    gdip.m_x = 490;
    gdip.m_y = 140;
    gdip.LineTo(505, 155);
    gdip.LineTo(520, 140);
    EXPECT_EQ(gdip.m_lastStatus, platform::gui::GraphicsStatus::Ok);

    EXPECT_EQ(dc.GetPixel(440, 150), 0xFFFFFFu) << "the knob";
    EXPECT_EQ(dc.GetPixel(370, 150), GetUniColor(51)) << "the switch's track";
    EXPECT_EQ(dc.GetPixel(12 + 16, 12 + 16), 0xFFFFFFu) << "the back arrow's shaft, white on the bar";
    EXPECT_NE(dc.GetPixel(12 + 16, 66 + 16), 0xFFFFFFu) << "the back arrow on white";
    EXPECT_EQ(dc.GetPixel(200, 130), GetUniColor(53)) << "above the fitted picture";

    const std::string png = std::string(VEK_BINARY_DIR) + "/theme-sample.png";
    EXPECT_TRUE(platform::gui::WriteBitmapPng(static_cast<HBITMAP>(dc.GetBitmap().GetSafeHandle()), png));
}

} // namespace
