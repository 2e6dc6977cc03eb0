// Sample markup in the touch look, as the start confirmation and the settings pages show it: a
// heading, the fee line with its grey second line, a duration with spin buttons, choice links,
// boxed and marked words, status squares, the pictures on the dark bar and a text over its
// parent's band. Written to markup-sample.png in the build folder for a person to look at; the
// test checks what a customer would notice first.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/host/Snapshot.h"
#include "tests/ui/text/HtmlTextSupport.h"
#include "ui/theme/DarkTheme.h"

namespace {

// The page's layout in client coordinates: a bar across the top 56 rows and a band from row 400 to
// the bottom. The control rectangles in the test are placed against these, so they have to move
// together.
constexpr int kWidth = 640, kHeight = 470;
constexpr RECT kBar{0, 0, kWidth, 56};
constexpr RECT kBand{0, 400, kWidth, kHeight};
// A COLORREF holds blue in the high byte: blue F0, green E6, red DC.
constexpr COLORREF kBandColor = 0xF0E6DC;

// A page window that paints bar and band itself and carries the markup controls as children. The
// theme and options are set first, because page and controls take their colours from GetUniColor.
class HtmlTextSample : public uitest::UiTest {
protected:
    HtmlTextSample()
    {
        ApplyDarkTheme();
        SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
        SetUniOption(2, 120);
        // Installed before CreateTop, so that messages sent while the window is being created are
        // answered too.
        page.onMessage = [this](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            // Claims the background as erased; WM_PAINT fills the whole page anyway.
            if (message == WM_ERASEBKGND) {
                result = TRUE;
                return true;
            }
            if (message == WM_PAINT) {
                // Constructing CPaintDC validates the update region; without it Windows would keep
                // sending WM_PAINT.
                CPaintDC dc(&page);
                PaintPage(dc, RECT{0, 0, kWidth, kHeight});
                return true;
            }
            // A control without a background of its own asks for the page beneath it. lParam
            // points to the area wanted, in page coordinates.
            if (message == WM_PARENT_BACKGROUND) {
                CClientDC dc(&page);
                const RECT& under = *reinterpret_cast<const RECT*>(lParam);
                // PaintPage fills the entire page, so without this clip it would paint over the
                // other controls.
                dc.IntersectClipRect(&under);
                PaintPage(dc, under);
                result = 0;
                return true;
            }
            return false;
        };
        page.CreateTop(RECT{0, 0, kWidth, kHeight});
    }

    // Ignores the rectangle and relies on the DC's clipping. The page colour comes first, as bar
    // and band lie on top of it.
    static void PaintPage(CDC& dc, const RECT&)
    {
        dc.FillSolidRect(0, 0, kWidth, kHeight, GetUniColor(53));
        dc.FillSolidRect(&kBar, GetUniColor(35));
        dc.FillSolidRect(&kBand, kBandColor);
    }

    // The callback runs after the default text colour is set and before Create, so it can override
    // the colour and the first paint already sees its settings. The reference stays valid as the
    // vector grows, because the controls are held by pointer.
    CHtmlTextCtrl& Add(const char* text, RECT rect, void (*set)(CHtmlTextCtrl&) = nullptr)
    {
        controls.push_back(std::make_unique<CHtmlTextCtrl>());
        CHtmlTextCtrl& c = *controls.back();
        c.m_textColor = GetUniColor(1);
        if (set) set(c);
        // The size already includes the new control, so ids start at 101.
        c.Create(text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, &page, 100 + static_cast<UINT>(controls.size()));
        return c;
    }

    // Takes page coordinates as screen coordinates, which holds because the page sits at the
    // screen's origin.
    bool Inked(COLORREF color, const RECT& r)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (host.ScreenPixel(x, y) == color) return true;
        return false;
    }

    // Declared before controls, so the children are destroyed before their parent window.
    guitest::ProbeWnd page;
    std::vector<std::unique_ptr<CHtmlTextCtrl>> controls;
};

