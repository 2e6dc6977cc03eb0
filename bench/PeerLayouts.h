#pragma once
// The text peers' kept pango layouts, as a careful pango program keeps the layouts of what it
// draws again: one pango context for the run, a layout found by its font, width and text, up to
// 512 of them (as many as the window system keeps), the least recently used dropped. And what
// such a program keeps of the text it draws again: PeerShowLayout draws a layout's coverage once
// into an 8-bit mask kept with the layout, then composites the source through it.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

class PeerLayouts {
public:
    static constexpr size_t kCapacity = 512;

    PeerLayouts() : m_context(pango_font_map_create_context(pango_cairo_font_map_get_default())) {}
    ~PeerLayouts()
    {
        for (const auto& entry : m_order)
            g_object_unref(entry.second);
        g_object_unref(m_context);
    }
    PeerLayouts(const PeerLayouts&) = delete;
    PeerLayouts& operator=(const PeerLayouts&) = delete;

    // utf8 is plain text, or pango markup when markup is set; a width (pixels) wraps it at words.
    PangoLayout* Layout(const PangoFontDescription* font, const std::string& utf8, int width = -1, bool markup = false)
    {
        std::string key = utf8;
        key.append(1, '\0').append(std::to_string(reinterpret_cast<uintptr_t>(font)));
        key.append(1, ' ').append(std::to_string(width)).append(markup ? "m" : "t");
        const auto found = m_entries.find(key);
        if (found != m_entries.end()) {
            m_order.splice(m_order.begin(), m_order, found->second);
            return found->second->second;
        }
        PangoLayout* layout = pango_layout_new(m_context);
        pango_layout_set_font_description(layout, font);
        if (width >= 0) {
            pango_layout_set_width(layout, width * PANGO_SCALE);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        }
        if (markup)
            pango_layout_set_markup(layout, utf8.data(), int(utf8.size()));
        else
            pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
        if (m_order.size() == kCapacity) {
            m_entries.erase(m_order.back().first);
            g_object_unref(m_order.back().second);
            m_order.pop_back();
        }
        m_order.emplace_front(std::move(key), layout);
        m_entries.emplace(m_order.front().first, m_order.begin());
        return layout;
    }

private:
    using Entry = std::pair<std::string, PangoLayout*>;
    PangoContext* m_context;
    std::list<Entry> m_order;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_entries;
};

// Draws the layout at the current point as pango_cairo_show_layout does: its glyphs drawn once by
// cairo into an 8-bit mask (added up as cairo adds up the glyphs of a line) that goes with the
// layout, then the current source through that mask. A layout with attributes (markup: colours a
// mask cannot carry), a point off whole pixels or a transformed context is drawn by pango each time.
inline void PeerShowLayout(cairo_t* cr, PangoLayout* layout)
{
    struct Mask {
        cairo_surface_t* surface;
        int left, top;
    };
    static const GQuark kKey = g_quark_from_static_string("peer-text-mask");
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (pango_layout_get_attributes(layout) || m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 ||
        x + m.x0 != std::floor(x + m.x0) || y + m.y0 != std::floor(y + m.y0)) {
        pango_cairo_show_layout(cr, layout);
        return;
    }
    auto* kept = static_cast<Mask*>(g_object_get_qdata(G_OBJECT(layout), kKey));
    if (!kept) {
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        kept = new Mask{cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(ink.width, 1), std::max(ink.height, 1)),
                        ink.x, ink.y};
        cairo_t* into = cairo_create(kept->surface);
        cairo_set_operator(into, CAIRO_OPERATOR_ADD);
        cairo_move_to(into, -ink.x, -ink.y);
        pango_cairo_show_layout(into, layout);
        cairo_destroy(into);
        g_object_set_qdata_full(G_OBJECT(layout), kKey, kept, [](gpointer p) {
            cairo_surface_destroy(static_cast<Mask*>(p)->surface);
            delete static_cast<Mask*>(p);
        });
    }
    cairo_mask_surface(cr, kept->surface, x + kept->left, y + kept->top);
}
