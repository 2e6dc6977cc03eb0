#include "platform/gui/gdi/text/TextMaskCache.h"

#include "platform/WinGeometry.h"
#include "platform/gui/gdi/text/MaskOver.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pixman.h>

namespace platform::gui {

// The masks of one layout, one per line, attached to the layout: they go when it goes.
struct TextMaskCache::LayoutMasks {
    TextMaskCache* cache;
    PangoLayout* layout;
    unsigned serial;  // the layout's, when its lines were counted
    std::vector<LineMask> lines;
    std::list<LayoutMasks*>::iterator entry;
};

namespace {

GQuark MasksQuark()
{
    static const GQuark quark = g_quark_from_static_string("vek-text-masks");
    return quark;
}

// The mark of a one-line layout drawn once.
void* SeenOnce()
{
    static char mark;
    return &mark;
}

// Free space kept around a line's extents while it is drawn into its mask; coverage that reaches
// the outermost pixels would mean the extents were no bound, and the line is left to cairo.
constexpr int kMargin = 4;

bool ColourFont(PangoFont* font)
{
    if (!PANGO_IS_FC_FONT(font)) return true;  // unknown kind of font: do not assume
    FcBool colour = FcFalse;
    FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
    return pattern && FcPatternGetBool(pattern, FC_COLOR, 0, &colour) == FcResultMatch && colour;
}

// Whether cairo draws the line as the glyphs of a single run and nothing else: one composite,
// which a mask of the run's coverage repeats.
bool OneRunOfGlyphs(PangoLayoutLine* line)
{
    if (!line->runs || line->runs->next) return false;
    const auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
    if (run->item->analysis.extra_attrs || ColourFont(run->item->analysis.font)) return false;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
        const PangoGlyph glyph = run->glyphs->glyphs[i].glyph;
        if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) && glyph != PANGO_GLYPH_EMPTY) return false;  // drawn as a box
    }
    return true;
}

bool Whole(double v)
{
    return v == std::floor(v) && std::abs(v) < (1 << 24);
}

} // namespace

TextMaskCache& TextMaskCache::ForThread()
{
    thread_local TextMaskCache cache;
    return cache;
}

TextMaskCache::~TextMaskCache()
{
    // Layouts may outlive the cache (the thread's layout cache can go after it): take the masks
    // back from them.
    for (LayoutMasks* masks : m_layouts) {
        g_object_steal_qdata(G_OBJECT(masks->layout), MasksQuark());
        for (LineMask& m : masks->lines)
            if (m.image) pixman_image_unref(m.image);
        delete masks;
    }
}

void TextMaskCache::Forget(void* data)
{
    auto* masks = static_cast<LayoutMasks*>(data);
    for (LineMask& m : masks->lines) masks->cache->Drop(m);
    masks->cache->m_layouts.erase(masks->entry);
    delete masks;
}

void TextMaskCache::Drop(LineMask& mask)
{
    if (mask.state != LineMask::State::Kept) return;
    if (mask.image) pixman_image_unref(mask.image);
    mask.image = nullptr;
    m_bytes -= mask.bytes;
    mask.bytes = 0;
    m_used.erase(mask.use);
    // Drawn by cairo on its next request and kept again on the one after.
    mask.state = LineMask::State::Unseen;
}

