// The start tiles on the off-screen host: the lazy layout (a tile added after it included),
// taps and what does not count as one, the hover look and its end through the mouse hook,
// disabled tiles and controls, empty places, and captions too wide for their tile.
#include <algorithm>
#include <cstring>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ScreenDC.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/CMetroStartCtrl2.h"
#include "ui/theme/MouseHook.h"

namespace {

constexpr UINT kCtrlId = 1021;
const POINT kOrigin{20, 20};  // the control in its parent, which stands at (0, 0)
constexpr SIZE kClient{500, 300};

// The options page's first tiles.
constexpr uitest::TileEntry kTiles[] = {
    {32794, "Terminal", 0}, {32780, "Kartenleser", 1}, {32784, "Steuerung", 2}, {32788, "Clouddrive", 3},
    {53252, "Sprache", 4},
};

// Tile positions are client coordinates that exist only after a paint, so a test pumps the host
// before it asks for a tile's place or pixels. Commands are gathered in two windows to tell where
// a tap was reported.
class StartTilesTest : public uitest::UiTest {
protected:
    StartTilesTest()
    {
        parent.CreateTop(RECT{0, 0, 640, 480});
        // A window apart from the parent, so that a tile's command and the control's own
        // notification can be told apart. It ends at (10, 10), clear of the tiles, which begin at
        // (20, 20).
        target.CreateTop(RECT{0, 0, 10, 10}, WS_POPUP);
        // Start from a point the mouse hook has not seen last, whatever an earlier test left.
        host.MoveMouse(POINT{639, 479});
        // The first move may repeat the last known position, but this one differs from it and so
        // is a real move. Both points lie outside the control, which ends at (520, 320).
        host.MoveMouse(POINT{630, 470});
    }
    // The hook is taken off at the end of each test, so it does not outlast the windows it reports
    // to.
    ~StartTilesTest() override { RemoveMouseHookWnd(); }

    // An ASSERT in here leaves Make alone, not the calling test, which then runs on. tileCount
    // must not exceed the five entries of kTiles.
    void Make(CMetroStartCtrl2& ctrl, SIZE client = kClient, int columns = 3, int tileCount = 5)
    {
        uitest::CreateOwnerDrawnButton(parent, kCtrlId, RECT{kOrigin.x, kOrigin.y, kOrigin.x + client.cx,
                                                             kOrigin.y + client.cy});
        // The button is looked up by its id in the parent, so it has to be created first.
        ASSERT_TRUE(ctrl.SubclassDlgItem(kCtrlId, &parent));
        ctrl.m_columns = columns;
        ctrl.m_commandTarget = &target;
        for (int i = 0; i < tileCount; ++i) ctrl.AddItem(kTiles[i].command, kTiles[i].caption, kTiles[i].image);
        // The layout is put off until the first paint; before this Pump the tiles have no places.
        host.Pump();
    }
    void Make(SIZE client = kClient, int columns = 3, int tileCount = 5) { Make(tiles, client, columns, tileCount); }

    // A point of the tile on the screen, dx, dy inside its top-left corner.
    POINT OnScreen(int tile, int dx = 30, int dy = 30) const
    {
        // From client to screen coordinates: tile 1 of the default layout stands at (160, 0), so
        // the default point is (20 + 160 + 30, 20 + 0 + 30) = (210, 50). An offset must stay below
        // the tile's size.
        const CMetroStartItem& item = tiles.GetItem(tile);
        return POINT{kOrigin.x + item.m_x + dx, kOrigin.y + item.m_y + dy};
    }
    COLORREF Pixel(int x, int y) const { return platform::gui::WindowPixel(tiles.m_hWnd, x, y); }
    // The tile's frame (2 px inside its edge) and its ground inside the margin.
    COLORREF FrameOf(int tile) const { return Pixel(tiles.GetItem(tile).m_x + 1, tiles.GetItem(tile).m_y + 60); }
    // The probe is 60 px down, which lies inside the tiles of 130 or 140 px that the tests using
    // it lay out.
    COLORREF GroundOf(int tile) const { return Pixel(tiles.GetItem(tile).m_x + 3, tiles.GetItem(tile).m_y + 60); }

