// Fonts, their metrics and text output, through pango. Lines are placed by the font's
// TEXTMETRIC (tmHeight apart, baseline at tmAscent), so DrawText and GetTextExtentPoint32 agree
// with the metrics callers read.
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <map>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/gui/gdi/DeviceContext.h"
#include "platform/gui/gdi/text/FontMap.h"
#include "platform/gui/gdi/text/FontMapping.h"
#include "platform/gui/gdi/text/TextLayoutCache.h"
#include "platform/gui/gdi/text/TextMaskCache.h"

namespace platform::gui {

namespace {

constexpr double kPi = 3.14159265358979323846;

PangoContext* ThreadContext()
{
    // Pango's font maps are per thread; so is this context.
    struct Holder {
        // The context is made on a thread's first call and released when the thread ends. Callers
        // borrow the pointer and must not unref it.
        PangoContext* context;
        Holder() : context(NewTextContext()) {}
        ~Holder() { g_object_unref(context); }
    };
    thread_local Holder holder;
    return holder.context;
}

TextLayoutCache& ThreadLayouts()
{
    // ThreadContext runs while the cache is being constructed, so the context is complete first.
    // Thread-local objects die in reverse order, so the cache releases its layouts before the
    // context goes.
    thread_local TextLayoutCache cache(ThreadContext());
    return cache;
}

} // namespace

// What drawing and measuring need of a font at one device size.
struct FontFace {
    // Carries the absolute size in device pixels as well as family, weight and style. NewLayout
    // applies it to each layout it makes.
    PangoFontDescription* description = nullptr;  // owned here
    TEXTMETRIC metrics{};                         // device units
    int codePage = kCodePageWestern;
    bool underline = false;
    bool strikeOut = false;
    double escapement = 0;  // radians, counter-clockwise
    // Must differ between any two faces whose layouts differ. The code page is left out because
    // cached text is already UTF-8.
    std::string layoutKey;  // what of the font shapes a layout (TextLayoutCache)
    ~FontFace()
    {
        if (description) pango_font_description_free(description);
    }
};

void DestroyFontFace(FontFace* face)
{
    // FaceFor hands its faces to the font object as raw pointers, and FontFace is complete only in
    // this file, so their owner has to delete them through here.
    delete face;
}

namespace {

// Gives a description without a size, which BuildFace sets afterwards. The caller must free the
// result or give it to a FontFace.
PangoFontDescription* DescribeFamily(const LOGFONT& lf)
{
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, MapFontFace(lf.lfFaceName).c_str());
    // Zero or a negative weight means normal. Others are held to 100..1000, so 50 becomes 100 and
    // 1200 becomes 1000.
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 100, 1000);
    pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(d, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

struct RawMetrics {
    double ascent, descent, lineHeight, averageWidth;
};

// Pango reports metrics in units of 1/PANGO_SCALE pixel. They stay fractional here so that
// BuildFace can form ratios from them and round only once.
RawMetrics Measure(PangoFontDescription* d)
{
    PangoFontMetrics* m = pango_context_get_metrics(ThreadContext(), d, nullptr);
    RawMetrics r{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE), pango_font_metrics_get_descent(m) / double(PANGO_SCALE),
                 pango_font_metrics_get_height(m) / double(PANGO_SCALE),
                 pango_font_metrics_get_approximate_char_width(m) / double(PANGO_SCALE)};
    pango_font_metrics_unref(m);
    return r;
}

// Uses the logical rectangle, not the ink, so spaces count towards the width. The result is
// rounded to the nearest pixel: 1536 units are 1.5 pixels and give 2.
int LayoutWidth(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return PANGO_PIXELS(logical.width);
}

// Declared ahead because SharedLayout needs it before its definition. The default of -1 means that
// no mnemonic is underlined.
PangoLayout* NewLayout(const FontFace& face, const std::string& utf8, int underlineFrom = -1, int underlineTo = -1);
void SetTabs(PangoLayout* layout, int tabWidth);

// A layout of the text as key describes it, from the thread's cache or made and kept there. The
// caller owns one reference and must not change the layout: others may draw it too.
PangoLayout* SharedLayout(const FontFace& face, LayoutKey& key)
{
    // Filled in here so that no caller can look up a layout under another font's name. Whatever
    // else is applied to the layout below must also be part of the key, or two different layouts
    // would share one entry.
    key.font = face.layoutKey;
    if (PangoLayout* cached = ThreadLayouts().Find(key)) return cached;
    PangoLayout* layout = NewLayout(face, key.text, key.underlineFrom, key.underlineTo);
    SetTabs(layout, key.tabWidth);
    if (key.width >= 0) pango_layout_set_width(layout, key.width);
    if (key.wrap >= 0) pango_layout_set_wrap(layout, static_cast<PangoWrapMode>(key.wrap));
    if (key.ellipsize) pango_layout_set_ellipsize(layout, static_cast<PangoEllipsizeMode>(key.ellipsize));
    if (key.height) pango_layout_set_height(layout, key.height);
    // Keep takes a reference of its own, or none if it declines the layout. Either way the
    // reference from NewLayout passes to the caller, as does the one Find returns on a hit.
    ThreadLayouts().Keep(key, layout);
    return layout;
}

PangoLayout* SharedLayout(const FontFace& face, const std::string& utf8, int tabWidth = 0)
{
    LayoutKey key;
    key.text = utf8;
    key.tabWidth = tabWidth;
    return SharedLayout(face, key);
}

int TextWidthUtf8(const FontFace& face, const std::string& utf8)
{
    if (utf8.empty()) return 0;
    // Measuring goes through the shared cache, so drawing the same text afterwards with the same
    // settings can reuse this layout.
    PangoLayout* layout = SharedLayout(face, utf8);
    const int width = LayoutWidth(layout);
    g_object_unref(layout);
    return width;
}

std::unique_ptr<FontFace> BuildFace(const LOGFONT& lf, double scale)
{
    auto face = std::make_unique<FontFace>();
    face->description = DescribeFamily(lf);
    // The em size: -lfHeight is the character height; a positive lfHeight the cell height.
    double em;
    if (lf.lfHeight < 0) {
        em = -lf.lfHeight * scale;
    } else {
        // For a cell height the em is not known yet, so the font is measured at 1000 pixels to
        // learn its cell height per em. If ascent plus descent come to 1250 there, the ratio is
        // 1.25 and a height of 20 at scale 1 gives an em of 16.
        pango_font_description_set_absolute_size(face->description, 1000.0 * PANGO_SCALE);
        const RawMetrics ref = Measure(face->description);
        const double cellPerEm = (ref.ascent + ref.descent) / 1000.0;
        // A height of 0 asks for the default, a cell of 16 device pixels whatever the scale. The
        // 1.15 stands in when the font reports no usable metrics and avoids a division by zero.
        em = (lf.lfHeight == 0 ? 16.0 : lf.lfHeight * scale) / (cellPerEm > 0 ? cellPerEm : 1.15);
    }
    // A tiny height or scale could otherwise ask pango for a size of zero.
    em = std::max(1.0, em);
    pango_font_description_set_absolute_size(face->description, em * PANGO_SCALE);
    const RawMetrics raw = Measure(face->description);

    TEXTMETRIC& tm = face->metrics;
    // Ascent and descent are rounded separately and then added, so tmHeight is exactly their sum.
    // With 14.5 and 3.5 this gives 15 + 4 = 19, where rounding the total would give 18 and leave
    // the baseline inconsistent with the height.
    tm.tmAscent = LONG(std::lround(raw.ascent));
    tm.tmDescent = LONG(std::lround(raw.descent));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - LONG(std::lround(em)));
    tm.tmExternalLeading = std::max<LONG>(0, LONG(std::lround(raw.lineHeight)) - tm.tmHeight);
    tm.tmAveCharWidth = std::max<LONG>(1, LONG(std::lround(raw.averageWidth)));
    tm.tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    face->codePage = CodePageOfCharset(lf.lfCharSet);
    tm.tmCharSet = face->codePage == kCodePageCentralEurope ? EASTEUROPE_CHARSET : ANSI_CHARSET;
    // A font counts as fixed if the caller asked for fixed pitch or if the family it is mapped to
    // has "Mono" in its name.
    const bool fixed = (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH ||
                       MapFontFace(lf.lfFaceName).find("Mono") != std::string::npos;
    // Despite its name, TMPF_FIXED_PITCH is set for fonts of variable pitch, hence the inverted
    // choice. The family bits in the high nibble are passed through from the request.
    tm.tmPitchAndFamily = BYTE(TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH) | (lf.lfPitchAndFamily & 0xF0));
    face->underline = lf.lfUnderline != 0;
    face->strikeOut = lf.lfStrikeOut != 0;
    // lfEscapement is in tenths of a degree: 900 is a quarter turn and gives pi / 2.
    face->escapement = lf.lfEscapement * kPi / 1800.0;
    char* described = pango_font_description_to_string(face->description);
    // Has to be set before the "W" is measured below, because TextWidthUtf8 stores its layout
    // under this key. The size and both decorations must be final by now for the same reason.
    face->layoutKey = std::string(described) + (face->underline ? "|u" : "") + (face->strikeOut ? "|s" : "");
    g_free(described);
    tm.tmMaxCharWidth = std::max<LONG>(tm.tmAveCharWidth, TextWidthUtf8(*face, "W"));
    return face;
}