// Builds all controls, lets them paint once and then reads the screen. Several texts leave <h1>,
// <big> or <gray> open on purpose: the end of the text closes them.
TEST_F(HtmlTextSample, TouchLook)
{
    const RECT barText{16, 8, 460, 48}, heading{40, 70, 600, 110}, fee{40, 115, 600, 175};
    const RECT duration{40, 185, 400, 235}, links{40, 245, 600, 275}, signs{40, 285, 600, 320};
    const RECT squares{40, 325, 600, 390}, cancel{40, 405, 300, 460}, over{330, 405, 620, 460};
    CHtmlTextCtrl& bar = Add("<b>Kabine 3</b> <big><iview> <igear> <itablet></big>", barText, [](CHtmlTextCtrl& c) {
        c.m_background = GetUniColor(35);
        // Depends on the background set one line earlier.
        c.m_textColor = ContrastTextColor(c.m_background);
        c.m_vCenter = TRUE;
    });
    Add("<h1>Sonnenbank 2 starten?", heading);
    Add("<h1>Bei Nutzung werden 1,50 EUR berechnet.</h1><br><big><gray>Preis pro Minute: 0,50 EUR", fee);
    CHtmlTextCtrl& spin = Add("<h1>12:30 Minuten", duration, [](CHtmlTextCtrl& c) {
        c.m_spin = TRUE;
        c.m_vCenter = TRUE;
    });
    CHtmlTextCtrl& choice = Add("Gruppe: <link>Flatrate</link>, Dauer: <link>12 Minuten</link>", links);
    CHtmlTextCtrl& sign = Add("Sonnenbank 2 heute: <sign>frei</sign>", signs);
    Add("<iblue> frei <igreen> belegt <ired> gesperrt <mark>neu</mark> <right>14:05<line><br>"
        "<green>Karte erkannt</green>",
        squares);
    CHtmlTextCtrl& end = Add("<h1><link>Abbrechen</link>", cancel, [](CHtmlTextCtrl& c) {
        c.m_bottom = TRUE;
        c.m_background = kBandColor;
    });
    // The literal is split because a hex escape takes in every hex digit that follows; joined, the
    // "be" of "ber" would become part of it.
    Add("<b>\xDC" "ber dem Band:</b> <red>ohne</red> eigenen Grund", over,
        [](CHtmlTextCtrl& c) { c.m_background = NO_COLOR; });
    // Delivers the pending paints; the pixel checks below would otherwise see an unpainted screen.
    host.Pump();

    EXPECT_TRUE(Inked(0xFFFFFF, barText)) << "white text and pictures on the dark bar";
    ASSERT_TRUE(bar.m_pictureList.GetSafeHandle());
    EXPECT_EQ(bar.m_pictureList.GetImageCount(), 3);
    EXPECT_TRUE(Inked(GetUniColor(1), heading)) << "the heading in the text colour";
    EXPECT_TRUE(Inked(0xC0C0C0, fee)) << "the grey second line";
    ASSERT_EQ(spin.m_spinRects.GetCount(), 2);
    RECT plus = spin.m_spinRects.GetAt(1);
    // Spin rectangles are in the control's own coordinates and have to be shifted to the page
    // before pixels are compared.
    OffsetRect(&plus, duration.left, duration.top);
    EXPECT_TRUE(Inked(spin.m_spinGlyphColor, plus)) << "the spin glyph";
    EXPECT_EQ(choice.m_linkRects.GetCount(), 2);
    EXPECT_TRUE(Inked(choice.m_linkColor, links));
    EXPECT_TRUE(Inked(GetUniColor(1), RECT{signs.left + sign.m_margin, signs.top, signs.right, signs.bottom}));
    RECT cancelLink{};
    end.GetLinkRect(0, &cancelLink);
    // The control is 55 high, so the link has to end at 54.
    EXPECT_EQ(cancelLink.bottom, cancel.bottom - cancel.top - 1) << "at the bottom";
    // Looks at the last ten columns, which the text does not reach.
    EXPECT_TRUE(Inked(kBandColor, RECT{over.right - 10, over.top, over.right, over.bottom})) << "the band shows through";

    // Written last: a failed EXPECT still leaves a picture to look at, while a failed ASSERT above
    // ends the test before it.
    const std::string png = std::string(VEK_BINARY_DIR) + "/markup-sample.png";
    EXPECT_TRUE(host.WriteScreenPng(png));
}

} // namespace
