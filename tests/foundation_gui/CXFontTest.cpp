// Fonts in the language's character set, the default log font and font metrics.
#include <gtest/gtest.h>

#include "tests/foundation_gui/BitmapFixtures.h"
#include "foundation/translation/Translation.h"
#include "foundation/gui/CXFont.h"

using namespace bitmaptest;

namespace {

// Languages 0 and 2 are the contrast: they keep the ordinary character set, while 6 is the one
// expected to switch to EASTEUROPE_CHARSET.
constexpr int kPolish = 6;

class CXFontTest : public ::testing::Test {
protected:
    // Point sizes become pixels through the screen's DPI, so the heights below are exact only
    // while it is held at 96.
    ScopedScreenDpi dpi{96};
    // The current language outlives the fixture. Without this, a test that ended in Polish would
    // change the character set of fonts made by later tests.
    ~CXFontTest() override { SetCurrentLanguage(0); }

    // Reads the description back from the created font, so the tests compare what the font really
    // holds and not what was asked for.
    static LOGFONT LogFontOf(const CFont& font)
    {
        LOGFONT lf;
        EXPECT_GT(font.GetLogFont(&lf), 0);
        return lf;
    }
};

TEST_F(CXFontTest, PolishFontsGetTheCentralEuropeanCharacterSet)
{
    for (int language : {0, 2, kPolish}) {
        SetCurrentLanguage(language);
        const BYTE expected = language == kPolish ? EASTEUROPE_CHARSET : DEFAULT_CHARSET;
        CXFont point, bold, indirect;
        ASSERT_TRUE(point.CreatePointFontForLanguage(90, "Segoe UI"));
        ASSERT_TRUE(bold.CreateBoldPointFontForLanguage(90, "Segoe UI"));
        LOGFONT given;
        // A negative height asks for the character height in pixels; a positive one would mean the
        // cell height.
        given.lfHeight = -20;
        given.lfCharSet = ANSI_CHARSET;
        std::snprintf(given.lfFaceName, LF_FACESIZE, "Arial");
        ASSERT_TRUE(indirect.CreateFontIndirectForLanguage(&given));

        EXPECT_EQ(LogFontOf(point).lfCharSet, expected) << language;
        EXPECT_EQ(LogFontOf(bold).lfCharSet, expected) << language;
        // The indirect font keeps the caller's ANSI_CHARSET outside Polish, whereas the two point
        // fonts above get DEFAULT_CHARSET there.
        EXPECT_EQ(LogFontOf(indirect).lfCharSet, language == kPolish ? EASTEUROPE_CHARSET : ANSI_CHARSET) << language;
    }
}

TEST_F(CXFontTest, PointFontsKeepSizeAndFaceAndTheBoldOneWeighs700)
{
    CXFont point, bold;
    // Sizes are in tenths of a point: 120 x 96 / 720 = 16 pixels, stored as -16.
    ASSERT_TRUE(point.CreatePointFontForLanguage(120, "Arial"));
    ASSERT_TRUE(bold.CreateBoldPointFontForLanguage(120, "Arial"));
    const LOGFONT p = LogFontOf(point), b = LogFontOf(bold);
    EXPECT_EQ(p.lfHeight, -16);  // 12 points at 96 DPI
    EXPECT_EQ(b.lfHeight, -16);
    EXPECT_STREQ(p.lfFaceName, "Arial");
    EXPECT_EQ(p.lfWeight, FW_NORMAL);
    EXPECT_EQ(b.lfWeight, FW_BOLD);
}

TEST_F(CXFontTest, ANewFontReplacesTheOneHeld)
{
    CXFont font;
    ASSERT_TRUE(font.CreatePointFontForLanguage(90, "Arial"));
    ASSERT_TRUE(font.CreatePointFontForLanguage(200, "Arial"));
    // 200 x 96 / 720 = 26.7, which MulDiv rounds to 27. The first font would still report -12, so
    // -27 shows that the second call took its place.
    EXPECT_EQ(LogFontOf(font).lfHeight, -MulDiv(200, 96, 720));
}

TEST_F(CXFontTest, DefaultLogFontIsTheDialogFaceInTheLanguagesCharacterSet)
{
    SetCurrentLanguage(kPolish);
    LOGFONT lf;
    GetDefaultLogFont(lf, 90);
    EXPECT_STREQ(lf.lfFaceName, "Segoe UI");
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfCharSet, EASTEUROPE_CHARSET);
}

TEST_F(CXFontTest, MetricsAreMeasuredOnTheScreenAndGrowWithTheSize)
{
    TEXTMETRIC small, large, byDefault, dialogFace;
    GetFontMetrics(small, 90, "Arial");
    GetFontMetrics(large, 180, "Arial");
    // With no face name given, the measurements must match those of Segoe UI, compared further
    // down.
    GetFontMetrics(byDefault, 90, CString());
    GetFontMetrics(dialogFace, 90, "Segoe UI");
    EXPECT_GT(small.tmHeight, 0);
    EXPECT_GT(small.tmAveCharWidth, 0);
    // Both heights are rounded to whole pixels separately, so doubling the size may miss the exact
    // double by a little.
    EXPECT_NEAR(large.tmHeight, 2 * small.tmHeight, 2);
    EXPECT_GT(large.tmAveCharWidth, small.tmAveCharWidth);
    EXPECT_GE(small.tmHeight, 12);  // at least the character height of 9 points
    EXPECT_EQ(byDefault.tmHeight, dialogFace.tmHeight);
    EXPECT_EQ(byDefault.tmAveCharWidth, dialogFace.tmAveCharWidth);

    // The screen's DPI counts: twice the DPI, twice the pixels.
    ScopedScreenDpi twice(192);
    TEXTMETRIC atDouble;
    // The same 9 points now ask for 24 pixels instead of 12, so the metrics must follow the new
    // DPI at once.
    GetFontMetrics(atDouble, 90, "Arial");
    EXPECT_NEAR(atDouble.tmHeight, 2 * small.tmHeight, 2);
}

} // namespace
