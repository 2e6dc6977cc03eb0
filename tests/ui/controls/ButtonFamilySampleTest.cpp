// The HTML control and the button family as a customer and staff see them, in the terminal's
// touch look with the dark scheme: two message texts (pictures, tabs, a right tab, links, a
// heading), one on the panel's white and one on the dark ground, then the restyled push
// buttons by state, the nine design-button styles, image buttons and a button bar. Written to
// buttons-sample.png in the build folder for a person to look at; the test checks what one
// would notice first.
#include <memory>
#include <string>
#include <vector>

#include "foundation/gui/DpiScaling.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/CButtonBar.h"
#include "ui/controls/CImagelistButton.h"
#include "ui/controls/CNewButtonCtrl2.h"
#include "ui/controls/XDesignButton.h"
#include "ui/text/CNewHtmlCtrl.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/MouseHook.h"

namespace {

constexpr int kWidth = 760, kHeight = 520;
constexpr COLORREF kGround = 0x282828;
constexpr COLORREF kPanel = 0xFFFFFF;

const char* const kBody =
    "<img30><tab45><h1>Verbindung unterbrochen</h1><br><tab45>Der Server www.example.org antwortet nicht. "
    "Bitte versuchen Sie es sp\xE4ter noch einmal.<br><tab45><b>Fehlercode:</b><rtab300>12029<br>"
    "<tab45>Fragen an mailto:service@example.org<br><tab45><red>Die Sonnenbank bleibt aus.</red><br>";
const char* const kDarkBody =
    "<img28><tab45><h1>Sonnenbank 2 starten?</h1><br><tab45>Preis <blue>1,50 EUR</blue>, Dauer "
    "<green>12 Minuten</green>.<br><tab45>Mehr unter https://example.org/tarife<br><hr>"
    "<tab45><red>Bitte Schutzbrille tragen.</red>";

class Sample : public uitest::UiTest {
protected:
    // An owner-drawn dialog item at the rectangle, taken over by the control.
    template <class Control>
    Control& Item(Control& control, UINT id, RECT r, const char* caption)
    {
        uitest::CreateOwnerDrawnButton(page, id, r, caption);
        EXPECT_TRUE(control.SubclassDlgItem(id, &page));
        return control;
    }

    uitest::SamplePage page{[](CDC& dc) {
        dc.FillSolidRect(0, 0, kWidth, kHeight, kGround);
        dc.FillSolidRect(10, 10, 420, 150, kPanel);
    }};
};

TEST_F(Sample, HtmlTextsAndButtonsInTheDarkTouchLook)
{
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    page.CreateTop(RECT{0, 0, kWidth, kHeight});

    // The message texts: the box's strips for a white panel and for the dark ground.
    CNewHtmlCtrl onWhite, onDark;
    uitest::CreateOwnerDrawnButton(page, 2001, RECT{20, 20, 420, 150}, "");
    ASSERT_TRUE(SubclassWithVScroll(onWhite, 2001, &page));
    onWhite.LoadImageStrip(GetUniResourceId(17));
    onWhite.SetWindowText(kBody);
    uitest::CreateOwnerDrawnButton(page, 2002, RECT{440, 10, 750, 160}, "");
    ASSERT_TRUE(SubclassWithVScroll(onDark, 2002, &page));
    onDark.m_background = 0x3C3C3C;
    onDark.m_textColor = 0xFFFFFF;
    onDark.LoadThemedImageStrip(GetUniResourceId(19));
    onDark.SetWindowText(kDarkBody);

    // Restyled push buttons: normal, bold, left-aligned, disabled, hot.
    CNewButtonCtrl2 push[5];
    const char* const captions[] = {"OK", "<b>Abbrechen", "<left>Weiter", "Zur\xFC" "ck", "Hilfe"};
    for (int i = 0; i < 5; ++i) Item(push[i], 2010 + i, RECT{10 + i * 120, 180, 120 + i * 120, 212}, captions[i]);
    push[3].EnableWindow(FALSE);

    // The nine design styles, the last three in outline mode.
    std::vector<XDesignButton*> design;
    for (int i = 0; i < XDesignButton::kStyleCount; ++i) {
        auto* button = new XDesignButton;  // they belong to their windows
        button->m_styleIndex = i;
        button->m_background = kGround;
        button->m_outlineMode = i >= 6 ? 1 : 0;
        const std::string caption = "Stil " + std::to_string(i);
        Item(*button, 2020 + i, RECT{10 + i * 82, 230, 86 + i * 82, 258}, caption.c_str());
        design.push_back(button);
    }

    // Image buttons from the 32-px strip on the ground, and a button bar.
    CImagelistButton images[4];
    for (int i = 0; i < 4; ++i) {
        images[i].m_background = kGround;
        images[i].m_imageIndex = i;
        Item(images[i], 2040 + i, RECT{10 + i * 50, 280, 50 + i * 50, 320}, "");
    }
    images[3].m_handCursor = TRUE;
    images[3].m_alignment = CImagelistButton::kAlignVCenter;
    CButtonBar bar;
    Item(bar, 2050, RECT{230, 285, 750, 315}, "<b>Start|Einstellungen|Sprache|Hilfe");
    bar.m_buttons[1].checked = TRUE;
    bar.m_buttons[2].menuId = 24640;
    bar.m_buttons[3].disabled = TRUE;
    bar.m_layoutPending = TRUE;

    host.Pump();
    host.MoveMouse(POINT{540, 195});  // the hot push button
    host.MoveMouse(POINT{40, 300});
    host.MoveMouse(POINT{540, 195});
    ASSERT_TRUE(push[4].m_hot);

    EXPECT_EQ(platform::gui::WindowPixel(push[0].m_hWnd, 3, 16), 0xFFFFFFu) << "the scheme's white face";
    EXPECT_EQ(platform::gui::WindowPixel(push[4].m_hWnd, 3, 16), 0xD2D2D2u) << "hot";
    EXPECT_EQ(platform::gui::WindowPixel(design[2]->m_hWnd, 3, 14), RGB(40, 167, 69));
    EXPECT_EQ(platform::gui::WindowPixel(onWhite.m_hWnd, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(onWhite.m_imageSize, 32) << "the flat coloured strip";
    EXPECT_EQ(onDark.m_links[0].kind, CNewHtmlCtrl::LINK_WEB);
    EXPECT_EQ(onWhite.m_links[1].kind, CNewHtmlCtrl::LINK_MAIL);
    EXPECT_EQ(onDark.m_red, RGB(255, 200, 200)) << "adapted to the dark ground";

    const std::string png = std::string(VEK_BINARY_DIR) + "/buttons-sample.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, png));
    page.DestroyWindow();
    RemoveMouseHookWnd();
}

} // namespace
