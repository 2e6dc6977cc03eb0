// Lines of text composited from their kept masks against cairo drawing the same lines: every
// pixel must be the same, over pixels of every colour, for overlapping and kerned glyphs, bold,
// italic and fixed-pitch faces, clips of several boxes through the text and lines partly off the
// image; lines and targets a mask cannot give are left to cairo; the masks stay within their
// budget and go with their layouts.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/text/FontMap.h"
#include "platform/gui/gdi/text/MaskOver.h"
#include "platform/gui/gdi/text/TextMaskCache.h"
#include "tests/platform_gui/gdi/RandomSurface.h"

using platform::gui::MaskedText;
using platform::gui::TextMaskCache;

namespace {

constexpr int kWidth = 300, kHeight = 120;

// One line of text and where it is drawn. The origin in device pixels is x plus translateX and
// baseline plus translateY, while the clip boxes are device pixels already.
struct Case {
    const char* name;
    const char* font;  // pango description
    const char* text;  // UTF-8
    cairo_format_t format;
    double x, baseline;        // the line's origin in user space
    int translateX, translateY;  // whole-pixel translation of user space
    std::vector<RECT> clip;    // device boxes (empty: none but the image)
    COLORREF colour;
};

// Only the context belongs to the fixture. The masks live in a cache of the thread that outlasts a
// test, so tests must not assume that it starts empty.
class TextMaskCacheTest : public ::testing::Test {
protected:
    TextMaskCacheTest() : context(platform::gui::NewTextContext()) {}
    ~TextMaskCacheTest() override { g_object_unref(context); }

    // Each call makes a new layout, which no mask has been made for yet. The caller owns it.
    PangoLayout* Layout(const char* font, const char* text)
    {
        PangoLayout* layout = pango_layout_new(context);
        PangoFontDescription* description = pango_font_description_from_string(font);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        pango_layout_set_text(layout, text, -1);
        return layout;
    }

    static cairo_t* Context(cairo_surface_t* s, const Case& c)
    {
        cairo_t* cr = cairo_create(s);
        // The boxes are added before the translation so that they stay in device pixels. All of
        // them form one path, and a single clip then keeps their union; a clip for each box would
        // leave only what they share.
        for (const RECT& r : c.clip) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        // Clipping to an empty path would shut out all drawing, so a case without boxes does not
        // clip.
        if (!c.clip.empty()) cairo_clip(cr);
        cairo_translate(cr, c.translateX, c.translateY);
        cairo_set_source_rgb(cr, GetRValue(c.colour) / 255.0, GetGValue(c.colour) / 255.0, GetBValue(c.colour) / 255.0);
        return cr;
    }

    static void CairoLine(cairo_t* cr, PangoLayout* layout, double x, double baseline)
    {
        cairo_move_to(cr, x, baseline);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
    }

    // Draws the line twice through MaskedText (the first time cairo draws it, the second time its
    // mask does) into a copy of the background; cairo's own drawing of it into another copy.
    // Returns the number of differing pixels.
    int Compare(const Case& c, PangoLayout* layout, bool* fromMask)
    {
        // The three surfaces use the same seed, so they start from the same pixels and differ
        // afterwards only by how the text was drawn.
        cairo_surface_t* expected = guitest::RandomSurface(kWidth, kHeight, c.format, 7);
        cairo_t* cr = Context(expected, c);
        CairoLine(cr, layout, c.x, c.baseline);
        cairo_destroy(cr);

        cairo_surface_t* first = guitest::RandomSurface(kWidth, kHeight, c.format, 7);
        cr = Context(first, c);
        {
            MaskedText masked(cr);
            // A false answer means that nothing was drawn and the caller has to draw the line
            // itself. The layout passed in must therefore be new, or changed since its last
            // drawing.
            EXPECT_FALSE(masked.Draw(layout, 0, c.x, c.baseline, c.colour)) << "first sight";
            CairoLine(cr, layout, c.x, c.baseline);
        }
        cairo_destroy(cr);

        cairo_surface_t* second = guitest::RandomSurface(kWidth, kHeight, c.format, 7);
        cr = Context(second, c);
        {
            MaskedText masked(cr);
            *fromMask = masked.Draw(layout, 0, c.x, c.baseline, c.colour);
            // If the mask is refused, cairo draws the line, so the count of pixels stays
            // meaningful. Whether the mask was used is checked by the caller through fromMask.
            if (!*fromMask) CairoLine(cr, layout, c.x, c.baseline);
        }
        cairo_destroy(cr);

        // The drawing at first sight is compared too: asking for a mask must not leave any trace
        // on the target.
        int differing = Differing(expected, first) + Differing(expected, second);
        cairo_surface_destroy(expected);
        cairo_surface_destroy(first);
        cairo_surface_destroy(second);
        return differing;
    }