    uitest::CommandRecorder parent;
    uitest::CommandRecorder target;
    // Declared after the two windows and therefore destroyed before them.
    CMetroStartCtrl2 tiles;
};

struct LayoutCase {
    const char* name;
    SIZE client;
    int columns, tileCount;
    UINT align;
    int width, height;
    // The places of the first and last tile. With gaps of 20 the fifth tile in three columns is in
    // column 1 of row 1, at (1 x 160, 1 x 150). Right and bottom alignment add what the grid
    // leaves over, 500 - 460 = 40 and 300 - 280 = 20, giving (200, 170).
    POINT first, last;
};

const LayoutCase kLayouts[] = {
    // rows 2; (500 - 60) / 3 = 146 lowered to 140; (300 - 40) / 2 = 130
    {"five in three columns", {500, 300}, 3, 5, 0, 140, 130, {0, 0}, {160, 150}},
    // grid 3 x 140 + 2 x 20 = 460 wide, 20 + 2 x 130 = 280 high
    {"right and bottom", {500, 300}, 3, 5, METRO_START_ALIGN_RIGHT | METRO_START_ALIGN_BOTTOM, 140, 130, {40, 20},
     {200, 170}},
    // (100 - 40) / 2 = 30 and (50 - 40) / 2 = 5 both raised to 60: the grid overflows the client
    {"too small a client", {100, 50}, 2, 3, 0, 60, 60, {0, 0}, {0, 80}},
};

TEST_F(StartTilesTest, LayoutAtTheFirstPaint)
{
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        CMetroStartCtrl2 ctrl;
        // The alignment must be set before Make, whose Pump computes the layout.
        ctrl.m_align = c.align;
        Make(ctrl, c.client, c.columns, c.tileCount);
        EXPECT_EQ(ctrl.m_tileWidth, c.width);
        EXPECT_EQ(ctrl.m_tileHeight, c.height);
        EXPECT_EQ(ctrl.GetItem(0).m_x, c.first.x);
        EXPECT_EQ(ctrl.GetItem(0).m_y, c.first.y);
        EXPECT_EQ(ctrl.GetItem(c.tileCount - 1).m_x, c.last.x);
        EXPECT_EQ(ctrl.GetItem(c.tileCount - 1).m_y, c.last.y);
        // A line height of 0 would mean that the caption was not measured, and the room computed
        // from it would be meaningless.
        ASSERT_GT(ctrl.m_lineHeight, 0);
        const int room = ctrl.m_tileHeight - ctrl.m_marginY - ctrl.m_lineHeight;
        // An image of 32 needs more than 32 px of room. Otherwise it drops by 4 until it is below
        // the room: 30 px give 28, and so do exactly 32.
        if (room > 32) {
            EXPECT_EQ(ctrl.m_imageSize, 32);
        } else {
            EXPECT_LT(ctrl.m_imageSize, room) << "lowered in steps of 4 below the room left by the caption";
            EXPECT_GE(ctrl.m_imageSize + 4, room);
        }
    }
}

TEST_F(StartTilesTest, ATileAddedAfterTheLayoutIsPlacedAtTheNextPaint)
{
    // Two tiles in three columns make one row; the later tiles force a second one, so the tiles
    // already placed have to change their height as well.
    Make(kClient, 3, 2);
    ASSERT_EQ(tiles.m_tileHeight, 140) << "one row";
    EXPECT_EQ(tiles.AddItem(32796, "Starten", 5), 2);
    EXPECT_EQ(tiles.AddItem(57665, "Beenden", 6), 3);
    // The test does not invalidate the control, so adding the tiles must itself lead to the paint
    // and the new layout.
    host.Pump();
    // Index 2 is the third column, 2 x (140 + 20) = 320; index 3 wraps to the second row, at 130 +
    // 20 = 150.
    EXPECT_EQ(tiles.GetItem(2).m_x, 320);
    EXPECT_EQ(tiles.GetItem(3).m_x, 0);
    EXPECT_EQ(tiles.GetItem(3).m_y, 150) << "two rows of 130 now";
    EXPECT_EQ(tiles.m_tileHeight, 130);

    // The taps check that hits are found by the new layout, on an added tile and on an old one.
    host.Click(OnScreen(3));
    host.Click(OnScreen(0));
    ASSERT_EQ(target.commands.size(), 2u);
    EXPECT_EQ(target.commands[0].wParam, 57665u);
    EXPECT_EQ(target.commands[1].wParam, 32794u) << "the first tile is still its own";
}

TEST_F(StartTilesTest, ATapOnOneTilePostsItsCommand)
{
    Make();
    host.Click(OnScreen(1));
    ASSERT_EQ(target.commands.size(), 1u);
    EXPECT_EQ(target.commands[0].wParam, 32780u);
    EXPECT_EQ(target.commands[0].lParam, 0);
    EXPECT_EQ(parent.commands.size(), 0u);

    // From here the notification takes the place of the command: the target's count stays at 1.
    // The hover stays on the tapped tile, so the parent can ask which one it was.
    tiles.m_notifyParent = TRUE;
    host.Click(OnScreen(4));
    ASSERT_EQ(parent.commands.size(), 1u) << "the control's own id to the parent, which reads the tile";
    EXPECT_EQ(parent.commands[0].wParam, kCtrlId);
    EXPECT_EQ(parent.commands[0].lParam, 0);
    EXPECT_EQ(tiles.m_hover, 4);
    EXPECT_EQ(target.commands.size(), 1u);
}