const FontFace& FaceFor(const DeviceContext& dc)
{
    FontObject& font = *dc.state.font;
    const double scale = dc.state.mapMode == MM_TEXT ? 1.0 : std::abs(ScaleY(dc));
    // The scale is rounded to steps of 1/4096, so scales that differ only by floating-point noise
    // share one face. Scale 1 gives key 4096 and scale 1.5 gives 6144.
    const long key = std::lround(scale * 4096.0);
    // Guards both the lookup and the insertion. The lock ends on return, but the reference stays
    // good when other scales are added, since each face is a separate heap object held by pointer.
    std::lock_guard<std::mutex> lock(font.mutex);
    auto it = font.faces.find(key);
    if (it == font.faces.end()) it = font.faces.emplace(key, BuildFace(font.logFont, scale).release()).first;
    return *it->second;
}

// ANSI text for the screen: UTF-8, with the byte offset of each ANSI character.
std::string ToScreenText(std::string_view ansi, int codePage, std::vector<int>* offsets = nullptr)
{
    std::string out;
    out.reserve(ansi.size() + 8);
    for (unsigned char ch : ansi) {
        if (offsets) offsets->push_back(static_cast<int>(out.size()));
        AppendUtf8(out, AnsiByteToUnicode(ch, codePage));
    }
    // The closing offset makes the vector one longer than the text, so offsets[i + 1] - offsets[i]
    // is the byte length of every character, the last included. Three characters of 1, 2 and 1
    // bytes give 0, 1, 3, 4.
    if (offsets) offsets->push_back(static_cast<int>(out.size()));
    return out;
}