    static int Differing(cairo_surface_t* a, cairo_surface_t* b)
    {
        // Cairo may hold back drawing, so both surfaces are flushed before their memory is read.
        // They have the same size and format, so one stride serves both.
        cairo_surface_flush(a);
        cairo_surface_flush(b);
        const int stride = cairo_image_surface_get_stride(a);
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t pa = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(a) + y * stride)[x];
                const uint32_t pb = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(b) + y * stride)[x];
                // Without alpha the fourth byte is not part of the colour.
                const uint32_t m = cairo_image_surface_get_format(a) == CAIRO_FORMAT_RGB24 ? 0xFFFFFFu : 0xFFFFFFFFu;
                // One is added for each pixel that differs, however small the difference: there is
                // no tolerance.
                n += (pa & m) != (pb & m);
            }
        return n;
    }

    PangoContext* context;
};

TEST_F(TextMaskCacheTest, GivesCairosPixels)
{
    // The cases vary face, format, position and clip. In the clipped one, columns 60 to 149 show
    // only rows 45 to 51 and columns 150 to 169 show nothing, so the boxes cut through glyphs. The
    // line partly outside starts at -25 + 200 = 175 with its baseline at row 12, so it leaves the
    // image at the top and on the right. Spaces alone still count as drawn from a mask, although
    // they have no ink.
    const Case cases[] = {
        {"caption", "Liberation Sans 16px", "Kabine 1: frei ab 14:00 Uhr \xE2\x80\x93 Guthaben gen\xC3\xBCgt",
         CAIRO_FORMAT_RGB24, 10, 40, 0, 0, {}, RGB(0x28, 0x28, 0x28)},
        {"title, bold, over alpha", "Liberation Sans Bold 32px", "Br\xC3\xA4unungsstudio Sonne", CAIRO_FORMAT_ARGB32, 4, 60,
         0, 0, {}, RGB(255, 255, 255)},
        {"italic: glyph boxes overlap", "Liberation Serif Italic 28px", "fjord Wolff AVAWAY Tj", CAIRO_FORMAT_RGB24, 0, 0,
         12, 70, {}, RGB(0xAE, 0x70, 0x24)},
        {"kerning and ligatures", "DejaVu Sans 22px", "AVA To Wa ffi fl \xE2\x82\xAC\xC3\x9F", CAIRO_FORMAT_ARGB32, 20.0, 50,
         -5, 0, {}, RGB(0, 0, 255)},
        {"fixed pitch, small", "DejaVu Sans Mono 9px", "0123456789 ABC abc ()[]{}", CAIRO_FORMAT_RGB24, 3, 100, 0, 0, {},
         RGB(10, 200, 30)},
        {"clipped by several boxes through the glyphs", "Liberation Sans 24px", "Hochdruck-Besonnung",
         CAIRO_FORMAT_RGB24, 10, 60, 0, 0, {RECT{0, 0, 60, 120}, RECT{60, 45, 150, 52}, RECT{170, 30, 300, 120}},
         RGB(0, 0, 0)},
        {"partly outside the image", "Liberation Sans 30px", "Kabine 12 Solarium", CAIRO_FORMAT_ARGB32, -25, 12, 200, 0,
         {}, RGB(200, 20, 20)},
        {"nothing to draw", "Liberation Sans 16px", "   ", CAIRO_FORMAT_RGB24, 10, 40, 0, 0, {}, RGB(0, 0, 0)},
    };
    // With the wide registers and with pixman's own composite.
    for (const bool wide : {true, false}) {
        // The choice of composite outlasts this test, so the earlier setting is kept and put back
        // after the cases.
        const bool before = platform::gui::UseMaskOver(wide);
        for (const Case& c : cases) {
            // Made anew for both ways of compositing, since Compare expects a layout that has not
            // been drawn before.
            PangoLayout* layout = Layout(c.font, c.text);
            bool fromMask = false;
            EXPECT_EQ(Compare(c, layout, &fromMask), 0) << c.name << (wide ? ", wide" : ", pixman");
            EXPECT_TRUE(fromMask) << c.name;
            g_object_unref(layout);
        }
        platform::gui::UseMaskOver(before);
    }
}

