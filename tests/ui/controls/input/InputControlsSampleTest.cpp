// The input controls as staff would see them in an English settings dialog on an 800 x 600
// screen: the tab strip with its second tab chosen, the fee edit focused and marked beside a plain
// and a disabled framed edit, one spin half held down and a disabled spin. Written to
// input-controls-sample.png in the build folder for a person to look at; the test checks what one
// would notice first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/input/InputDialogFixture.h"
#include "ui/controls/input/CMyTabCtrl.h"
#include "ui/controls/input/CNewSpinCtrl.h"
#include "ui/controls/input/XEditCtrl.h"

namespace {

using namespace uitest;

// The framework's fixture on a screen of 800 x 600.
class InputControlsSample : public ::testing::Test {
protected:
    InputControlsSample()
    {
        platform::gui::InstallResources(&UiResources());
        InstallUniLookTables();
        SetUniOption(14, 1);
        InstallControlFactory();
    }
    ~InputControlsSample() override
    {
        SetControlFactory(nullptr);
        SetLookTables(nullptr);
        platform::gui::InstallResources(nullptr);
    }

    guitest::FreshThread fresh;
    platform::ManualClock clock;
    platform::ScopedClock useClock{clock};
    platform::gui::OffscreenHost host{SIZE{800, 600}};
    SavedUniTables savedTables;
};

TEST_F(InputControlsSample, AnEnglishDialogWithTabsFramedEditsAndSpinsOnASmallScreen)
{
    ScopedEnglish english({"Eingaben\tInputs", "<tab>Allgemein|Ger\xC3\xA4te|Preise|Zeiten\t<tab>General|Devices|Prices|Times",
                           "Gebühr:\tFee:", "Kabine:\tCabin:", "Dauer:\tDuration:", "Abbrechen\tCancel"});
    TestDialog dialog(kInputDialog);
    ASSERT_TRUE(dialog.Create(kInputDialog));
    CRect window;
    dialog.GetWindowRect(&window);
    ASSERT_LE(window.Width(), 800);
    ASSERT_LE(window.Height(), 600);
    dialog.SetWindowPos(nullptr, (800 - window.Width()) / 2, (600 - window.Height()) / 2, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    host.Pump();
    const auto screenOf = [&](int id, POINT p) {
        CRect r;
        ::GetWindowRect(dialog.Item(id), &r);
        return POINT{r.left + p.x, r.top + p.y};
    };

    auto& tabs = *dynamic_cast<CMyTabCtrl*>(CWnd::FromHandlePermanent(dialog.Item(kTabStrip)));
    ASSERT_EQ(tabs.m_count, 4);
    EXPECT_EQ(tabs.m_tabs[1].text, "Devices");
    const CRect devices = tabs.m_tabs[1].area;
    host.Click(screenOf(kTabStrip, devices.CenterPoint()));
    EXPECT_EQ(tabs.m_selected, 1);

    dialog.m_markedControlId = kFeeEdit;
    ::SetFocus(dialog.Item(kFeeEdit));
    auto& spin = *dynamic_cast<CNewSpinCtrl*>(CWnd::FromHandlePermanent(dialog.Item(kSpin)));
    host.MouseDown(screenOf(kSpin, CRect(spin.m_halves.GetAt(1)).CenterPoint()));
    host.Pump();

    EXPECT_EQ(platform::gui::WindowPixel(dialog.Item(kFeeEdit), 20, 0), 0x4535DCu) << "focused and marked";
    EXPECT_EQ(platform::gui::WindowPixel(dialog.Item(kNameEdit), 20, 0), 0xD2D2D2u);
    EXPECT_EQ(platform::gui::WindowPixel(dialog.Item(kCabinEdit), 2, 8), 0xF0F0F0u) << "disabled";
    EXPECT_EQ(spin.m_current, 1) << "held";
    COLORREF darkest = 0xFFFFFF;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const COLORREF c = platform::gui::WindowPixel(dialog.Item(kDisabledSpin), x, y);
            if (ColorLuminance(c) < ColorLuminance(darkest)) darkest = c;
        }
    const int grey = ColorLuminance(GetUniColor(76));
    EXPECT_EQ(darkest, RGB(grey, grey, grey)) << "the disabled glyphs";

    const std::string png = std::string(VEK_BINARY_DIR) + "/input-controls-sample.png";
    EXPECT_TRUE(host.WriteScreenPng(png));
    host.MouseUp(screenOf(kSpin, CRect(spin.m_halves.GetAt(1)).CenterPoint()));
    dialog.DestroyWindow();
}

} // namespace