std::string_view Span(LPCSTR text, int length)
{
    // Null text gives an empty view whatever the length. A negative length means the text ends at
    // its NUL, so callers that do not allow this must refuse it beforehand.
    if (!text) return {};
    return length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(length));
}

PangoLayout* NewLayout(const FontFace& face, const std::string& utf8, int underlineFrom, int underlineTo)
{
    PangoLayout* layout = pango_layout_new(ThreadContext());
    pango_layout_set_font_description(layout, face.description);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    if (face.underline || face.strikeOut || underlineFrom >= 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (face.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (face.strikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        if (underlineFrom >= 0) {
            // A new attribute covers the whole text, so the byte range narrows it to the mnemonic.
            // The list takes ownership of each attribute inserted, and the layout holds its own
            // reference to the list.
            PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
            a->start_index = static_cast<guint>(underlineFrom);
            a->end_index = static_cast<guint>(underlineTo);
            pango_attr_list_insert(attrs, a);
        }
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    return layout;
}

void SetTabs(PangoLayout* layout, int tabWidth)
{
    // Zero leaves pango's own tab stops in place, matching the default in LayoutKey.
    if (tabWidth <= 0) return;
    constexpr int kStops = 64;
    PangoTabArray* tabs = pango_tab_array_new(kStops, TRUE);
    // Positions are in pixels because the array was made with TRUE. A width of 40 puts stops at
    // 40, 80 and so on up to 2560.
    for (int i = 0; i < kStops; ++i) pango_tab_array_set_tab(tabs, i, PANGO_TAB_LEFT, (i + 1) * tabWidth);
    pango_layout_set_tabs(layout, tabs);
    pango_tab_array_free(tabs);
}

// Draws one line of a layout with its left edge at x and its baseline at y (device space).
void ShowLine(cairo_t* cr, PangoLayoutLine* line, double x, double baseline)
{
    cairo_move_to(cr, x, baseline);
    pango_cairo_show_layout_line(cr, line);
}

class TextDrawing {
public:
    // PrepareCairo may give null, so callers test cr() before drawing. The saved state lets them
    // clip, translate and rotate freely, since the destructor undoes it on every way out.
    explicit TextDrawing(DeviceContext& dc) : m_dc(dc), m_cr(PrepareCairo(dc)), m_masked(m_cr)
    {
        if (m_cr) cairo_save(m_cr);
    }
    ~TextDrawing()
    {
        if (!m_cr) return;
        cairo_restore(m_cr);
        Touched(m_dc);
    }
    cairo_t* cr() const { return m_cr; }

    // Draws a layout's line in the DC's text colour (the source already set to it) from its kept
    // mask where one serves, else through cairo.
    void Show(PangoLayout* layout, int line, double x, double baseline)
    {
        // MaskedText reads the clip once, on its first use, and keeps it. Any clip must therefore
        // be set before the first Show of a TextDrawing.
        if (!m_masked.Draw(layout, line, x, baseline, m_dc.state.textColor))
            ShowLine(m_cr, pango_layout_get_line_readonly(layout, line), x, baseline);
    }

private:
    // The order of these members matters: m_masked is initialised from m_cr, which must come
    // before it.
    DeviceContext& m_dc;
    cairo_t* m_cr;
    MaskedText m_masked;
};

void FillBackground(cairo_t* cr, double x, double y, double w, double h, COLORREF color)
{
    // An empty or inverted rectangle paints nothing. The save and restore below keep the colour
    // and the hard-edged antialias mode from reaching the text drawn next.
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    SetSourceColor(cr, color);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

struct PreparedText {
    std::string ansi;
    int mnemonic = -1;  // index in ansi of the underlined character
};

// Turns "&&" into "&" and drops single ampersands, the first one with a character after it marking
// the mnemonic. "Save &As && &Quit" becomes "Save As & Quit" with mnemonic 5, the A.
PreparedText RemovePrefixes(std::string_view text, UINT format)
{
    PreparedText out;
    if (format & DT_NOPREFIX) {
        out.ansi.assign(text);
        return out;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.ansi += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '&') {
            out.ansi += '&';
            ++i;
        } else if (i + 1 < text.size() && out.mnemonic < 0) {
            // The marked character has not been appended yet, so the current size is the index it
            // will get.
            out.mnemonic = static_cast<int>(out.ansi.size());
        }
    }
    // The ampersands are still removed; only the underline is suppressed.
    if (format & DT_HIDEPREFIX) out.mnemonic = -1;
    return out;
}

// Outside single-line mode CR, LF and CR LF each end one paragraph. A break at the end leaves an
// empty last paragraph, so "a\n" gives "a" and "" and takes two lines.
std::vector<std::string> SplitParagraphs(const std::string& text, bool singleLine)
{
    std::vector<std::string> out;
    if (singleLine) {
        std::string joined;
        for (char c : text)
            if (c != '\r' && c != '\n') joined += c;
        out.push_back(joined);
        return out;
    }
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    out.push_back(current);
    return out;
}

struct LaidLine {
    PangoLayout* layout;  // shared by the lines of one paragraph; owned by the vector below
    int index;  // of the line in its layout
    int width;
};

} // namespace

} // namespace platform::gui

using namespace platform::gui;

BOOL GetTextMetrics(HDC handle, TEXTMETRIC* metrics)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !metrics) return FALSE;
    const FontFace& face = FaceFor(*dc);
    *metrics = face.metrics;
    if (dc->state.mapMode != MM_TEXT) {
        // The face's metrics are in device units, so they are divided by the vertical scale: a
        // height of 30 at scale 2 is reported as 15. A zero scale leaves them as they are.
        const double s = std::abs(ScaleY(*dc));
        if (s > 0) {
            for (LONG* v : {&metrics->tmHeight, &metrics->tmAscent, &metrics->tmDescent, &metrics->tmInternalLeading,
                            &metrics->tmExternalLeading, &metrics->tmAveCharWidth, &metrics->tmMaxCharWidth})
                *v = LONG(std::lround(*v / s));
        }
    }
    return TRUE;
}

