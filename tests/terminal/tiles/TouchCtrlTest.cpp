// The touch tiles as a customer sees and touches them, on the off-screen host: where the tiles
// stand in the large and the compact layout, what a press does, the tiles' looks, the progress
// bar, the notice's size, the picture scaled to cover the area and the background kept under the
// tiles and the notice between paints.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "terminal/tiles/PicturePrefetch.h"
#include "tests/platform/TempDir.h"
#include "tests/support/CanvasSupport.h"
#include "tests/support/ExifJpeg.h"
#include "tests/terminal/tiles/TouchTilesFixture.h"

namespace tilestest {
namespace {

constexpr COLORREF kCancelColor = 0x6464C8;
constexpr COLORREF kWaiting = 0x5050F0;
constexpr COLORREF kOn = 0x50DC82;

bool Same(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Each channel of src over dst at the opacity.
COLORREF Blend(COLORREF dst, COLORREF src, int alpha)
{
    auto mix = [alpha](int d, int s) { return (s * alpha + d * (255 - alpha)) / 255; };
    return RGB(mix(GetRValue(dst), GetRValue(src)), mix(GetGValue(dst), GetGValue(src)),
               mix(GetBValue(dst), GetBValue(src)));
}

struct LayoutCase {
    const char* what;
    SIZE size;
    std::vector<int> named;
    std::vector<std::pair<int, RECT>> tiles;
    RECT cancel;
    std::vector<RECT> gaps;  // cells where no tile stands
};

TEST_F(TouchTilesTest, TilesStandInTheLargeOrTheCompactLayout)
{
    const LayoutCase cases[] = {
        {"1024 x 768: large, tile 5 in the second column of the second row",
         {1024, 768},
         {0, 1, 5},
         {{0, {120, 262, 311, 485}}, {1, {351, 262, 542, 485}}, {5, {351, 525, 542, 748}}},
         {813, 50, 1004, 222},
         {{582, 262, 773, 485}, {120, 525, 311, 748}}},
        {"640 x 480: compact, two columns, tile 5 first in the second row",
         {640, 480},
         {0, 1, 5},
         {{0, {120, 190, 350, 305}}, {1, {390, 190, 620, 305}}, {5, {120, 345, 350, 460}}},
         {390, 50, 620, 150},
         {{390, 345, 620, 460}}},
        {"640 x 480 with seven tiles: the fixed 4 x 2 grid",
         {640, 480},
         {0, 1, 2, 3, 4, 5, 6},
         {{3, {525, 190, 620, 305}}, {4, {120, 345, 215, 460}}, {6, {390, 345, 485, 460}}},
         {525, 50, 620, 150},
         {{525, 345, 620, 460}}},
        {"800 x 600 is large",
         {800, 600},
         {0, 1, 5},
         {{5, {295, 420, 430, 580}}},
         {645, 50, 780, 180},
         {{120, 420, 255, 580}}},
        {"800 x 599 is compact",
         {800, 599},
         {0, 1, 5},
         {{1, {470, 219, 780, 379}}, {5, {120, 419, 430, 579}}},
         {470, 50, 780, 179},
         {{470, 419, 780, 579}}},
        {"one tile of the last four in a small window: one column, first row; the notice keeps two thirds above it",
         {600, 400},
         {6},
         {{6, {120, 170, 580, 255}}},
         {446, 50, 580, 130},
         {{120, 295, 580, 380}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = true;
        for (int i : c.named) Name({i});
        Show(c.size.cx, c.size.cy);
        for (const auto& [index, rect] : c.tiles) {
            const RECT& laid = tiles.GetTile(index).rect;
            EXPECT_TRUE(Same(laid, rect)) << "tile " << index << " at " << Text(laid);
            EXPECT_EQ(Pixel(InsideCorner(rect)), kDeviceColor) << "tile " << index << " solid";
            EXPECT_EQ(Pixel(rect.left, rect.top), kWhite) << "tile " << index << " outlined";
        }
        const RECT& cancel = tiles.GetTile(TouchCtrl::CANCEL_TILE).rect;
        EXPECT_TRUE(Same(cancel, c.cancel)) << "cancel tile at " << Text(cancel);
        EXPECT_EQ(Pixel(InsideCorner(c.cancel)), kCancelColor);
        for (const RECT& gap : c.gaps) EXPECT_EQ(Pixel(Centre(gap)), kBackground) << "no tile at " << Text(gap);
        page.DestroyWindow();
        for (int i = 0; i < TOUCH_DEVICE_TILES; ++i) tiles.GetTile(i).enabled = false;
    }
}

TEST_F(TouchTilesTest, APressCountsOnlyWhereItIsReleased)
{
    Name({0, 1, 2, 3});
    tiles.GetTile(1).selectable = false;
    tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = true;
    Show(1024, 768);
    const RECT tile2 = tiles.GetTile(2).rect, tile3 = tiles.GetTile(3).rect;

    Press(Centre(tile2));
    EXPECT_EQ(tiles.GetHotIndex(), 2);
    EXPECT_EQ(Pixel(InsideCorner(tile2)), AdjustBrightness(kDeviceColor, 20)) << "the pressed look, at once";
    Release(Centre(tile3));
    EXPECT_EQ(tiles.GetHotIndex(), -1);
    EXPECT_EQ(Pixel(InsideCorner(tile2)), kDeviceColor);

    // Taps a second apart, as a customer's (not double clicks).
    for (POINT at : {Centre(tile2), Centre(tiles.GetTile(TouchCtrl::CANCEL_TILE).rect),
                     Centre(tiles.GetTile(1).rect),                 // enabled, but not selectable
                     POINT{tile2.right + 5, Centre(tile2).y}}) {  // the gap between two tiles
        clock.Advance(1000);
        host.Click(at);
    }
    EXPECT_EQ(clicks, (std::vector<int>{-1, 2, TouchCtrl::CANCEL_TILE, -1, -1}))
        << "every click reaches the page; a release on another tile, a tile that cannot be chosen and a gap give -1";

    clicks.clear();
    host.Click(Centre(tile3));
    host.Click(Centre(tile3));
    EXPECT_EQ(clicks, (std::vector<int>{3, 3})) << "a quick second tap is a tap too";
}

TEST_F(TouchTilesTest, ATileThatCannotBeChosenIsBlendedOverThePictureWithoutAnOutline)
{
    Name({0, 1});
    tiles.GetTile(1).selectable = false;
    Show(1024, 768);
    const RECT closed = tiles.GetTile(1).rect;
    EXPECT_TRUE(Near(Pixel(InsideCorner(closed)), Blend(kBackground, kDeviceColor, 90), 2));
    EXPECT_TRUE(Near(Pixel(closed.left, closed.top), Blend(kBackground, kDeviceColor, 90), 2)) << "no outline";
}

// The pixels in the rectangle that differ from the colour, and the lightest and darkest of them.
struct Ink {
    RECT bounds{};
    int lightest = -1, darkest = 256;
    bool Empty() const { return bounds.right <= bounds.left; }
};

Ink FindInk(const std::function<COLORREF(int, int)>& pixel, const RECT& area, COLORREF ground)
{
    Ink ink;
    ink.bounds = RECT{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = pixel(x, y);
            if (c == ground) continue;
            ink.bounds.left = std::min<LONG>(ink.bounds.left, x);
            ink.bounds.top = std::min<LONG>(ink.bounds.top, y);
            ink.bounds.right = std::max<LONG>(ink.bounds.right, x + 1);
            ink.bounds.bottom = std::max<LONG>(ink.bounds.bottom, y + 1);
            ink.lightest = std::max(ink.lightest, ColorLuminance(c));
            ink.darkest = std::min(ink.darkest, ColorLuminance(c));
        }
    if (ink.bounds.right <= ink.bounds.left) ink.bounds = RECT{};
    return ink;
}

// The height of the letters' ink at a size, drawn alone.
int InkHeight(const char* text, int pointSize)
{
    guitest::Canvas canvas(1200, 200);
    CXFont font;
    font.CreatePointFontForLanguage(pointSize, GetDefaultFontFace(), &canvas.dc);
    canvas.dc.SelectObject(&font);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.TextOut(0, 0, text);
    canvas.dc.SelectStockObject(SYSTEM_FONT);
    const RECT ink = guitest::InkBounds(canvas.dc, 1200, 200);
    return ink.bottom - ink.top;
}

TEST_F(TouchTilesTest, LabelsAreWhiteOnTheTileColoursAndALongNameIsCutAtTwelvePoints)
{
    Name({0, 1});
    tiles.GetTile(0).text = CString('W', 40) + "\nKostenlos";
    tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = true;
    Show(1024, 768);
    auto pixel = [this](int x, int y) { return Pixel(x, y); };
    auto labelArea = [](RECT r) {
        ::InflateRect(&r, -2, -2);
        return r;
    };
    const RECT tile0 = tiles.GetTile(0).rect, tile1 = tiles.GetTile(1).rect;
    const RECT cancel = tiles.GetTile(TouchCtrl::CANCEL_TILE).rect;
    for (const auto& [what, rect, ground] :
         {std::tuple{"a device tile", tile1, kDeviceColor}, std::tuple{"the cancel tile", cancel, kCancelColor}}) {
        const Ink ink = FindInk(pixel, labelArea(rect), ground);
        EXPECT_EQ(ink.lightest, 255) << what << ": white letters";
        EXPECT_GE(ink.darkest, ColorLuminance(ground)) << what << ": nothing darker than the tile";
    }
    Press(Centre(tile1));
    const Ink pressed = FindInk(pixel, labelArea(tile1), AdjustBrightness(kDeviceColor, 20));
    EXPECT_EQ(pressed.lightest, 255) << "pressed: still white";
    Release(Centre(tile1));

    // The name's line: from the inner top to the middle less half the status line.
    const int innerLeft = tile0.left + (tile0.right - tile0.left) / 12;
    const int innerRight = tile0.right - (tile0.right - tile0.left) / 12;
    const RECT nameArea{tile0.left + 1, tile0.top + 1, tile0.right - 1, (tile0.top + tile0.bottom) / 2 - 4};
    const Ink name = FindInk(pixel, nameArea, kDeviceColor);
    EXPECT_EQ(name.bounds.bottom - name.bounds.top, InkHeight("W", 120)) << "12 points";
    EXPECT_GE(name.bounds.left, innerLeft) << "cut at the edges";
    EXPECT_LE(name.bounds.right, innerRight);
    EXPECT_GT(name.bounds.right - name.bounds.left, innerRight - innerLeft - 12) << "filling the width";
    const RECT gap{tile0.right, tile0.top, tile1.left, tile0.bottom};
    EXPECT_TRUE(FindInk(pixel, gap, kBackground).Empty()) << "nothing beside the tile";
}

// Fitted by width alone, a short name stands taller than the upper half of a small tile and is
// cut off at the top; it gets smaller until it fits both ways.
TEST_F(TouchTilesTest, OnASmallScreenNamesStayWhole)
{
    Name({0, 1, 5});
    tiles.GetTile(1).text = "Kabine 6\nstartet in 0:25";
    tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = true;
    Show(640, 480);
    auto pixel = [this](int x, int y) { return Pixel(x, y); };
    for (const auto& [index, ground] : {std::pair{1, kDeviceColor}, std::pair{TouchCtrl::CANCEL_TILE, kCancelColor}}) {
        const RECT r = tiles.GetTile(index).rect;
        const int innerTop = r.top + (r.bottom - r.top) / 8;
        const Ink name = FindInk(pixel, RECT{r.left + 2, r.top + 2, r.right - 2, (r.top + r.bottom) / 2}, ground);
        ASSERT_FALSE(name.Empty()) << "tile " << index;
        EXPECT_GT(name.bounds.top, innerTop) << "tile " << index << ": the name's top is not cut";
    }
}

TEST_F(TouchTilesTest, TheProgressBarRunsAlongTheBottomInTheStateColour)
{
    Name({0, 1, 2, 3});
    const struct {
        int progress;
        bool on;
    } bars[] = {{500, false}, {1000, true}, {0, true}, {1, false}};
    for (int i = 0; i < 4; ++i) {
        tiles.GetTile(i).progress = bars[i].progress;
        tiles.GetTile(i).on = bars[i].on;
    }
    tiles.GetTile(2).progress = 0;
    Show(1024, 768);
    TEXTMETRIC metrics;
    GetFontMetrics(metrics, 100, GetDefaultFontFace());
    const int barHeight = metrics.tmHeight / 3;
    ASSERT_GT(barHeight, 2);
    auto inner = [this](int i) {
        RECT r = tiles.GetTile(i).rect;
        ::InflateRect(&r, -(r.right - r.left) / 12, -(r.bottom - r.top) / 8);
        return r;
    };
    const COLORREF track = Blend(kDeviceColor, AdjustBrightness(kDeviceColor, -30), 100);

    const RECT half = inner(0);
    const int bottom = half.bottom - 1, mid = (half.left + half.right) / 2;
    EXPECT_TRUE(Near(Pixel(half.left + 2, bottom), Blend(kWaiting, AdjustBrightness(kDeviceColor, -30), 100), 2))
        << "filled, waiting, under the track's shade";
    EXPECT_TRUE(Near(Pixel(mid - 3, bottom - barHeight + 1), Pixel(half.left + 2, bottom), 0)) << "the bar's height";
    EXPECT_EQ(Pixel(half.left + 2, bottom - barHeight), kDeviceColor) << "above the bar";
    EXPECT_TRUE(Near(Pixel(mid + 3, bottom), track, 2)) << "the rest of the track";
    EXPECT_EQ(Pixel(half.right, bottom), kDeviceColor) << "ends at the inner edge";

    const RECT full = inner(1);
    EXPECT_EQ(Pixel(full.left, full.bottom - 1), kOn) << "full: on colour, unshaded";
    EXPECT_EQ(Pixel(full.right - 1, full.bottom - 1), kOn);

    EXPECT_EQ(Pixel(Centre(inner(2)).x, inner(2).bottom - 1), kDeviceColor) << "no progress, no bar";
    EXPECT_TRUE(Near(Pixel(Centre(inner(3)).x, inner(3).bottom - 1), track, 2)) << "1 per mille still shows the bar";
}

TEST_F(TouchTilesTest, TheNoticeShrinksToTheUpperQuarterBesideTheCancelTile)
{
    Name({0});
    tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = true;
    Show(1024, 768);
    auto pixel = [this](int x, int y) { return Pixel(x, y); };
    const RECT cancel = tiles.GetTile(TouchCtrl::CANCEL_TILE).rect;
    const int quarter = 768 / 4;
    const RECT upper{0, 0, cancel.left, quarter};

    tiles.SetBigText("HHHH");
    Redraw();
    const Ink shortText = FindInk(pixel, upper, kBackground);
    EXPECT_EQ(shortText.bounds.bottom - shortText.bounds.top, InkHeight("H", 370)) << "37 points";
    EXPECT_GE(shortText.bounds.left, tiles.GetTile(0).rect.left) << "from tile 0's left edge";
    EXPECT_LT(shortText.bounds.left, tiles.GetTile(0).rect.left + 10);
    EXPECT_GE(shortText.bounds.top, 50);

    const char* const refused = "Keine Nutzungsberechtigung vorhanden oder maximale Besuchsanzahl erreicht.";
    tiles.SetBigText(refused);
    Redraw();
    const RECT aboveTiles{0, 0, cancel.left, tiles.GetTile(0).rect.top};
    const Ink wrapped = FindInk(pixel, aboveTiles, kBackground);
    EXPECT_LE(wrapped.bounds.bottom, quarter) << "smaller, until it fits the quarter";
    EXPECT_GT(wrapped.bounds.bottom - wrapped.bounds.top, 2 * InkHeight("H", 160)) << "on several lines";
    EXPECT_EQ(wrapped.lightest, 255) << "in the text colour";
    const RECT cancelTop{cancel.left + 2, cancel.top + 2, cancel.right - 2, cancel.top + 20};
    EXPECT_TRUE(FindInk(pixel, cancelTop, kCancelColor).Empty()) << "not over the cancel tile";
    tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = false;
    Redraw();
    EXPECT_FALSE(FindInk(pixel, RECT{cancel.left, 0, 1024, quarter}, kBackground).Empty())
        << "without the cancel tile, across the whole width";

    CString endless;
    for (int i = 0; i < 60; ++i) endless += "Ungueltiger Ausweis ";
    tiles.SetBigText(endless);
    Redraw();
    EXPECT_FALSE(FindInk(pixel, RECT{0, quarter, 1024, tiles.GetTile(0).rect.top}, kBackground).Empty())
        << "no smaller than 16 points: it runs on below the quarter";

    tiles.SetTextColor(0x323232);
    Redraw();
    EXPECT_EQ(FindInk(pixel, upper, kBackground).darkest, ColorLuminance(0x323232)) << "the page's text colour";
}

// One column under the cancel tile leaves the notice no width between tile 0 and the cancel
// tile: it takes two thirds of the width above the tiles, the cancel tile the rest.
TEST_F(TouchTilesTest, OnOneColumnTheNoticeSharesTheWidthAboveTheTilesWithTheCancelTile)
{
    Name({0});
    tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = true;
    tiles.SetBigText("Bitte w\xE4hlen Sie ein Ger\xE4t...");
    Show(640, 480);
    auto pixel = [this](int x, int y) { return Pixel(x, y); };
    const RECT tile = tiles.GetTile(0).rect;
    const RECT cancel = tiles.GetTile(TouchCtrl::CANCEL_TILE).rect;
    const LONG twoThirds = tile.left + (tile.right - tile.left) * 2 / 3;
    const Ink notice = FindInk(pixel, RECT{0, 0, cancel.left, tile.top}, kBackground);
    EXPECT_FALSE(notice.Empty()) << "the notice is shown";
    EXPECT_GE(notice.bounds.left, tile.left);
    EXPECT_LE(notice.bounds.right, twoThirds);
    EXPECT_EQ(cancel.left, twoThirds + 20) << "the cancel tile keeps the last third";
    EXPECT_EQ(cancel.right, tile.right);
    EXPECT_TRUE(Near(Pixel(InsideCorner(cancel)), kCancelColor));
    Press(Centre(cancel));
    Release(Centre(cancel));
    host.Pump();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], TouchCtrl::CANCEL_TILE) << "where it is drawn, it is hit";
}

// The picture drawn straight: covering to the edges, centred, cut at the edges.
std::vector<COLORREF> DirectPicture(const char* name, int width, int height, const std::vector<POINT>& at)
{
    CNewImage picture;
    EXPECT_TRUE(picture.LoadPicture(PicturePath(name).c_str(), kBackground));
    CBitmapDC dc(nullptr, width, height);
    dc.FillSolidRect(0, 0, width, height, kBackground);
    const double scale = std::max(static_cast<double>(width) / picture.GetWidth(),
                                  static_cast<double>(height) / picture.GetHeight());
    const int w = std::max(width, static_cast<int>(std::ceil(picture.GetWidth() * scale)));
    const int h = std::max(height, static_cast<int>(std::ceil(picture.GetHeight() * scale)));
    picture.DrawFitBottom(&dc, kBackground, RECT{(width - w) / 2, (height - h) / 2, (width - w) / 2 + w, (height - h) / 2 + h});
    std::vector<COLORREF> pixels;
    for (POINT p : at) pixels.push_back(dc.GetPixel(p.x, p.y));
    return pixels;
}

std::vector<POINT> Samples(int width, int height)
{
    std::vector<POINT> at;
    for (int y = 0; y < height; y += height / 12) at.push_back(POINT{0, y});
    for (int x = 0; x < width; x += width / 16)
        for (int y = 1; y < height; y += height / 9) at.push_back(POINT{x, y});
    at.push_back(POINT{width - 1, height - 1});
    return at;
}

TEST_F(TouchTilesTest, ThePictureCoversTheAreaWithTheSamePixelsOnEveryPaint)
{
    ASSERT_TRUE(tiles.LoadPicture(PicturePath("vek_sky.jpg").c_str()));
    Show(1024, 768);
    auto painted = [this](const std::vector<POINT>& at) {
        std::vector<COLORREF> pixels;
        for (POINT p : at) pixels.push_back(Pixel(p));
        return pixels;
    };
    std::vector<POINT> at = Samples(1024, 768);
    const std::vector<COLORREF> sky = DirectPicture("vek_sky.jpg", 1024, 768, at);
    EXPECT_EQ(painted(at), sky) << "first paint";
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_NE(sky[i], kBackground) << "covering to the edges, at " << at[i].x << "," << at[i].y;
    for (POINT edge : {POINT{512, 0}, POINT{1023, 384}, POINT{0, 384}, POINT{512, 767}})
        EXPECT_NE(Pixel(edge), kBackground) << "no line of background at " << edge.x << "," << edge.y;
    Redraw();
    EXPECT_EQ(painted(at), sky) << "kept between paints";

    page.MoveWindow(0, 0, 800, 600);
    tiles.MoveWindow(0, 0, 800, 600);
    Redraw();
    at = Samples(800, 600);
    EXPECT_EQ(painted(at), DirectPicture("vek_sky.jpg", 800, 600, at)) << "scaled again for a new size";

    ASSERT_TRUE(tiles.LoadPicture(PicturePath("orangejuice.jpg").c_str()));
    Redraw();
    EXPECT_EQ(painted(at), DirectPicture("orangejuice.jpg", 800, 600, at)) << "another picture";

    // A picture as large as the control is the background as it stands; the one decoded picture
    // freed after scaling is read again for that size, and serves the smaller size once more.
    page.MoveWindow(0, 0, 1920, 1080);
    tiles.MoveWindow(0, 0, 1920, 1080);
    Redraw();
    const std::vector<POINT> full = Samples(1920, 1080);
    EXPECT_EQ(painted(full), DirectPicture("orangejuice.jpg", 1920, 1080, full)) << "the picture's own size";
    page.MoveWindow(0, 0, 800, 600);
    tiles.MoveWindow(0, 0, 800, 600);
    Redraw();
    EXPECT_EQ(painted(at), DirectPicture("orangejuice.jpg", 800, 600, at)) << "back to the smaller size";

    EXPECT_FALSE(tiles.LoadPicture(PicturePath("missing.jpg").c_str()));
    EXPECT_FALSE(tiles.HasPicture());
    Redraw();
    EXPECT_EQ(painted(at), std::vector<COLORREF>(at.size(), kBackground)) << "a picture that does not load";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The page redraws every second: a redraw that would show what the control shows already paints
// nothing and puts nothing on the screen; a change, or a paint another asked for, paints.
TEST_F(TouchTilesTest, ARedrawThatWouldShowTheSameIsLeftOut)
{
    ASSERT_TRUE(tiles.LoadPicture(PicturePath("vek_sky.jpg").c_str()));
    Name({0, 1, 2});
    tiles.GetTile(2).selectable = false;
    tiles.SetBigText("Bitte melden Sie sich an");
    Show(1024, 768);
    const int frames = host.FramesShown();
    Redraw();
    Redraw();
    EXPECT_EQ(host.FramesShown(), frames);

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a tile's status", [this] { tiles.GetTile(1).text = "Sonnenbank 2\n1,50 EUR"; }},
        {"a tile's progress", [this] { tiles.GetTile(2).progress = 400; }},
        {"the notice", [this] { tiles.SetBigText("Bitte w\xE4hlen Sie ein Ger\xE4t..."); }},
        {"the cancel tile", [this] { tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = true; }},
        {"a paint asked for by another", [this] { tiles.InvalidateRect(nullptr, FALSE); }},
    };
    for (const auto& c : changes) {
        const int before = host.FramesShown();
        c.change();
        Redraw();
        EXPECT_EQ(host.FramesShown(), before + 1) << c.what;
        Redraw();
        EXPECT_EQ(host.FramesShown(), before + 1) << c.what << ", then nothing new";
    }
    // A change painted only in a part another asked for leaves the rest as it was: the next redraw
    // paints it all.
    tiles.GetTile(1).text = "Sonnenbank 2\nKostenlos";
    RECT corner{0, 0, 10, 10};
    tiles.InvalidateRect(&corner, FALSE);
    host.Pump();
    const int framesBefore = host.FramesShown();
    Redraw();
    EXPECT_EQ(host.FramesShown(), framesBefore + 1);
}

// Between paints the background is kept only under the tiles and the notice: what a check-in
// changes there (the tiles' looks, the cancel tile, a notice of two lines, a named tile shown after
// the start-up hint) is painted again without the picture's file, and shows what a paint that
// reads the file again shows.
TEST_F(TouchTilesTest, ACheckInRepaintsFromTheBackgroundKeptUnderTheTilesAndTheNotice)
{
    for (const SIZE size : {SIZE{1024, 768}, SIZE{1920, 1080}}) {
        SCOPED_TRACE(size.cx);
        platform::TempDir folder;
        const std::string copy = folder / "picture.jpg";
        std::ofstream(copy, std::ios::binary) << ReadFile(PicturePath("vek_sky.jpg"));
        ASSERT_TRUE(tiles.LoadPicture(copy.c_str()));
        Name({0, 1, 2});
        for (int i : {0, 1, 2}) tiles.GetTile(i).selectable = false;
        tiles.GetTile(3).text = "Kabine 4\nBereit";  // named, shown once the start-up hint is over
        tiles.SetBigText("Bitte melden Sie sich an");
        Show(size.cx, size.cy);
        std::remove(copy.c_str());

        tiles.GetTile(3).enabled = true;
        for (int i : {0, 1, 2}) tiles.GetTile(i).selectable = true;
        tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = true;
        tiles.SetBigText("Ihr Guthaben reicht nicht: bitte laden Sie Ihren Ausweis an der Theke auf");
        Redraw();
        tiles.GetTile(1).selectable = false;
        tiles.GetTile(2).progress = 500;
        tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = false;
        tiles.SetBigText("Bitte w\xE4hlen Sie ein Ger\xE4t...");
        Redraw();
        EXPECT_NE(Pixel(10, size.cy - 60), kBackground) << "the picture, not the plain background of a failed read";
        const std::string kept = std::string(VEK_BINARY_DIR) + "/tiles-kept.png";
        ASSERT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, kept));

        std::ofstream(copy, std::ios::binary) << ReadFile(PicturePath("vek_sky.jpg"));
        page.InvalidateRect(nullptr, FALSE);  // through the page: the whole background again
        host.Pump();
        const std::string whole = std::string(VEK_BINARY_DIR) + "/tiles-whole.png";
        ASSERT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, whole));
        EXPECT_TRUE(ReadFile(kept) == ReadFile(whole)) << "compare " << kept << " with " << whole;

