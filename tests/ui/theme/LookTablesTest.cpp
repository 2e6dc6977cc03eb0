// The look tables, the touch scheme, the row tints, and the bitmap toolkit reading the tables
// through its seam (with the framework's own artwork compiled in).
#include <gtest/gtest.h>

#include <vector>

#include "foundation/gui/CNewBitmapX.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/TintColors.h"

namespace {

using uitest::UiTest;

// Reads the colour, option, resource id and tint tables by entry number and compares them with
// fixed values, first in the classic look and then after ApplyDarkTheme has rewritten part of
// them. The later tests follow the same tables into the bitmap toolkit: LoadThemed picks its
// strips by the style option and the resource ids, and the size of the joined bitmap shows which
// ones it took. The last test loads the bitmaps directly by number and checks their shape and mask
// pixels.
struct ColorEntry {
    unsigned entry;
    COLORREF classic;
    COLORREF touch;
};

// Entries the touch scheme changes, entries it leaves, and the edges of the table.
const ColorEntry kColors[] = {
    {0, 0xFFFFFF, 0xFFFFFF}, {1, 0x000000, 0x141414}, {2, 0x808080, 0xA0A0A0}, {3, 0xF8D6BF, 0xFFFFFF},
    {5, 0x282828, 0x141414}, {6, 0xE0E0E0, 0xC8C8C8}, {7, 0xFFFFFF, 0xFFFFFF}, {20, 0xAE7024, 0xFFFFFF},
    {21, 0xFFFFFF, 0x141414}, {22, 0xC8C8C8, 0xA0A0A0}, {23, 0xF0F0F0, 0xF5F5F5}, {24, 0xA0A0A0, 0x787878},
    {25, 0xA96004, 0xD2D2D2}, {26, 0xD6AE7E, 0xA0A0A0}, {27, 0xFFFFFF, 0x141414}, {28, 0xF0F0F0, 0xFFFFFF},
    {29, 0xC8C8C8, 0xC8C8C8}, {30, 0x000000, 0x141414}, {32, 0x6B2408, 0xFFFFFF}, {33, 0xD6BEB5, 0x815F4C},
    {35, 0xE6E6E6, 0x3C3C3C}, {44, 0x993300, 0x993300}, {51, 0xAE7024, 0x815F4C}, {52, 0xFFFFFF, 0xFFFFFF},
    {53, 0xF8D6BF, 0xFFFFFF}, {60, 0x282828, 0x141414}, {63, 0xFFF0E1, 0xFFF0E1}, {68, 0x282828, 0x141414},
    {73, 0x000000, 0xFFFFFF}, {74, 0x000ACD, 0x000ACD}, {79, 0x323232, 0x323232}, {80, 0xFFFFFF, 0xFFFFFF},
    {1000, 0xFFFFFF, 0xFFFFFF},
};

TEST_F(UiTest, ColoursAndOptionsBeforeAndAfterTheTouchScheme)
{
    // The classic values have to be read first, because the scheme overwrites the shared table.
    // Entry 35, for example, goes from 0xE6E6E6 to 0x3C3C3C. Colours are written as blue, green,
    // red.
    for (const ColorEntry& c : kColors) EXPECT_EQ(GetUniColor(c.entry), c.classic) << "classic colour " << c.entry;
    EXPECT_EQ(GetUniOption(UNI_OPTION_STYLE), UNI_STYLE_CLASSIC);
    EXPECT_EQ(GetUniOption(3), 0);

    ApplyDarkTheme();
    for (const ColorEntry& c : kColors) EXPECT_EQ(GetUniColor(c.entry), c.touch) << "touch colour " << c.entry;
    EXPECT_EQ(GetUniOption(UNI_OPTION_STYLE), UNI_STYLE_TOUCH);
    EXPECT_EQ(GetUniOption(3), 1) << "the frame's bars custom-drawn in colour 35";
    EXPECT_EQ(GetUniOption(2), 108) << "options the scheme does not name stay";
}

TEST_F(UiTest, OptionAndResourceTablesWithTheirNeutralValuesOutOfRange)
{
    // Entry 15 is the first one outside the table. 0xFFFFFFFF is what -1 becomes as an unsigned
    // index and must also give the neutral 0.
    const std::vector<std::pair<unsigned, int>> options = {{0, 1}, {2, 108}, {8, 1}, {9, 1}, {11, 1}, {13, 1}, {14, 0},
                                                            {15, 0}, {0xFFFFFFFF, 0}};
    for (auto [entry, value] : options) EXPECT_EQ(GetUniOption(entry), value) << "option " << entry;
    const std::vector<std::pair<unsigned, int>> ids = {{0, 24597}, {4, 24577}, {6, 24605}, {8, 24633}, {13, 24607},
                                                        {14, 53258}, {17, 24697}, {18, 24699}, {19, 24696},
                                                        {20, 24698}, {21, 24691}, {22, 0}};
    for (auto [entry, id] : ids) EXPECT_EQ(GetUniResourceId(entry), id) << "resource id " << entry;

    // Each write goes to the first number past the end of its table: 15, 22 and 80. The reads must
    // still give the neutral values, 0 for options and ids and white for colours.
    SetUniOption(15, 7);
    SetUniResourceId(22, 7);
    SetUniColor(80, 7);
    EXPECT_EQ(GetUniOption(15), 0) << "entries out of range are not written";
    EXPECT_EQ(GetUniResourceId(22), 0);
    EXPECT_EQ(GetUniColor(80), 0xFFFFFFu);
}

TEST(TintColors, ThreePalettesByNumberAndWhiteOutside)
{
    // Numbers 0, 16 and 24 and the negative one give white; the rows between them sample both ends
    // of each palette.
    const std::vector<std::pair<int, COLORREF>> tints = {{0, 0xFFFFFF}, {1, 0xFFF4EA}, {7, 0xB0DBFF}, {8, 0xF5F5F5},
                                                         {9, 0xFFE0D6}, {15, 0x6496F5}, {16, 0xFFFFFF}, {17, 0xFFCCAA},
                                                         {23, 0x78AAF5}, {24, 0xFFFFFF}, {-1, 0xFFFFFF}};
    for (auto [number, color] : tints) EXPECT_EQ(GetTintColor(number), color) << number;
    // The light variant is the second palette counted from 1: its 1 and 7 are the tints 9 and 15
    // above.
    EXPECT_EQ(GetTintColorLight(1), 0xFFE0D6u);
    EXPECT_EQ(GetTintColorLight(7), 0x6496F5u);
    EXPECT_EQ(GetTintColorLight(8), 0xFFFFFFu);
    EXPECT_EQ(GetTintColorLight(-1), 0xFFFFFFu);
}

TEST(DarkTheme, ContrastRuleTurnsAtLuminance150)
{
    // In a grey all three channels are equal, so the luminance is the channel value itself: 0x96
    // is 150 and still gets white text, 0x97 is 151 and gets dark text.
    EXPECT_EQ(ContrastTextColor(0x969696), 0xFFFFFFu);  // luminance 150
    EXPECT_EQ(ContrastTextColor(0x979797), 0x141414u);  // 151
    EXPECT_EQ(ContrastTextColor(0x3C3C3C), 0xFFFFFFu);
}

CSize LoadedSize(UINT id, COLORREF background = 0x3C3C3C)
{
    CNewBitmapX bitmap;
    // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failure the size is still returned and compared.
    EXPECT_TRUE(bitmap.LoadThemed(id, background, 0xFFFFFF)) << id;
    return bitmap.GetSize();
}

TEST_F(UiTest, TheToolkitReadsStyleStripsAndGlyphColourFromTheInstalledTables)
{
    // Three strips are joined side by side: 64, 17 and 7 images of 32 pixels make a width of 2816.
    EXPECT_EQ(LoadedSize(ID_COMMAND_IMAGES_MONO), CSize((64 + 17 + 7) * 32, 32)) << "classic strips";

    // The tables are read while loading, so the option must be set before the call. The second
    // strip now has 64 images in place of 17, which gives 135 * 32 = 4320.
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    EXPECT_EQ(LoadedSize(ID_COMMAND_IMAGES_COLOR), CSize((64 + 64 + 7) * 32, 32)) << "entries 17 and 18";
    SetUniResourceId(19, 24605);  // 84 images of 16 px in place of the flat monochrome strip
    // The first strip sets the height, here 16, while each strip keeps its own width: 1344 + 2048
    // + 224 = 3616.
    EXPECT_EQ(LoadedSize(ID_COMMAND_IMAGES_MONO), CSize(84 * 16 + 64 * 32 + 7 * 32, 16)) << "entry 19";

    // On a white ground the glyph takes colour 35: the touch scheme's dark grey.
    ApplyDarkTheme();
    CNewBitmapX strip;
    ASSERT_TRUE(strip.LoadThemed(ID_COMMAND_IMAGES_MONO, 0xFFFFFF, GLYPH_COLOR_AUTO));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&strip);
    // Each image is 32 pixels wide, so x = 68 lies in the third one, and row 16 is at half its
    // height.
    EXPECT_EQ(dc.GetPixel(2 * 32 + 4, 16), 0x3C3C3Cu) << "the information picture's disc";
    EXPECT_EQ(dc.GetPixel(0, 0), 0xFFFFFFu) << "the ground";
    dc.SelectObject(old);
}

