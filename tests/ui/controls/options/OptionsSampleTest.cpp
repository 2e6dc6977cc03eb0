// The option list, coloured buttons and toggles as staff see them on a settings page in the touch
// look: a list on a dark ground (white texts, bold titles, underlined links) longer than its
// window, with its scroll bar; coloured buttons by colour word and state; toggles on, off and
// disabled. Written to options-sample.png in the build folder for a person to look at; the test
// checks what one would notice first.
#include <gtest/gtest.h>

#include <string>

#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/options/CColoredButton.h"
#include "ui/controls/options/COptionCtrl.h"
#include "ui/controls/options/XToggleCtrl.h"
#include "ui/dialogs/factory/ColourWords.h"
#include "ui/text/CNewHtmlCtrl.h"
#include "ui/theme/DarkTheme.h"

namespace {

constexpr int kWidth = 640, kHeight = 420;
constexpr COLORREF kPanel = 0xFFFFFF, kDark = 0x603010;

class OptionsSample : public uitest::UiTest {
protected:
    void Item(UINT id, RECT r, const char* caption) { uitest::CreateOwnerDrawnButton(page, id, r, caption); }

    uitest::SamplePage page{[](CDC& dc) { dc.FillSolidRect(0, 0, kWidth, kHeight, kPanel); }};
};

TEST_F(OptionsSample, OptionListColouredButtonsAndTogglesInTheTouchLook)
{
    ApplyDarkTheme();
    page.CreateTop(RECT{0, 0, kWidth, kHeight});

    COptionCtrl list;
    list.m_background = kDark;
    list.m_imageBitmapId = static_cast<UINT>(GetUniResourceId(13));
    Item(3001, RECT{10, 10, 630, 250}, "");
    ASSERT_TRUE(SubclassWithVScroll(list, 3001, &page));
    const char* const titles[] = {"Kartenleser", "Ger\xE4testeuerung", "Geb\xFChren", "Getr\xE4nke", "Terminal",
                                  "Clouddrive", "Sprache", "Handbuch"};
    for (int i = 0; i < 8; ++i)
        list.AddEntry(titles[i], "Legt fest, wie das Terminal arbeitet und was die Kunden am Bildschirm sehen.",
                      "Einstellungen \xF6" "ffnen", i, 33001 + i);

    CColoredButton green, red, bold, disabled;
    const struct {
        CColoredButton* button;
        UINT id;
        const char* caption;
        DWORD style;
    } buttons[] = {
        {&green, 3010, "<green>Speichern", BS_CENTER},
        {&red, 3011, "<red>L\xF6schen", BS_CENTER},
        {&bold, 3012, "<blue><b>Weiter", BS_LEFT},
        {&disabled, 3013, "<yellow>Gesperrt", BS_RIGHT},
    };
    int x = 10;
    for (const auto& b : buttons) {
        Item(b.id, RECT{x, 265, x + 145, 297}, b.caption);
        ASSERT_TRUE(b.button->SubclassDlgItem(b.id, &page));
        b.button->ModifyStyle(0, b.style);
        ApplyColourWord(*b.button);
        x += 155;
    }
    red.m_imageBitmapId = 24581;
    disabled.EnableWindow(FALSE);

    XToggleCtrl on, off, grey;
    const struct {
        XToggleCtrl* toggle;
        UINT id;
        const char* caption;
        const char* state;
    } toggles[] = {
        {&on, 3020, "Automatisch starten|Manuell starten", "true"},
        {&off, 3021, "Automatisch starten|Manuell starten", "false"},
        {&grey, 3022, "", "true"},
    };
    int y = 310;
    for (const auto& t : toggles) {
        t.toggle->m_selfDelete = FALSE;
        Item(t.id, RECT{10, y, 300, y + 30}, t.caption);
        ASSERT_TRUE(t.toggle->AttachDlgItem(t.id, &page));
        t.toggle->SetWindowText(t.state);
        y += 34;
    }
    grey.EnableWindow(FALSE);

    host.Pump();
    const auto pixel = [](const CWnd& w, int px, int py) { return platform::gui::WindowPixel(w.m_hWnd, px, py); };
    EXPECT_GT(list.m_maxScroll, 0) << "longer than its window: a scroll bar";
    EXPECT_EQ(pixel(list, 5, 200), kDark);
    EXPECT_EQ(pixel(green, 5, 16), 0xF4FFEAu) << "the light green";
    EXPECT_EQ(pixel(on, on.m_trackRect.left + 4, (on.m_trackRect.top + on.m_trackRect.bottom) / 2), RGB(40, 167, 69));

    const std::string png = std::string(VEK_BINARY_DIR) + "/options-sample.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, png));
    page.DestroyWindow();
}

} // namespace