        // A paint that read the picture again keeps what the next check-ins need as the first did.
        std::remove(copy.c_str());
        tiles.GetTile(0).selectable = false;
        Redraw();
        tiles.GetTile(0).selectable = true;
        Redraw();
        const std::string again = std::string(VEK_BINARY_DIR) + "/tiles-kept-again.png";
        ASSERT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, again));
        EXPECT_TRUE(ReadFile(again) == ReadFile(whole)) << "compare " << again << " with " << whole;
        page.DestroyWindow();
    }
}

// A tap, a change of the focus and a dialog over the page leave the control's pixels as it drew
// them: it repaints them from the background kept under the tiles, without the picture's file,
// and shows what a paint of the whole background shows. Something drawn over it by a window of
// the page is painted over from the whole background.
TEST_F(TouchTilesTest, TapsTheFocusAndADialogAboveRepaintFromTheKeptBackground)
{
    platform::TempDir folder;
    const std::string copy = folder / "picture.jpg";
    std::ofstream(copy, std::ios::binary) << ReadFile(PicturePath("vek_sky.jpg"));
    ASSERT_TRUE(tiles.LoadPicture(copy.c_str()));
    Name({0, 1, 2});
    tiles.GetTile(1).selectable = false;
    tiles.SetBigText("Bitte w\xE4hlen Sie ein Ger\xE4t");
    Show(1024, 768);
    std::remove(copy.c_str());

    const POINT tile0 = Centre(tiles.GetTile(0).rect);
    Press(tile0);
    host.Pump();
    Release(tile0);
    host.Pump();
    ASSERT_EQ(clicks, std::vector<int>{0});
    clock.Advance(1000);
    tiles.GetTile(2).selectable = false;  // as a check-in's answer changes the tiles
    Redraw();
    page.SetFocus();
    host.Pump();
    tiles.SetFocus();
    host.Pump();
    {
        guitest::ProbeWnd dialog;
        dialog.CreateTop(RECT{200, 150, 800, 600}, WS_POPUP | WS_VISIBLE, &page);
        host.Pump();
        dialog.DestroyWindow();
        host.Pump();
    }
    EXPECT_NE(Pixel(10, 700), kBackground) << "the picture, not the plain background of a failed read";
    const std::string kept = std::string(VEK_BINARY_DIR) + "/tiles-after-taps.png";
    ASSERT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, kept));

    std::ofstream(copy, std::ios::binary) << ReadFile(PicturePath("vek_sky.jpg"));
    guitest::ProbeWnd cover;  // a window of the page above the tiles, drawing over them
    cover.CreateChild(&page, RECT{100, 100, 400, 400}, 7);
    host.Pump();
    CClientDC(&cover).FillSolidRect(0, 0, 300, 300, RGB(200, 0, 0));
    cover.DestroyWindow();
    host.Pump();
    const std::string whole = std::string(VEK_BINARY_DIR) + "/tiles-after-cover.png";
    ASSERT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, whole));
    EXPECT_TRUE(ReadFile(kept) == ReadFile(whole)) << "compare " << kept << " with " << whole;
}