TEST_F(StartTilesTest, PressAndReleaseOnDifferentPlacesSendNothing)
{
    Make();
    host.MouseDown(OnScreen(0));
    EXPECT_EQ(tiles.m_hover, 0);
    // Tile 2 lies under the pointer here, but the press belongs to tile 0 until the button is
    // released.
    host.MoveMouse(OnScreen(2));
    EXPECT_EQ(tiles.m_hover, 0) << "moves with the button down keep the highlight";
    host.MouseUp(OnScreen(2));
    EXPECT_EQ(tiles.m_hover, 2) << "only the highlight moves";
    EXPECT_EQ(GroundOf(2), 0xFFE8C8u);
    EXPECT_EQ(FrameOf(2), 0xB48C50u);
    // The tile that lost the highlight must be repainted too.
    EXPECT_EQ(GroundOf(0), tiles.m_background);

    host.MouseDown(OnScreen(1));
    // Tile 0 covers x from 0 to 139 and tile 1 begins at 160, so 150 hits neither.
    host.MouseUp(POINT{kOrigin.x + 150, kOrigin.y + 60});  // the gap between tiles 0 and 1
    EXPECT_EQ(tiles.m_hover, -1);
    EXPECT_EQ(target.commands.size(), 0u);
    EXPECT_EQ(GetCapture(), nullptr) << "released";
}

TEST_F(StartTilesTest, TheHoverFollowsTheCursorAndGoesWhenItLeaves)
{
    Make();
    host.MoveMouse(OnScreen(3));
    EXPECT_EQ(tiles.m_hover, 3);
    EXPECT_EQ(GroundOf(3), 0xFFE8C8u);
    // Outside the control, which holds no capture now, so no mouse move reaches it and the end of
    // the hover has to come by another way.
    host.MoveMouse(POINT{600, 400});  // onto the parent
    host.Pump();
    EXPECT_EQ(tiles.m_hover, -1) << "told by the mouse hook";
    EXPECT_EQ(GroundOf(3), tiles.m_background);
}

TEST_F(StartTilesTest, DisabledTilesAndControlsSendNothing)
{
    Make();
    // Computed with the control's helper rather than written as a number, so a change in
    // AdjustBrightness does not break the comparison.
    const COLORREF faintFrame = AdjustBrightness(0xD2D2D2, 20);
    tiles.m_items.GetAt(1).m_enabled = FALSE;
    // The flag was changed directly in the item, which repaints nothing by itself.
    tiles.Invalidate();
    host.Pump();
    EXPECT_EQ(FrameOf(1), faintFrame);
    EXPECT_EQ(FrameOf(0), 0xD2D2D2u);
    host.Click(OnScreen(1));
    EXPECT_EQ(GroundOf(1), tiles.m_background) << "no hover look on a disabled tile";
    EXPECT_EQ(target.commands.size(), 0u);

    // Tile 0 is still enabled in itself; the state of the window alone must make it faint and deaf
    // to taps.
    tiles.EnableWindow(FALSE);
    host.Pump();
    EXPECT_EQ(FrameOf(0), faintFrame);
    host.MoveMouse(OnScreen(0));
    host.Click(OnScreen(0));
    // HitTest takes client coordinates; (30, 30) is well inside tile 0, so -1 comes from the
    // disabled control and not from a miss.
    EXPECT_EQ(tiles.HitTest(CPoint(30, 30)), -1);
    EXPECT_EQ(GroundOf(0), tiles.m_background);
    EXPECT_EQ(target.commands.size(), 0u);
}

TEST_F(StartTilesTest, CommandZeroIsAnEmptyPlace)
{
    // Built by hand because Make takes its tiles from kTiles, which has no entry with command 0.
    // The rectangle is the same as kOrigin with kClient.
    uitest::CreateOwnerDrawnButton(parent, kCtrlId, RECT{20, 20, 520, 320});
    ASSERT_TRUE(tiles.SubclassDlgItem(kCtrlId, &parent));
    tiles.m_columns = 3;
    tiles.m_commandTarget = &target;
    tiles.AddItem(32794, "Terminal", 0);
    // The empty place still counts as an item and gets the next index.
    EXPECT_EQ(tiles.AddItem(0, "", -1), 1);
    tiles.AddItem(32784, "Steuerung", 2);
    host.Pump();
    EXPECT_EQ(tiles.GetItem(2).m_x, 320) << "the empty place keeps its slot";
    EXPECT_EQ(FrameOf(1), tiles.m_background) << "not drawn";
    EXPECT_EQ(GroundOf(1), tiles.m_background);
    host.Click(OnScreen(1));
    EXPECT_EQ(tiles.m_hover, -1);
    EXPECT_EQ(target.commands.size(), 0u);
    EXPECT_EQ(tiles.GetItem(7).m_command, 0u) << "outside: the empty built-in tile";
}