int GetTextFace(HDC handle, int size, LPSTR face)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return 0;
    // This is the name the font was created with, not the family it was mapped to.
    const char* name = dc->state.font->logFont.lfFaceName;
    const int n = static_cast<int>(std::strlen(name));
    // Without a buffer the result is the size needed with the terminator, otherwise the characters
    // copied without it. For "Arial" that is 6, while a buffer of 3 receives "Ar" and returns 2.
    if (!face || size <= 0) return n + 1;
    const int copied = std::min(n, size - 1);
    std::memcpy(face, name, static_cast<size_t>(copied));
    face[copied] = '\0';
    return copied;
}

namespace {
int LogicalWidth(const DeviceContext& dc, int deviceWidth)
{
    if (dc.state.mapMode == MM_TEXT) return deviceWidth;
    // An axis may run backwards and have a negative scale; lengths stay positive all the same.
    const double s = std::abs(ScaleX(dc));
    return s > 0 ? int(std::lround(deviceWidth / s)) : deviceWidth;
}
int LogicalHeight(const DeviceContext& dc, int deviceHeight)
{
    if (dc.state.mapMode == MM_TEXT) return deviceHeight;
    const double s = std::abs(ScaleY(dc));
    return s > 0 ? int(std::lround(deviceHeight / s)) : deviceHeight;
}
} // namespace