// The expected size of one strip, written as number of images times image width. The search for
// mask pixels runs just for the strips marked mono.
struct BitmapShape {
    UINT id;
    int width, height;
    bool mono;  // white on black: no mask pixel
};

// Every bitmap the framework's Parts read by number, in the shape they read it.
const BitmapShape kBitmaps[] = {
    {24671, 64 * 32, 32, true},  {24692, 17 * 32, 32, true},  {24721, 7 * 32, 32, true},
    {24676, 64 * 32, 32, false}, {24693, 17 * 32, 32, false}, {24722, 7 * 32, 32, false},
    {24696, 64 * 32, 32, true},  {24698, 64 * 32, 32, true},  {24697, 64 * 32, 32, false},
    {24699, 64 * 32, 32, false}, {24605, 84 * 16, 16, false}, {24634, 64 * 16, 16, false},
    {24633, 64 * 32, 32, false}, {24701, 64 * 32, 32, false}, {24607, 49 * 32, 32, false},
    {24700, 49 * 32, 32, false}, {24576, 84 * 24, 24, false}, {24624, 84 * 18, 18, false},
    {24577, 32, 16, false},      {24691, 2 * 32, 32, true},   {24695, 3 * 32, 32, true},
    {24660, 2 * 32, 32, false},  {24675, 16, 16, true},       {24579, 3 * 10, 10, false},
    // the image buttons' glyphs, recoloured whole by CNewBitmapX::LoadColorized
    {314, 64, 64, true},         {316, 64, 64, true},         {317, 64, 64, true},
};