TEST_F(StartTilesTest, CommandTilesTakeTheSecondPartOfTheirText)
{
    // No window is attached in this test: texts are looked up and items stored without one.
    EXPECT_EQ(tiles.AddCommandItem(57665, 6), 0);
    EXPECT_EQ(tiles.AddCommandItem(29070, 1), 1);  // "Abbrechen", one part
    EXPECT_EQ(tiles.GetItem(0).m_caption, "Beenden");
    EXPECT_EQ(tiles.GetItem(0).m_image, 6);
    EXPECT_EQ(tiles.GetItem(0).m_command, 57665u);
    EXPECT_TRUE(tiles.GetItem(0).m_enabled);
    EXPECT_EQ(tiles.GetItem(1).m_caption, "Abbrechen");
}

int CaptionWidth(const char* caption, int points)
{
    ScreenDC screen;
    CXFont font;
    // The height is given in tenths of a point, so 12 points are passed as 120.
    font.CreatePointFontForLanguage(points * 10, GetDefaultFontFace(), &screen);
    CFont* previous = screen.SelectObject(&font);
    const int width = screen.GetTextExtent(caption, static_cast<int>(strlen(caption))).cx;
    // A font must not be destroyed while a device context has it selected. The font is declared
    // after the screen and is destroyed first, so the earlier one is put back here.
    screen.SelectObject(previous);
    return width;
}

TEST_F(StartTilesTest, ACaptionTooWideShrinksToEightPointsThenIsClipped)
{
    const char* shrinks = "Geraetesteuerung";
    const char* clipped = "Kartenleser und Relaiseinstellungen";
    uitest::CreateOwnerDrawnButton(parent, kCtrlId, RECT{20, 20, 520, 320});
    ASSERT_TRUE(tiles.SubclassDlgItem(kCtrlId, &parent));
    tiles.m_columns = 3;
    tiles.AddItem(1, shrinks, -1);
    tiles.AddItem(2, clipped, -1);
    host.Pump();
    ASSERT_EQ(tiles.m_tileWidth, 140);
    const int innerWidth = 140 - 2 * tiles.m_marginX;
    // Conditions on the fonts of the machine: the first caption must be too wide at 12 points and
    // fit at 8, the second too wide even at 8. Otherwise the checks below would prove nothing.
    ASSERT_GT(CaptionWidth(shrinks, 12), innerWidth);
    ASSERT_LT(CaptionWidth(shrinks, 8), innerWidth);
    ASSERT_GT(CaptionWidth(clipped, 8), innerWidth);

    for (int tile = 0; tile < 2; ++tile) {
        SCOPED_TRACE(tile);
        const int left = tiles.GetItem(tile).m_x + tiles.m_marginX;
        // The caption's line stands directly above the bottom margin, so the scan covers
        // m_lineHeight rows ending here.
        const int bottom = tiles.GetItem(tile).m_y + tiles.m_tileHeight - tiles.m_marginY;
        int inkLeft = 1000, inkRight = -1;
        // The scan reaches 3 px past the inner width on both sides, so text that spills into the
        // margins is found.
        for (int y = bottom - tiles.m_lineHeight; y < bottom; ++y)
            for (int x = left - 3; x < left + innerWidth + 3; ++x)
                if (Pixel(x, y) != tiles.m_background) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        // Without any ink the start values 1000 and -1 would pass the two checks that follow.
        ASSERT_GE(inkRight, 0);
        EXPECT_GE(inkLeft, left);
        EXPECT_LT(inkRight, left + innerWidth);
        if (tile == 0) {
            // Free room at both ends shows that the whole caption fitted; a clipped one fills the
            // inner width to within a few pixels.
            EXPECT_GT(inkLeft, left + 1) << "smaller, whole and centred";
            EXPECT_LT(inkRight, left + innerWidth - 2);
        } else {
            EXPECT_LE(inkLeft, left + 3) << "clipped on both sides";
            EXPECT_GE(inkRight, left + innerWidth - 4);
        }
    }
}

} // namespace