BOOL GetTextExtentPoint32(HDC handle, LPCSTR text, int length, SIZE* size)
{
    DeviceContext* dc = FindDC(handle);
    // A negative length is refused here, because Span would take it as NUL-terminated text.
    if (!dc || !size || length < 0) return FALSE;
    const FontFace& face = FaceFor(*dc);
    const std::string utf8 = ToScreenText(Span(text, length), face.codePage);
    size->cx = LogicalWidth(*dc, TextWidthUtf8(face, utf8));
    size->cy = LogicalHeight(*dc, face.metrics.tmHeight);
    return TRUE;
}

BOOL GetTextExtentExPoint(HDC handle, LPCSTR text, int length, int maxExtent, INT* fit, INT* dx, SIZE* size)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || length < 0) return FALSE;
    const FontFace& face = FaceFor(*dc);
    std::vector<int> offsets;
    const std::string utf8 = ToScreenText(Span(text, length), face.codePage, &offsets);
    PangoLayout* layout = SharedLayout(face, utf8);
    int fits = 0;
    for (int i = 0; i < length; ++i) {
        PangoRectangle pos;
        // The whole text is shaped once and positions are read from it, so each dx includes the
        // effect of neighbouring characters.
        pango_layout_index_to_pos(layout, offsets[static_cast<size_t>(i) + 1], &pos);
        // The end of character i is the start of character i + 1 (or the line's end).
        int end = i + 1 < length ? PANGO_PIXELS(pos.x) : LayoutWidth(layout);
        end = LogicalWidth(*dc, end);
        if (dx) dx[i] = end;
        // The loop runs on past the limit because dx needs a value for each character. With ends
        // at 7, 12 and 20 and a limit of 15, fits stays at 2.
        if (end <= maxExtent) fits = i + 1;
    }
    if (fit) *fit = fits;
    if (size) {
        size->cx = LogicalWidth(*dc, LayoutWidth(layout));
        size->cy = LogicalHeight(*dc, face.metrics.tmHeight);
    }
    g_object_unref(layout);
    return TRUE;
}

BOOL GetCharWidth32(HDC handle, UINT first, UINT last, INT* widths)
{
    DeviceContext* dc = FindDC(handle);
    // Characters are single bytes here, so codes above 0xFF are refused.
    if (!dc || !widths || last < first || last > 0xFF) return FALSE;
    const FontFace& face = FaceFor(*dc);
    for (UINT c = first; c <= last; ++c) {
        const char ch = static_cast<char>(c);
        widths[c - first] = LogicalWidth(*dc, TextWidthUtf8(face, ToScreenText(std::string_view(&ch, 1), face.codePage)));
    }
    return TRUE;
}

namespace {
int TabWidthFor(const FontFace& face, int tabCount, const INT* tabStops)
{
    // One spacing serves all stops: the first stop if it is positive, else eight average
    // characters. It is never below 1, as tmAveCharWidth is at least 1, so TabbedTextOut can
    // divide by it.
    if (tabCount >= 1 && tabStops && tabStops[0] > 0) return tabStops[0];
    return 8 * face.metrics.tmAveCharWidth;
}
} // namespace