// A picture decoded ahead on another thread paints as the control's own load of the file does,
// turned as its EXIF orientation says; a prefetch of another file or of a picture with transparent
// pixels is not taken, and the control loads the file itself; nor is one whose prefetch was ended.
TEST_F(TouchTilesTest, APrefetchedPictureShowsAsTheControlsOwnLoad)
{
    platform::TempDir folder;
    const std::string turned = folder / "turned.jpg";
    std::ofstream(turned, std::ios::binary) << guitest::WithExifOrientation(ReadFile(PicturePath("vek_sky.jpg")), 6);
    const std::string sky = PicturePath("vek_sky.jpg");
    Show(1024, 768);
    const std::vector<POINT> at = Samples(1024, 768);
    auto painted = [&](const std::string& path) {
        EXPECT_TRUE(tiles.LoadPicture(path.c_str())) << path;
        Redraw();
        std::vector<COLORREF> pixels;
        for (POINT p : at) pixels.push_back(Pixel(p));
        return pixels;
    };
    for (const std::string& path : {sky, turned}) {
        const std::vector<COLORREF> own = painted(path);
        PrefetchPicture(path.c_str());
        EXPECT_EQ(painted(path), own) << path;
        EXPECT_EQ(TakePrefetchedPicture(path.c_str()), nullptr) << "taken once";
    }
    EXPECT_NE(painted(turned), painted(sky)) << "the orientation is applied";

    PrefetchPicture(sky.c_str());
    EXPECT_EQ(TakePrefetchedPicture(turned.c_str()), nullptr) << "another file";
    EXPECT_EQ(TakePrefetchedPicture(sky.c_str()), nullptr) << "dropped with the mismatch";
    const std::string translucent = folder / "translucent.png";
    cairo_surface_t* square = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(square);
    cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(square, translucent.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(square);
    PrefetchPicture(translucent.c_str());
    EXPECT_EQ(TakePrefetchedPicture(translucent.c_str()), nullptr) << "transparent pixels";

    PrefetchPicture(sky.c_str());
    EndPicturePrefetch();
    EXPECT_EQ(TakePrefetchedPicture(sky.c_str()), nullptr) << "ended before it was taken";
}

// While a paint of the whole background is coming (a window of the page stands over the tiles, the
// page is hidden), the page's refresh has the picture made ahead for the control's size on the
// prefetch thread; the paint after takes it and shows what the control's own decoding shows, for a
// picture scaled to cover and for one of the control's own size. Made ahead for another size, it
// is not taken.
TEST_F(TouchTilesTest, APictureMadeAheadWhileAWindowStandsOverTheTilesShowsAsTheControlsOwn)
{
    struct Case {
        const char* what;
        const char* picture;
        SIZE size;
        bool hidePage;  // else a window over the tiles
    };
    const Case cases[] = {
        {"scaled, a window over the tiles", "vek_sky.jpg", {1024, 768}, false},
        {"its own size, a window over the tiles", "vek_sky.jpg", {1920, 1080}, false},
        {"scaled, the page hidden", "orangejuice.jpg", {800, 600}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = PicturePath(c.picture);
        ASSERT_TRUE(tiles.LoadPicture(path.c_str()));
        Name({0, 1, 2});
        tiles.GetTile(1).selectable = false;
        tiles.SetBigText("Bitte w\xE4hlen Sie ein Ger\xE4t");
        Show(c.size.cx, c.size.cy);
        EXPECT_FALSE(IsPrefetchingCovering(path.c_str(), c.size, kBackground)) << "nothing coming";

        HWND over = nullptr;
        if (c.hidePage) {
            page.ShowWindow(SW_HIDE);
        } else {
            over = ::CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 60, 60, 300, 200, page.m_hWnd, nullptr,
                                    nullptr, nullptr);
            host.Pump();
        }
        Redraw();
        EXPECT_TRUE(IsPrefetchingCovering(path.c_str(), c.size, kBackground)) << "made ahead";
        if (c.hidePage) page.ShowWindow(SW_SHOW);
        else ::DestroyWindow(over);
        host.Pump();
        EXPECT_FALSE(IsPrefetchingCovering(path.c_str(), c.size, kBackground)) << "taken by the paint";
        const std::string ahead = std::string(VEK_BINARY_DIR) + "/tiles-ahead.png";
        ASSERT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, ahead));

        page.InvalidateRect(nullptr, FALSE);  // the whole background again, decoded by the control
        host.Pump();
        const std::string own = std::string(VEK_BINARY_DIR) + "/tiles-own.png";
        ASSERT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, own));
        EXPECT_TRUE(ReadFile(ahead) == ReadFile(own)) << "compare " << ahead << " with " << own;
        page.DestroyWindow();
    }

    // Made ahead for a size the control no longer has: the paint at the new size decodes itself.
    for (int i : {0, 1, 2}) tiles.GetTile(i).enabled = false;
    tiles.SetBigText("");
    const std::string sky = PicturePath("vek_sky.jpg");
    ASSERT_TRUE(tiles.LoadPicture(sky.c_str()));
    Show(1024, 768);
    page.ShowWindow(SW_HIDE);
    Redraw();
    ASSERT_TRUE(IsPrefetchingCovering(sky.c_str(), SIZE{1024, 768}, kBackground));
    page.MoveWindow(0, 0, 800, 600);
    tiles.MoveWindow(0, 0, 800, 600);
    page.ShowWindow(SW_SHOW);
    host.Pump();
    EXPECT_FALSE(IsPrefetchingCovering(sky.c_str(), SIZE{1024, 768}, kBackground)) << "dropped";
    const std::vector<POINT> at = Samples(800, 600);
    std::vector<COLORREF> painted;
    for (POINT p : at) painted.push_back(Pixel(p));
    EXPECT_EQ(painted, DirectPicture("vek_sky.jpg", 800, 600, at));
}

