// The touch controls as a customer and staff see them, in the terminal's touch look: a row of
// image buttons on the start confirmation's dark ground (minus, plus and the green start button
// at their template sizes, then minus and plus in the faint look they take when the duration
// cannot change), and the options page's start tiles below. Written to controls-sample.png in
// the build folder for a person to look at; the test checks what one would notice first.
#include <string>

#include "foundation/gui/DpiScaling.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/CMetroStartCtrl2.h"
#include "ui/controls/MetroImageButton.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/MouseHook.h"

namespace {

constexpr COLORREF kDialogGround = 0x282828;  // the terminal's tile colour, the confirmation's ground
constexpr COLORREF kStartGreen = 0x328C50;
constexpr int kWidth = 760, kHeight = 560, kBand = 140;

struct ButtonSample {
    UINT id, bitmap;
    const char* caption;
    RECT units;  // x, y, width, height in dialog units
    COLORREF face;
    BOOL touch;
};

// Minus, plus and start as the start confirmation's template places them (in one row here).
const ButtonSample kButtons[] = {
    {1004, 316, "", {8, 10, 45, 40}, kDialogGround, TRUE},
    {1005, 317, "", {60, 10, 45, 40}, kDialogGround, TRUE},
    {1, 314, "Starten", {120, 5, 55, 50}, kStartGreen, TRUE},
    {1006, 316, "", {200, 10, 45, 40}, kDialogGround, FALSE},
    {1007, 317, "", {252, 10, 45, 40}, kDialogGround, FALSE},
};

// The options page's tiles with images of the touch strip.
const uitest::TileEntry kTiles[] = {
    {32794, "Terminal", 4}, {32780, "Kartenleser", 13}, {32784, "Steuerung", 9}, {32788, "Clouddrive", 2},
    {53252, "Sprache", 25}, {32798, "Handbuch", 14},   {0, "", -1},             {0, "", -1},
    {0, "", -1},            {32796, "Starten", 27},    {57665, "Beenden", 3},
};

using ControlsSample = uitest::UiTest;

TEST_F(ControlsSample, TouchLook)
{
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);

    uitest::SamplePage page([](CDC& dc) {
        dc.FillSolidRect(0, 0, kWidth, kBand, kDialogGround);
        dc.FillSolidRect(0, kBand, kWidth, kHeight - kBand, GetUniColor(53));
    });
    page.CreateTop(RECT{0, 0, kWidth, kHeight});

    MetroImageButton buttons[std::size(kButtons)];
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonSample& sample = kButtons[i];
        RECT r{sample.units.left, sample.units.top, sample.units.left + sample.units.right,
               sample.units.top + sample.units.bottom};
        MapDialogUnitsToPixels(r);
        uitest::CreateOwnerDrawnButton(page, sample.id, r, sample.caption);
        ASSERT_TRUE(buttons[i].SubclassDlgItem(sample.id, &page));
        buttons[i].m_buttonColor = sample.face;
        buttons[i].m_outerBackground = kDialogGround;
        buttons[i].m_touchLook = sample.touch;
        ASSERT_TRUE(buttons[i].SetImage(sample.bitmap));
    }

    uitest::CreateOwnerDrawnButton(page, 1021, RECT{20, kBand + 20, 20 + 480, kHeight - 20});
    CMetroStartCtrl2 tiles;
    ASSERT_TRUE(tiles.SubclassDlgItem(1021, &page));
    tiles.m_columns = 3;
    for (const uitest::TileEntry& t : kTiles) tiles.AddItem(t.command, t.caption, t.image);
    tiles.m_items.GetAt(3).m_enabled = FALSE;
    tiles.m_items.GetAt(5).m_alert = TRUE;
    host.Pump();
    host.MoveMouse(POINT{20 + tiles.GetItem(1).m_x + 40, kBand + 20 + tiles.GetItem(1).m_y + 40});
    EXPECT_EQ(tiles.m_hover, 1);

    auto centre = [](const CWnd& w) {
        CRect r;
        w.GetClientRect(&r);
        return platform::gui::WindowPixel(w.m_hWnd, r.Width() / 2, r.Height() / 2);
    };
    EXPECT_EQ(centre(buttons[1]), 0xFFFFFFu) << "the plus white on the dark ground";
    EXPECT_EQ(centre(buttons[4]), 0x3C3C3Cu) << "the faint plus close to the ground";
    EXPECT_EQ(platform::gui::WindowPixel(buttons[2].m_hWnd, 3, 30), kStartGreen);
    EXPECT_EQ(tiles.m_tileWidth, 140);
    EXPECT_EQ(platform::gui::WindowPixel(tiles.m_hWnd, tiles.GetItem(0).m_x + 1, 50), 0xD2D2D2u) << "a tile frame";

    const std::string png = std::string(VEK_BINARY_DIR) + "/controls-sample.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, png));
    RemoveMouseHookWnd();
}

} // namespace