DWORD GetTabbedTextExtent(HDC handle, LPCSTR text, int length, int tabCount, const INT* tabStops)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return 0;
    const FontFace& face = FaceFor(*dc);
    // The tabs stay in the text and the layout's own stops expand them, whereas TabbedTextOut
    // draws the pieces one by one.
    PangoLayout* layout = SharedLayout(face, ToScreenText(Span(text, length), face.codePage), TabWidthFor(face, tabCount, tabStops));
    const int width = LayoutWidth(layout);
    g_object_unref(layout);
    return MAKELONG(static_cast<WORD>(LogicalWidth(*dc, width)), static_cast<WORD>(LogicalHeight(*dc, face.metrics.tmHeight)));
}

BOOL ExtTextOut(HDC handle, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    const FontFace& face = FaceFor(*dc);
    const RECT deviceRect = rect ? ToDeviceRect(*dc, *rect) : RECT{};
    if (rect && (options & ETO_OPAQUE)) WillCover(*dc, deviceRect);
    TextDrawing drawing(*dc);
    cairo_t* cr = drawing.cr();
    if (!cr) return FALSE;
    if (rect && (options & ETO_OPAQUE))
        FillBackground(cr, deviceRect.left, deviceRect.top, deviceRect.right - deviceRect.left,
                       deviceRect.bottom - deviceRect.top, dc->state.bkColor);
    // Comes after the background is filled and before the first Show, which fixes the clip for
    // masked text.
    if (rect && (options & ETO_CLIPPED)) {
        cairo_rectangle(cr, deviceRect.left, deviceRect.top, deviceRect.right - deviceRect.left, deviceRect.bottom - deviceRect.top);
        cairo_clip(cr);
    }
    // A call with only a rectangle ends here with its background filled; the TextDrawing
    // destructor still restores cairo and reports the change.
    if (!text || length == 0) return TRUE;

    const std::string_view ansi(text, length);
    std::vector<int> offsets;
    const std::string utf8 = ToScreenText(ansi, face.codePage, &offsets);
    const UINT align = dc->state.textAlign;
    POINT origin = (align & TA_UPDATECP) ? dc->state.position : POINT{x, y};
    const POINT p = ToDevicePoint(*dc, origin.x, origin.y);
    PangoLayout* layout = SharedLayout(face, utf8);
    int width = LayoutWidth(layout);
    // Given advances replace the shaped width everywhere below: in the alignment, the background
    // and the new current position.
    if (dx) {
        width = 0;
        for (UINT i = 0; i < length; ++i) width += ToDeviceLength(*dc, dx[i]);
    }
    const TEXTMETRIC& tm = face.metrics;
    double left = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so it is compared in full and tested first;
    // TA_BASELINE and TA_BOTTOM are related the same way. An odd width centres on half a pixel,
    // and Show then draws through cairo.
    if ((align & TA_CENTER) == TA_CENTER) left = -width / 2.0;
    else if (align & TA_RIGHT) left = -width;
    // The baseline is relative to the reference point. With ascent 15 and descent 4 it is 15 for
    // top, 0 for baseline and -4 for bottom alignment.
    double baseline = tm.tmAscent;
    if ((align & TA_BASELINE) == TA_BASELINE) baseline = 0;
    else if (align & TA_BOTTOM) baseline = -tm.tmDescent;

    cairo_translate(cr, p.x, p.y);
    // The origin is moved first so that the text turns about its reference point. Positive angles
    // run clockwise in cairo's downward y axis, hence the minus sign.
    if (face.escapement != 0) cairo_rotate(cr, -face.escapement);
    if (dc->state.bkMode == OPAQUE && !(options & ETO_OPAQUE))
        FillBackground(cr, left, baseline - tm.tmAscent, width, tm.tmHeight, dc->state.bkColor);
    SetSourceColor(cr, dc->state.textColor);
    if (!dx) {
        drawing.Show(layout, 0, left, baseline);
    } else {
        double pen = left;
        for (UINT i = 0; i < length; ++i) {
            // Each character gets a layout of its own, so the pen moves exactly by dx with no
            // kerning. The offsets pick out all the bytes of a character that takes several in
            // UTF-8.
            const std::string one = utf8.substr(static_cast<size_t>(offsets[i]), static_cast<size_t>(offsets[i + 1] - offsets[i]));
            PangoLayout* glyph = SharedLayout(face, one);
            drawing.Show(glyph, 0, pen, baseline);
            g_object_unref(glyph);
            pen += ToDeviceLength(*dc, dx[i]);
        }
    }
    g_object_unref(layout);
    if (align & TA_UPDATECP) {
        const int advance = LogicalWidth(*dc, width);
        dc->state.position.x += (align & TA_RIGHT) && (align & TA_CENTER) != TA_CENTER ? -advance : advance;
    }
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length)
{
    // Cast to UINT, a negative length would become an enormous one.
    if (length < 0) return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

LONG TabbedTextOut(HDC handle, int x, int y, LPCSTR text, int length, int tabCount, const INT* tabStops, int tabOrigin)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !text) return 0;
    const FontFace& face = FaceFor(*dc);
    const int tabWidth = TabWidthFor(face, tabCount, tabStops);
    // Tab stops count from tabOrigin: draw each tab-separated piece at its stop.
    std::string_view rest = Span(text, length);
    int pen = x;
    while (true) {
        const size_t tab = rest.find('\t');
        const std::string_view piece = rest.substr(0, tab);
        SIZE s{};
        GetTextExtentPoint32(handle, piece.data(), static_cast<int>(piece.size()), &s);
        TextOut(handle, pen, y, piece.data(), static_cast<int>(piece.size()));
        pen += s.cx;
        if (tab == std::string_view::npos) break;
        const int fromOrigin = pen - tabOrigin;
        // Moves to the next stop strictly after the pen. With origin 0 and width 40, a pen at 35
        // goes to 40 and one already at 40 goes to 80.
        pen = tabOrigin + (fromOrigin / tabWidth + 1) * tabWidth;
        rest = rest.substr(tab + 1);
    }
    return MAKELONG(static_cast<WORD>(pen - x), static_cast<WORD>(face.metrics.tmHeight));
}