// A control that goes while its picture is being made ahead waits for the decoding thread and
// frees what it made; one that loads another picture meanwhile drops it, and its end waits.
TEST_F(TouchTilesTest, APictureMadeAheadEndsWithTheControlOrItsPicture)
{
    const std::string sky = PicturePath("vek_sky.jpg");
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "the control goes" : "another picture");
        auto control = std::make_unique<TouchCtrl>();
        page.CreateTop(RECT{0, 0, 1024, 768});
        ::CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 1024, 768, page.m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(kTilesId)), nullptr, nullptr);
        ASSERT_TRUE(control->SubclassDlgItem(kTilesId, &page));
        ASSERT_TRUE(control->LoadPicture(sky.c_str()));
        host.Pump();
        page.ShowWindow(SW_HIDE);
        control->Redraw();
        ASSERT_TRUE(IsPrefetchingCovering(sky.c_str(), SIZE{1024, 768}, kBackground));
        if (destroy) {
            page.DestroyWindow();
            control.reset();
        } else {
            ASSERT_TRUE(control->LoadPicture(PicturePath("orangejuice.jpg").c_str()));
        }
        EXPECT_FALSE(IsPrefetchingCovering(sky.c_str(), SIZE{1024, 768}, kBackground));
        if (page.m_hWnd) page.DestroyWindow();
    }
}

