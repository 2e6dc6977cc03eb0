// Where the screen's DPI comes from: the setting, the desktop, or 96.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/foundation_gui/BitmapFixtures.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/ScreenDpi.h"
#include "tests/platform/TempDir.h"

using namespace bitmaptest;

namespace {

TEST(ScreenDpiTest, XftDpiIsReadFromTheResourceString)
{
    struct Case {
        const char* resources;
        int dpi;
    };
    // The entry may stand on any line, with or without a tab after the colon, and 120.4 loses its
    // fraction. A missing entry, a value that is no number and a null pointer all give 0, which
    // means that no DPI was found.
    for (const Case& c : {Case{"Xft.dpi:\t144\n", 144}, Case{"Xcursor.size:\t24\nXft.dpi:\t120.4\nXft.hinting:\t1\n", 120},
                          Case{"Xft.dpi:96", 96}, Case{"Xft.hinting:\t1\n", 0}, Case{"Xft.dpi:\tlarge\n", 0},
                          Case{"", 0}, Case{nullptr, 0}}) {
        EXPECT_EQ(ParseXftDpi(c.resources), c.dpi) << (c.resources ? c.resources : "(none)");
    }
}

class ScreenDpiSettingTest : public ::testing::Test {
protected:
    platform::TempDir folder;
    // Declared after folder because its path is built from it; being destroyed in reverse order,
    // the settings are also gone before the folder is removed.
    CUniStammdaten settings{CString((folder / "data.ini").c_str())};
    // Stays empty if DISPLAY was not set, so TearDown does not create a variable that was never
    // there.
    std::optional<std::string> display;

    void SetUp() override
    {
        // Without a desktop, so that only the setting counts.
        if (const char* d = std::getenv("DISPLAY")) display = d;
        // The value was copied to a string first, because the pointer from getenv need not stay
        // valid after this call.
        unsetenv("DISPLAY");
    }
    void TearDown() override
    {
        if (display) setenv("DISPLAY", display->c_str(), 1);
        // The DPI is reset before the measurements are forgotten, so whatever is measured next
        // starts from 96.
        platform::gui::SetScreenDpi(96);
        ForgetScreenMeasurements();
    }
};

TEST_F(ScreenDpiSettingTest, TheComputersSettingWinsAndImplausibleValuesGiveTheDefault)
{
    // Neither a setting nor a desktop is present yet, so the last fallback answers.
    EXPECT_EQ(ReadScreenDpiSetting(settings), 96);
    // Text after the leading digits is ignored, so "120 dpi" reads as 120, just as atoi reads it.
    for (const char* value : {"144", "120 dpi"}) {
        settings.WriteLocal("ScreenDpi", value);
        EXPECT_EQ(ReadScreenDpiSetting(settings), atoi(value)) << value;
    }
    for (const char* value : {"0", "-96", "5000", "x"}) {
        settings.WriteLocal("ScreenDpi", value);
        EXPECT_EQ(ReadScreenDpiSetting(settings), 96) << value;
    }
}

TEST_F(ScreenDpiSettingTest, ApplyingSetsTheScreenDpiAndMeasuresAgain)
{
    // This call makes the factor for 96 DPI remembered. The 10 expected below can appear only if
    // applying the setting discards it.
    EXPECT_EQ(UnscaleForDpi(15, 8), 15);
    settings.WriteLocal("ScreenDpi", "144");
    ApplyScreenDpiSetting(settings);
    EXPECT_EQ(platform::gui::GetScreenDpi(), 144);
    EXPECT_EQ(UnscaleForDpi(15, 8), 10);
    EXPECT_EQ(GetDialogBaseUnits(), CSize(9, 22));
}

} // namespace