TEST_F(TextMaskCacheTest, ALayoutChangedAfterItsMaskWasMadeDrawsItsNewText)
{
    // The text in the case stays empty because the layouts are given theirs directly.
    const Case c{"changed", "Liberation Sans 18px", "", CAIRO_FORMAT_RGB24, 10, 40, 0, 0, {}, RGB(0, 0, 0)};
    PangoLayout* layout = Layout(c.font, "Kabine 1");
    bool fromMask = false;
    EXPECT_EQ(Compare(c, layout, &fromMask), 0);
    EXPECT_TRUE(fromMask);
    // The layout keeps its address while its content changes, so the address alone cannot identify
    // a mask. Compare again expects the first drawing to be refused, which shows that the old mask
    // is no longer used, and the second to come from a new one.
    pango_layout_set_text(layout, "Kabine 2 ist frei", -1);
    EXPECT_EQ(Compare(c, layout, &fromMask), 0);
    EXPECT_TRUE(fromMask);
    g_object_unref(layout);
}

TEST_F(TextMaskCacheTest, LeavesToCairoWhatAMaskCannotGive)
{
    PangoLayout* underlined = Layout("Liberation Sans 16px", "unterstrichen");
    PangoAttrList* attrs = pango_attr_list_new();
    // A new attribute covers the whole text unless a range is set. The list takes over the
    // attribute, and the layout holds its own reference to the list, so the test can release its
    // own.
    pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(underlined, attrs);
    pango_attr_list_unref(attrs);
    PangoLayout* plain = Layout("Liberation Sans 16px", "Kabine 3");
    PangoLayout* control = Layout("Liberation Sans 16px", "a\xEE\x80\x80z");  // no font has it: drawn as a box with its code

    // The first two settings are lines that a mask cannot give. The others use the plain line and
    // spoil one thing about the target or the position, so the refusal can only come from that.
    struct Setting {
        const char* what;
        PangoLayout* layout;
        double x;
        void (*prepare)(cairo_t*);
    } settings[] = {
        {"underline", underlined, 10, [](cairo_t*) {}},
        {"a box for an unknown character", control, 10, [](cairo_t*) {}},
        {"half a pixel", plain, 10.5, [](cairo_t*) {}},
        {"rotated", plain, 10, [](cairo_t* cr) { cairo_rotate(cr, 0.3); }},
        {"scaled", plain, 10, [](cairo_t* cr) { cairo_scale(cr, 2, 2); }},
        {"another operator", plain, 10, [](cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE); }},
        {"clip of part pixels", plain, 10, [](cairo_t* cr) {
             // The left edge at 0.5 covers its first column of pixels by half, which a list of
             // whole-pixel boxes cannot express.
             cairo_rectangle(cr, 0.5, 0, 100, 100);
             cairo_clip(cr);
         }},
    };
    for (const Setting& s : settings) {
        // Any line is refused at first sight and an ordinary one is accepted at the second. Three
        // rounds show that the refusal is lasting and not just that of a line not seen before.
        for (int sight = 0; sight < 3; ++sight) {
            cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
            cairo_t* cr = cairo_create(image);
            s.prepare(cr);
            MaskedText masked(cr);
            EXPECT_FALSE(masked.Draw(s.layout, 0, s.x, 40, RGB(0, 0, 0))) << s.what << ", sight " << sight;
            cairo_destroy(cr);
            cairo_surface_destroy(image);
        }
    }

    // A PDF page is left to cairo.
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(
        [](void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }, nullptr, 200, 200);
    cairo_t* cr = cairo_create(pdf);
    for (int sight = 0; sight < 3; ++sight) {
        MaskedText masked(cr);
        // The same line at the same whole-pixel place as in the other cases, so here the kind of
        // surface alone is the reason for the refusal.
        EXPECT_FALSE(masked.Draw(plain, 0, 10, 40, RGB(0, 0, 0))) << "pdf";
    }
    cairo_destroy(cr);
    cairo_surface_destroy(pdf);
    for (PangoLayout* l : {underlined, plain, control}) g_object_unref(l);
}