// The background is put back only where the last paint drew, unless something else painted
// there meanwhile: whatever came before, a paint shows what a first paint of the same state shows.
TEST_F(TouchTilesTest, APaintAfterOthersShowsWhatAFirstPaintShows)
{
    for (const bool picture : {true, false}) {
        SCOPED_TRACE(picture ? "picture" : "plain");
        if (picture) {
            ASSERT_TRUE(tiles.LoadPicture(PicturePath("vek_sky.jpg").c_str()));
        } else {
            tiles.ReleasePicture();
        }
        Name({0, 1, 2, 3, 4, 5, 6, 7});
        for (int i : {4, 5, 6, 7}) tiles.GetTile(i).selectable = false;
        tiles.GetTile(5).progress = 300;
        tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = true;
        CString endless;
        for (int i = 0; i < 40; ++i) endless += "Ungueltiger Ausweis ";
        tiles.SetBigText(endless);
        Show(800, 600);

        // What the page changes from one second to the next.
        tiles.GetTile(1).enabled = false;
        tiles.GetTile(2).selectable = false;
        tiles.GetTile(4).selectable = true;
        tiles.GetTile(5).progress = 900;
        tiles.GetTile(6).text = "Kabine 7\nbereit in 0:09";
        tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = false;
        tiles.SetBigText("Bitte w\xE4hlen Sie ein Ger\xE4t...");
        // A window over part of the tiles paints into the same pixels; it goes before the repaint.
        HWND over = ::CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 40, 40, 300, 200, page.m_hWnd, nullptr,
                                     nullptr, nullptr);
        host.Pump();
        ::DestroyWindow(over);
        Redraw();
        Press(Centre(tiles.GetTile(0).rect));
        const std::string after = std::string(VEK_BINARY_DIR) + "/tiles-after.png";
        ASSERT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, after));

        // The same state painted into a new memory DC.
        page.MoveWindow(0, 0, 800, 601);
        tiles.MoveWindow(0, 0, 800, 601);
        Redraw();
        page.MoveWindow(0, 0, 800, 600);
        tiles.MoveWindow(0, 0, 800, 600);
        Redraw();
        const std::string fresh = std::string(VEK_BINARY_DIR) + "/tiles-fresh.png";
        ASSERT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, fresh));
        EXPECT_TRUE(ReadFile(after) == ReadFile(fresh)) << "compare " << after << " with " << fresh;
        Release(Centre(tiles.GetTile(0).rect));
        page.DestroyWindow();
    }
}