const LineMask* TextMaskCache::Find(PangoLayout* layout, int line)
{
    void* data = g_object_get_qdata(G_OBJECT(layout), MasksQuark());
    const int lines = pango_layout_get_line_count(layout);
    if (!data && lines == 1) {
        // Most texts are one line, and many are drawn only once (a scrolled list, a countdown):
        // such a layout carries only a mark until it is drawn again.
        g_object_set_qdata(G_OBJECT(layout), MasksQuark(), SeenOnce());
        return nullptr;
    }
    auto* masks = static_cast<LayoutMasks*>(data);
    const unsigned serial = pango_layout_get_serial(layout);
    if (!data || data == SeenOnce()) {
        masks = new LayoutMasks{this, layout, serial, std::vector<LineMask>(size_t(lines)), {}};
        if (data) masks->lines[0].state = LineMask::State::Seen;
        m_layouts.push_front(masks);
        masks->entry = m_layouts.begin();
        g_object_set_qdata_full(G_OBJECT(layout), MasksQuark(), masks, &TextMaskCache::Forget);
    } else if (masks->serial != serial) {
        // Shared layouts are not changed once made; should one be, its old lines are no guide.
        for (LineMask& m : masks->lines) Drop(m);
        masks->lines = std::vector<LineMask>(size_t(lines));
        masks->serial = serial;
    }
    if (line < 0 || size_t(line) >= masks->lines.size()) return nullptr;
    LineMask& mask = masks->lines[size_t(line)];
    switch (mask.state) {
    case LineMask::State::Unseen:
        mask.state = LineMask::State::Seen;
        return nullptr;
    case LineMask::State::Unfit:
        return nullptr;
    case LineMask::State::Kept:
        m_used.splice(m_used.begin(), m_used, mask.use);
        return &mask;
    case LineMask::State::Seen:
        break;
    }
    if (!Make(layout, line, mask)) {
        mask.state = LineMask::State::Unfit;
        return nullptr;
    }
    while (m_bytes + mask.bytes > kBudget && !m_used.empty()) Drop(*m_used.back());
    if (m_bytes + mask.bytes > kBudget) {
        // Larger than the whole budget: left to cairo.
        if (mask.image) pixman_image_unref(mask.image);
        mask = LineMask{};
        mask.state = LineMask::State::Unfit;
        return nullptr;
    }
    mask.state = LineMask::State::Kept;
    m_used.push_front(&mask);
    mask.use = m_used.begin();
    m_bytes += mask.bytes;
    return &mask;
}

bool TextMaskCache::Make(PangoLayout* layout, int index, LineMask& mask)
{
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, index);
    if (!line || !OneRunOfGlyphs(line)) return false;
    PangoRectangle ink, logical;
    pango_layout_line_get_pixel_extents(line, &ink, &logical);
    const int left = std::min(ink.x, logical.x) - kMargin;
    const int top = std::min(ink.y, logical.y) - kMargin;
    const int width = std::max(ink.x + ink.width, logical.x + logical.width) + kMargin - left;
    const int height = std::max(ink.y + ink.height, logical.y + logical.height) + kMargin - top;
    if (width <= 0 || height <= 0 || size_t(width) * size_t(height) > kBudget) return false;

    // Drawn by cairo itself, at the same fractions of a pixel as on the target (whole-pixel
    // origins on both), adding up the glyphs as cairo does for the target's composite.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_move_to(cr, -left, -top);
    pango_cairo_show_layout_line(cr, line);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);

    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; drawn && y < height; ++y) {
        const unsigned char* row = data + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x)
            if (row[x]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
    }
    bool fits = drawn && (x1 < 0 || (x0 > 0 && y0 > 0 && x1 < width - 1 && y1 < height - 1));
    if (fits && x1 >= 0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        mask.image = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
        fits = mask.image != nullptr;
        if (fits) {
            auto* to = reinterpret_cast<unsigned char*>(pixman_image_get_data(mask.image));
            const int toStride = pixman_image_get_stride(mask.image);
            for (int y = 0; y < h; ++y)
                std::memcpy(to + size_t(y) * size_t(toStride), data + size_t(y0 + y) * size_t(stride) + size_t(x0), size_t(w));
            mask.left = left + x0;
            mask.top = top + y0;
            mask.width = w;
            mask.height = h;
            mask.bytes = size_t(toStride) * size_t(h);
        }
    }
    cairo_surface_destroy(surface);
    return fits;
}

MaskedText::~MaskedText()
{
    if (m_pixels) pixman_image_unref(m_pixels);
    if (m_colour) pixman_image_unref(m_colour);
}