TEST_F(UiTest, TheFrameworksBitmapsAreCompiledInWithTheirShapes)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    for (const BitmapShape& shape : kBitmaps) {
        CNewBitmapX bitmap;
        // Without the bitmap the size and pixel checks would have nothing to work on, so the test
        // stops here.
        ASSERT_TRUE(bitmap.LoadBitmap(shape.id)) << shape.id;
        EXPECT_EQ(bitmap.GetSize(), CSize(shape.width, shape.height)) << shape.id;
        if (!shape.mono) continue;
        CBitmap* old = dc.SelectObject(&bitmap);
        // The flag is part of both loop conditions, so the search ends at the first mask pixel.
        bool mask = false;
        for (int y = 0; y < shape.height && !mask; ++y)
            for (int x = 0; x < shape.width && !mask; ++x) mask = dc.GetPixel(x, y) == BITMAP_MASK_COLOR;
        // Taken out of the DC before the bitmap goes out of scope at the end of this round,
        // because GDI does not delete a bitmap that is still selected.
        dc.SelectObject(old);
        EXPECT_FALSE(mask) << shape.id << " is white on black";
    }
    // The check image is a pair: its touch half, white on black, starts with a black pixel.
    CNewBitmapX check;
    ASSERT_TRUE(check.LoadBitmap(24577));
    CBitmap* old = dc.SelectObject(&check);
    // The bitmap is 32 x 16, two halves of 16 pixels: x = 16 is the first column of the touch
    // half, x = 0 that of the other.
    EXPECT_EQ(dc.GetPixel(16, 0), 0u);
    EXPECT_EQ(dc.GetPixel(0, 0), BITMAP_MASK_COLOR);
    dc.SelectObject(old);
}

} // namespace