// The terminal page's tiles as customers meet them, written for a person to look at: a full-HD
// screen in the large layout and a small one in the compact layout, each with free, priced,
// closed and running devices and the notice.
TEST_F(TouchTilesTest, PicturesOfTheTiles)
{
    struct Device {
        int channel;
        const char* text;
        bool selectable, on;
        int progress;
    };
    const Device devices[] = {
        {0, "Sonnenbank 1\nKostenlos", true, false, 0},
        {1, "Sonnenbank 2\n1,50 \x80", true, false, 0},
        {2, "Kabine 3\nab 0,75 \x80", true, false, 0},
        {3, "Hochdruck 4\nBereit", false, false, 0},
        {4, "Sonnenbank 5\nin Betrieb 4:59", false, true, 420},
        {5, "Kabine 6\nstartet in 0:25", false, false, 40},
        {7, "Collarium 8\nbereit in 1:10", false, false, 960},
    };
    const struct {
        const char* file;
        SIZE size;
        std::vector<int> channels;
    } screens[] = {
        {"tiles-full-hd.png", {1920, 1080}, {0, 1, 2, 3, 4, 5, 7}},
        {"tiles-small.png", {640, 480}, {0, 1, 4, 5}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.file);
        for (int i = 0; i < TOUCH_DEVICE_TILES; ++i) tiles.GetTile(i).enabled = false;
        for (const Device& d : devices) {
            TouchTile& tile = tiles.GetTile(d.channel);
            tile.enabled = std::count(screen.channels.begin(), screen.channels.end(), d.channel) > 0;
            tile.text = d.text;
            tile.selectable = d.selectable;
            tile.on = d.on;
            tile.progress = d.progress;
        }
        tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = true;
        tiles.SetBigText("Bitte w\xE4hlen Sie ein Ger\xE4t...");
        ASSERT_TRUE(tiles.LoadPicture(PicturePath("vek_sky.jpg").c_str()));
        Show(screen.size.cx, screen.size.cy);
        const std::string png = std::string(VEK_BINARY_DIR) + "/" + screen.file;
        EXPECT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, png));
        EXPECT_EQ(Pixel(InsideCorner(tiles.GetTile(0).rect)), kDeviceColor) << "free: solid";
        EXPECT_NE(Pixel(InsideCorner(tiles.GetTile(4).rect)), kDeviceColor) << "running: see-through";
        page.DestroyWindow();
    }
}

} // namespace
} // namespace tilestest
