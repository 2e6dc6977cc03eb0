// The cache of shaped text layouts: a layout is found only under everything that shaped it, the
// cache stays within its bound dropping the least recently used, and text drawn through it comes
// out as text laid out anew would.
#include <pango/pangocairo.h>

#include "tests/support/CanvasSupport.h"
#include "platform/gui/gdi/text/FontMap.h"
#include "platform/gui/gdi/text/TextLayoutCache.h"

using namespace guitest;
using platform::gui::LayoutKey;
using platform::gui::TextLayoutCache;

namespace {

// The context is declared before the cache because members are initialised in the order of their
// declaration and the cache is built from the context.
class TextLayoutCacheTest : public ::testing::Test {
protected:
    TextLayoutCacheTest() : context(pango_font_map_create_context(platform::gui::ThreadFontMap())), cache(context) {}
    ~TextLayoutCacheTest() override
    {
        // This body runs before the cache member is destroyed, so the layouts are dropped while
        // the fixture still holds its reference to the context.
        cache.Clear();
        g_object_unref(context);
    }
    // The layouts carry no text or font of their own: these tests compare keys and object
    // identity, not shaping. The caller owns the returned reference.
    PangoLayout* Make() { return pango_layout_new(context); }
    static LayoutKey Key(const std::string& text)
    {
        // Only font and text are set. The other members keep their defaults, so two calls with the
        // same text give equal keys.
        LayoutKey key;
        key.font = "Liberation Sans 12px";
        key.text = text;
        return key;
    }

    PangoContext* context;
    TextLayoutCache cache;
};

TEST_F(TextLayoutCacheTest, ALayoutIsFoundOnlyUnderEverythingThatShapedIt)
{
    const LayoutKey base = Key("Kabine 3");
    PangoLayout* layout = Make();
    cache.Keep(base, layout);
    PangoLayout* found = cache.Find(base);
    // The cache hands back the very object it was given, not a copy. Find returns a reference that
    // the caller has to release, separate from the one Make gave.
    EXPECT_EQ(found, layout);
    g_object_unref(found);

    // Each case changes one part of the key and leaves the rest equal, so a part left out of the
    // comparison would show as a hit under its name. The width is in Pango units, here 40 pixels,
    // and a negative height in Pango is a number of lines, here two.
    struct Case {
        const char* what;
        void (*change)(LayoutKey&);
    } cases[] = {
        {"font", [](LayoutKey& k) { k.font = "Liberation Sans Bold 12px"; }},
        {"text", [](LayoutKey& k) { k.text = "Kabine 4"; }},
        {"width", [](LayoutKey& k) { k.width = 40 * PANGO_SCALE; }},
        {"line limit", [](LayoutKey& k) { k.height = -2; }},
        {"wrapping", [](LayoutKey& k) { k.wrap = PANGO_WRAP_WORD; }},
        {"ellipsis", [](LayoutKey& k) { k.ellipsize = PANGO_ELLIPSIZE_END; }},
        {"tabs", [](LayoutKey& k) { k.tabWidth = 32; }},
        {"mnemonic", [](LayoutKey& k) { k.underlineFrom = 0, k.underlineTo = 1; }},
    };
    for (const Case& c : cases) {
        LayoutKey other = base;
        c.change(other);
        EXPECT_EQ(cache.Find(other), nullptr) << c.what;
    }
    g_object_unref(layout);
}

TEST_F(TextLayoutCacheTest, TheLeastRecentlyUsedLayoutGoesWhenTheCacheIsFull)
{
    // The cache is filled exactly to its bound with the keys "0", "1", "2" and so on, oldest
    // first. After the release below, the cache alone keeps the layouts alive.
    for (size_t i = 0; i < TextLayoutCache::kCapacity; ++i) {
        PangoLayout* layout = Make();
        cache.Keep(Key(std::to_string(i)), layout);
        g_object_unref(layout);
    }
    g_object_unref(cache.Find(Key("0")));  // used again: now the most recent
    PangoLayout* extra = Make();
    // One more than fits. Since "0" was just looked up, "1" is now the one unused for longest and
    // has to make room, while "2" and the new entry stay.
    cache.Keep(Key("extra"), extra);
    g_object_unref(extra);
    EXPECT_EQ(cache.Size(), TextLayoutCache::kCapacity);
    EXPECT_EQ(cache.Find(Key("1")), nullptr) << "the oldest unused one went";
    for (const char* kept : {"0", "2", "extra"}) {
        PangoLayout* found = cache.Find(Key(kept));
        EXPECT_NE(found, nullptr) << kept;
        if (found) g_object_unref(found);
    }
    PangoLayout* huge = Make();
    // One character beyond the longest text that is kept. Keep may still be called with it: it
    // stores nothing, and the caller's reference remains valid.
    cache.Keep(Key(std::string(TextLayoutCache::kLongestText + 1, 'x')), huge);
    EXPECT_EQ(cache.Find(Key(std::string(TextLayoutCache::kLongestText + 1, 'x'))), nullptr) << "long texts are not kept";
    g_object_unref(huge);
}

// One font object, and a second with the same face underlined: what the first drew and measured
// must not stand in for the second, nor one width's wrapping for another's.
TEST(TextLayoutCacheDrawing, DrawnTextFollowsItsFontWidthAndFormatThroughTheCache)
{
    Canvas c(200, 100);
    CFont plain, underlined;
    plain.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    underlined.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    // Paints the text on a fresh white ground and returns the bounds of what is not background, so
    // nothing of an earlier drawing counts.
    auto ink = [&](CFont& font, const char* text, UINT format) {
        c.dc.FillSolidRect(0, 0, 200, 100, kWhite);
        CFont* old = c.dc.SelectObject(&font);
        RECT r{4, 4, 196, 96};
        c.dc.DrawText(text, -1, &r, format);
        c.dc.SelectObject(old);
        return InkBounds(c.dc, 200, 100);
    };
    // The letter n has no descender, so the ink ends at the baseline and an underline is the only
    // thing that can reach lower.
    const RECT first = ink(plain, "nnnn", DT_SINGLELINE);
    EXPECT_EQ(ink(plain, "nnnn", DT_SINGLELINE).bottom, first.bottom) << "drawn again from the cache";
    EXPECT_GT(ink(underlined, "nnnn", DT_SINGLELINE).bottom, first.bottom) << "the underline is drawn";
    // Both calls pass the same text and font. With prefixes the & becomes a line under the first
    // n, without them it is drawn as a character, so the format has to tell the two layouts apart.
    EXPECT_NE(ink(plain, "&nnnn", DT_SINGLELINE).bottom, ink(plain, "&nnnn", DT_SINGLELINE | DT_NOPREFIX).bottom);

    c.dc.SelectObject(&plain);
    // DT_CALCRECT draws nothing and only sets the bottom of the rectangle to the height of the
    // wrapped text.
    auto height = [&](int width) {
        RECT r{0, 0, width, 100};
        c.dc.DrawText("Solarium Kabine Eins", -1, &r, DT_WORDBREAK | DT_CALCRECT);
        return r.bottom;
    };
    const int wide = height(190), narrow = height(70);
    EXPECT_GT(narrow, wide);
    // Asked again after the narrow width, so a layout left at 70 pixels would show here as too
    // many lines.
    EXPECT_EQ(height(190), wide);
    // The plain font is still selected and is destroyed before the canvas, so a stock font takes
    // its place first.
    c.dc.SelectStockObject(SYSTEM_FONT);
}

} // namespace