int DrawText(HDC handle, LPCSTR text, int length, RECT* rect, UINT format)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect) return 0;
    const FontFace& face = FaceFor(*dc);
    const TEXTMETRIC& tm = face.metrics;
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    // Lines are broken and placed in device pixels; only the result and the rectangle handed back
    // are converted to logical units.
    const RECT box = ToDeviceRect(*dc, *rect);
    const int boxWidth = box.right - box.left;
    const int boxHeight = box.bottom - box.top;
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool wrap = !single && (format & DT_WORDBREAK);
    const bool calc = (format & DT_CALCRECT) != 0;
    // Left off while measuring, since a shortened text would report less room than the full text
    // needs.
    const bool ellipsis = !calc && (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS));
    const int tabWidth = (format & DT_TABSTOP) ? int((format >> 8) & 0xFF) * tm.tmAveCharWidth : 8 * tm.tmAveCharWidth;

    const PreparedText prepared = RemovePrefixes(Span(text, length), format);
    const std::vector<std::string> paragraphs = SplitParagraphs(prepared.ansi, single);

    std::vector<PangoLayout*> layouts;
    std::vector<LaidLine> lines;
    int consumed = 0;  // ANSI characters of the paragraphs before this one (with one for each break)
    // The number of whole lines that fit the box, at least one: 100 pixels at 19 a line allow 5.
    // Zero means no limit.
    int maxLines = (ellipsis && wrap && lineHeight > 0) ? std::max(1, boxHeight / lineHeight) : 0;
    for (const std::string& paragraph : paragraphs) {
        std::vector<int> offsets;
        const std::string utf8 = ToScreenText(paragraph, face.codePage, &offsets);
        int from = -1, to = -1;
        const int m = prepared.mnemonic - consumed;
        if (m >= 0 && m < static_cast<int>(paragraph.size())) {
            // Turns the character index into a byte range; the extra closing offset makes m + 1
            // valid for the last character too.
            from = offsets[static_cast<size_t>(m)];
            to = offsets[static_cast<size_t>(m) + 1];
        }
        consumed += static_cast<int>(paragraph.size()) + 1;
        LayoutKey key;
        key.text = utf8;
        key.underlineFrom = from;
        key.underlineTo = to;
        key.tabWidth = tabWidth;
        if (wrap) {
            // Held to at least one pixel, because a negative width would tell pango not to wrap at
            // all.
            key.width = std::max(1, boxWidth) * PANGO_SCALE;
            // With DT_EDITCONTROL a word too long for the line is broken inside; otherwise it
            // stays whole and may stick out.
            key.wrap = (format & DT_EDITCONTROL) ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD;
        }
        if (ellipsis) {
            key.width = std::max(1, boxWidth) * PANGO_SCALE;
            key.ellipsize = (format & DT_PATH_ELLIPSIS) ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END;
            if (maxLines > 0) {
                const int left = maxLines - static_cast<int>(lines.size());
                if (left <= 0) break;
                // A negative height tells pango a number of lines instead of a size, so this
                // paragraph gets what the earlier ones left.
                key.height = -left;
            }
        }
        PangoLayout* layout = SharedLayout(face, key);
        layouts.push_back(layout);
        const int count = pango_layout_get_line_count(layout);
        for (int i = 0; i < count; ++i) {
            PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
            PangoRectangle logical;
            pango_layout_line_get_extents(line, nullptr, &logical);
            lines.push_back(LaidLine{layout, i, PANGO_PIXELS(logical.width)});
        }
    }

    const bool empty = prepared.ansi.empty();
    int widest = 0;
    for (const LaidLine& l : lines) widest = std::max(widest, l.width);
    const int total = empty ? 0 : static_cast<int>(lines.size()) * lineHeight;
    int result = LogicalHeight(*dc, total);

    if (calc) {
        // The rectangle the text needs: its width (or the given one for wrapped text that fits) and height.
        const POINT topLeft{rect->left, rect->top};
        // The right edge can move outwards as well as inwards, because an unbroken long word may
        // be wider than the box given.
        rect->right = topLeft.x + LogicalWidth(*dc, empty ? 0 : widest);
        rect->bottom = topLeft.y + result;
    } else if (!empty) {
        TextDrawing drawing(*dc);
        cairo_t* cr = drawing.cr();
        if (cr) {
            if (!(format & DT_NOCLIP)) {
                cairo_rectangle(cr, box.left, box.top, boxWidth, boxHeight);
                cairo_clip(cr);
            }
            int top = box.top;
            // In a box of 40 with lines of 19 the text starts 10 pixels down, and the result
            // becomes 10 + 19 = 29, measured from the top of the box.
            if (single && (format & DT_VCENTER)) top = box.top + (boxHeight - lineHeight) / 2;
            else if (single && (format & DT_BOTTOM)) top = box.bottom - lineHeight;
            if (single && (format & (DT_VCENTER | DT_BOTTOM))) result = LogicalHeight(*dc, top - box.top + lineHeight);
            if (face.escapement != 0) {
                // Moving there and back around the rotation turns the text about its top left
                // corner while the loop keeps using device coordinates.
                cairo_translate(cr, box.left, top);
                cairo_rotate(cr, -face.escapement);
                cairo_translate(cr, -box.left, -top);
            }
            for (size_t i = 0; i < lines.size(); ++i) {
                const LaidLine& l = lines[i];
                double x = box.left;
                // The integer division keeps x on a whole pixel, which MaskedText requires: a
                // width of 51 in a box of 100 starts at 24.
                if (format & DT_CENTER) x = box.left + (boxWidth - l.width) / 2;
                else if (format & DT_RIGHT) x = box.right - l.width;
                const double lineTop = top + static_cast<double>(i) * lineHeight;
                if (dc->state.bkMode == OPAQUE) FillBackground(cr, x, lineTop, l.width, lineHeight, dc->state.bkColor);
                SetSourceColor(cr, dc->state.textColor);
                drawing.Show(l.layout, l.index, x, lineTop + tm.tmAscent);
            }
        }
    }
    // The lines only borrow these pointers, so the references from SharedLayout are released after
    // the last line is drawn.
    for (PangoLayout* l : layouts) g_object_unref(l);
    return result;
}

// Fontconfig keeps caches, and D-Bus (which SDL opens for the screen saver) a connection buffer,
// that the leak checker of the sanitizer build reports as lost at exit; they are not ours to
// free. Any program that draws text links this file and gets the rules.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
