// The check controls as staff see them in the terminal's touch look: the group choice's check
// list of customer groups (more than fit, so the list scrolls sideways; one group with a link),
// a three-state check box in its third state beside a checked and a disabled one, and the
// terminal picture framed in the picture control with a corner marker. Written to
// check-controls-sample.png in the build folder for a person to look at; the test checks what
// one would notice first.
#include <string>

#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/CImageControl.h"
#include "ui/controls/CMyCheckList.h"
#include "ui/controls/CNewCheckBox.h"
#include "ui/theme/DarkTheme.h"

namespace {

constexpr int kWidth = 720, kHeight = 330;

struct Group {
    const char* name;
    UINT state;
};

const Group kGroups[] = {
    {"Flatrate", 1},      {"Zehnerkarte", 1}, {"Personal", 0},  {"Gold <link>Bedingungen</link>", 1},
    {"Silber", 0},        {"Bronze", 0},      {"Gast", 0},      {"Mitarbeiter", 1},
    {"Probetraining", 0}, {"Firmenkunden", 0}, {"Studenten", 1}, {"Senioren", 0},
    {"Familie", 0},       {"Wochenende", 0},
};

struct BoxSample {
    UINT id;
    const char* caption;
    int state;
    BOOL triState, enabled;
};

const BoxSample kBoxes[] = {
    {1040, "<b>Nur Gruppen mit Geb\xFChr", 2, TRUE, TRUE},
    {1041, "Autostart", 1, FALSE, TRUE},
    {1042, "<blue>Nur am Wochenende", 0, FALSE, FALSE},
};

using CheckControlsSample = uitest::UiTest;

TEST_F(CheckControlsSample, TouchLook)
{
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    SetUniOption(2, 120);

    uitest::SamplePage page([](CDC& dc) { dc.FillSolidRect(0, 0, kWidth, kHeight, GetUniColor(3)); });
    page.CreateTop(RECT{0, 0, kWidth, kHeight}, WS_POPUP);

    CMyCheckList list;
    uitest::CreateOwnerDrawnButton(page, 1016, RECT{16, 16, 456, 196});
    ASSERT_TRUE(list.SubclassDlgItem(1016, &page));
    list.ModifyStyle(0, WS_HSCROLL, SWP_FRAMECHANGED);
    DWORD id = 1;
    for (const Group& g : kGroups) list.AddItem(g.name, id++, g.state);

    CNewCheckBox boxes[std::size(kBoxes)];
    int y = 212;
    for (size_t i = 0; i < std::size(kBoxes); ++i) {
        const BoxSample& sample = kBoxes[i];
        uitest::CreateOwnerDrawnButton(page, sample.id, RECT{16, y, 456, y + 30}, sample.caption);
        ASSERT_TRUE(boxes[i].SubclassDlgItem(sample.id, &page));
        boxes[i].m_triState = sample.triState;
        boxes[i].m_state = sample.state;
        boxes[i].EnableWindow(sample.enabled);
        y += 36;
    }

    CImageControl picture;
    uitest::CreateOwnerDrawnButton(page, 1038, RECT{476, 16, 704, 314});
    ASSERT_TRUE(picture.SubclassDlgItem(1038, &page));
    picture.m_align = IMAGE_ALIGN_HCENTER | IMAGE_ALIGN_BOTTOM;
    picture.m_framed = TRUE;
    picture.m_frameColor = 0xA0A0A0;
    picture.m_markerColor = 0x00A5FF;
    const std::string sky = std::string(VEK_SOURCE_DIR) + "/resources/pictures/vek_sky.jpg";
    ASSERT_TRUE(picture.LoadImage(sky.c_str()));

    page.ShowWindow(SW_SHOW);
    host.Pump();

    EXPECT_GT(list.m_lastFirstColumn, 0) << "the groups need more columns than fit";
    EXPECT_TRUE(list.GetStyle() & WS_HSCROLL) << "so the scroll bar shows";
    const RECT checked = list.m_hitRects.GetAt(0);
    EXPECT_EQ(platform::gui::WindowPixel(list.m_hWnd, checked.left + 3, checked.top + 3), 0xC47024u) << "Flatrate checked";
    EXPECT_EQ(picture.m_drawn.Width(), 228) << "the picture fills the width";
    EXPECT_EQ(picture.m_drawn.bottom, 298 - 3) << "on the bottom edge";

    const std::string png = std::string(VEK_BINARY_DIR) + "/check-controls-sample.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, png));
}

} // namespace