TEST_F(TextMaskCacheTest, MasksStayWithinTheirBudgetAndGoWithTheirLayouts)
{
    TextMaskCache& cache = TextMaskCache::ForThread();
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    std::vector<PangoLayout*> layouts;
    size_t largest = 0;
    // Each text has its own number, so every layout needs its own mask and no two can share one.
    for (int i = 0; i < 400; ++i) {
        const std::string text = "Zeile " + std::to_string(i) + ": Hochdruck-Besonnung, frei ab 14:00 Uhr";
        // The layouts are held until after the loop. Released one by one, they would take their
        // masks with them and the budget would never be put under pressure.
        layouts.push_back(Layout("Liberation Sans 20px", text.c_str()));
        for (int sight = 0; sight < 2; ++sight) {
            cairo_t* cr = cairo_create(image);
            MaskedText masked(cr);
            const bool drawn = masked.Draw(layouts.back(), 0, 5, 30, RGB(0, 0, 0));
            // Refused at first sight and drawn from the mask at the second, also when the budget
            // is used up: older masks give way, the new line is not turned down.
            EXPECT_EQ(drawn, sight == 1) << i;
            cairo_destroy(cr);
        }
        // Measured after every line, so the peak is checked and not just what is left at the end.
        largest = std::max(largest, cache.Bytes());
    }
    EXPECT_LE(largest, TextMaskCache::kBudget);
    // The lower bound shows that masks were really kept and counted; a cache that stored nothing
    // would pass the upper bound alone.
    EXPECT_GT(largest, TextMaskCache::kBudget / 2);
    // The lines drew many times the budget, so the masks of earlier tests have given way to
    // them; with the layouts gone nothing is left.
    for (PangoLayout* l : layouts) g_object_unref(l);
    // The test held the only references to these layouts, so releasing them destroys them, and
    // both the byte count and the number of masks must fall to zero.
    EXPECT_EQ(cache.Bytes(), 0u);
    EXPECT_EQ(cache.Kept(), 0u);
    cairo_surface_destroy(image);
}

// Through the DC: text drawn again comes from its mask and looks as it did the first time, in
// DrawText's lines and boxes and in ExtTextOut.
TEST_F(TextMaskCacheTest, TextDrawnAgainThroughTheDcLooksTheSame)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    CBitmap* old = dc.SelectObject(&bitmap);
    CFont font;
    font.CreatePointFont(120, "Arial");
    CFont* oldFont = dc.SelectObject(&font);
    // Text is drawn without a background box, so the glyphs are blended with the fill beneath
    // them.
    dc.SetBkMode(TRANSPARENT);

    // Each pass fills the ground again, so all three blend over the same colour and none draws on
    // top of the one before. Unlike the Pango cases above, the strings are single-byte text: \xFC
    // is one character, not part of a UTF-8 sequence.
    auto paint = [&](std::vector<COLORREF>& pixels) {
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(0xF8, 0xD6, 0xBF));
        dc.SetTextColor(RGB(0x28, 0x28, 0x28));
        RECT line{5, 5, 290, 25};
        dc.DrawText("Kabine 1: Hochdruck-Besonnung \x96 frei", -1, &line, DT_SINGLELINE | DT_NOPREFIX);
        RECT tile{10, 30, 130, 60};
        dc.SetTextColor(RGB(255, 255, 255));
        dc.DrawText("Kabine 12", -1, &tile, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        // A box 90 pixels wide, too narrow for the sentence, so DrawText breaks it into several
        // lines.
        RECT wrapped{150, 30, 240, 110};
        dc.DrawText("Guthaben gen\xFCgt f\xFCr zwei Besonnungen", -1, &wrapped, DT_WORDBREAK);
        dc.SetTextColor(RGB(0, 0, 160));
        dc.ExtTextOut(8, 80, 0, nullptr, "frei ab 14:00", 13, nullptr);
        pixels.clear();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(dc.GetPixel(x, y));
    };
    std::vector<COLORREF> first, second, third;
    // Earlier tests may have left masks in the thread's cache, so the growth is measured from
    // here.
    const size_t kept = TextMaskCache::ForThread().Kept();
    paint(first);
    paint(second);
    paint(third);
    // The bound asks for at least one mask for each of the four text calls in paint; the wrapped
    // text may add more. Without this check the comparison would also pass if cairo had drawn
    // every time.
    EXPECT_GE(TextMaskCache::ForThread().Kept(), kept + 4) << "the lines come from masks";
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first == third);

    // The font and the bitmap are declared after the DC and so are destroyed before it. The old
    // objects are selected back first, so that the DC does not hold them at that moment.
    dc.SelectObject(oldFont);
    dc.SelectObject(old);
}

} // namespace