bool MaskedText::Prepare()
{
    m_readiness = Readiness::Unfit;
    if (!m_cr || cairo_get_operator(m_cr) != CAIRO_OPERATOR_OVER) return false;
    cairo_surface_t* target = cairo_get_target(m_cr);
    if (cairo_get_group_target(m_cr) != target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
    double dx = 0, dy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(target, &dx, &dy);
    cairo_surface_get_device_scale(target, &sx, &sy);
    if (dx != 0 || dy != 0 || sx != 1 || sy != 1) return false;

    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0) return false;
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(m_cr);
    bool whole = clip->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        const double left = r.x + m.x0, top = r.y + m.y0, right = left + r.width, bottom = top + r.height;
        whole = Whole(left) && Whole(top) && Whole(right) && Whole(bottom);
        if (whole)
            m_clip.push_back(RECT{std::max(LONG(0), LONG(left)), std::max(LONG(0), LONG(top)), std::min(LONG(width), LONG(right)),
                                  std::min(LONG(height), LONG(bottom))});
    }
    cairo_rectangle_list_destroy(clip);
    if (!whole) return false;

    cairo_surface_flush(target);
    if (!MaskOverAvailable()) {
        m_pixels = pixman_image_create_bits_no_clear(format == CAIRO_FORMAT_RGB24 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, width,
                                                     height, reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target)),
                                                     cairo_image_surface_get_stride(target));
        if (!m_pixels) return false;
    }
    m_target = target;
    m_readiness = Readiness::Ready;
    return true;
}

bool MaskedText::Draw(PangoLayout* layout, int line, double x, double baseline, COLORREF color)
{
    if (m_readiness == Readiness::Unfit || (m_readiness == Readiness::Unknown && !Prepare())) return false;
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0) return false;
    const double ox = x + m.x0, oy = baseline + m.y0;
    if (!Whole(ox) || !Whole(oy)) return false;
    const LineMask* mask = TextMaskCache::ForThread().Find(layout, line);
    if (!mask) return false;
    if (!mask->image) return true;

    const int left = int(ox) + mask->left, top = int(oy) + mask->top;
    const RECT all{left, top, left + mask->width, top + mask->height};
    // Without pixman's image of the target the rows go through MaskOver.h (Prepare chose).
    const uint32_t colour = 0xFF000000u | (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
    if (m_pixels && (!m_colour || color != m_colourOf)) {
        if (m_colour) pixman_image_unref(m_colour);
        // As cairo hands an opaque colour to pixman: 16 bits a channel, the 8 bits repeated.
        const pixman_color_t c{uint16_t(GetRValue(color) * 257), uint16_t(GetGValue(color) * 257),
                               uint16_t(GetBValue(color) * 257), 0xFFFF};
        m_colour = pixman_image_create_solid_fill(&c);
        m_colourOf = color;
        if (!m_colour) return false;
    }
    auto* pixels = cairo_image_surface_get_data(m_target);
    const size_t stride = size_t(cairo_image_surface_get_stride(m_target));
    const auto* coverage = reinterpret_cast<const uint8_t*>(pixman_image_get_data(mask->image));
    const size_t coverageStride = size_t(pixman_image_get_stride(mask->image));
    for (const RECT& box : m_clip) {
        RECT r;
        if (!IntersectRect(&r, &all, &box)) continue;
        if (m_pixels) {
            pixman_image_composite32(PIXMAN_OP_OVER, m_colour, mask->image, m_pixels, 0, 0, r.left - left, r.top - top,
                                     r.left, r.top, r.right - r.left, r.bottom - r.top);
        } else {
            for (LONG y = r.top; y < r.bottom; ++y)
                MaskOverRow(reinterpret_cast<uint32_t*>(pixels + size_t(y) * stride) + r.left,
                            coverage + size_t(y - top) * coverageStride + size_t(r.left - left), int(r.right - r.left), colour);
        }
        cairo_surface_mark_dirty_rectangle(m_target, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    return true;
}

} // namespace platform::gui
