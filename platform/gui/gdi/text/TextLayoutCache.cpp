/*
 * Stores layouts in a list ordered by use, with a hash map from each key to its place in the list.
 * Find moves a hit to the front, and Keep evicts from the back at capacity. Both first compare the
 * context's serial and empty everything if it changed, so no layout outlives the fonts it was
 * shaped with.
 */
#include "platform/gui/gdi/text/TextLayoutCache.h"

#include <functional>
#include <pango/pango.h>

namespace platform::gui {

size_t LayoutKeyHash::operator()(const LayoutKey& key) const noexcept
{
    size_t h = std::hash<std::string>()(key.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>()(key.font));
    for (const int v : {key.width, key.height, key.wrap, key.ellipsize, key.tabWidth, key.underlineFrom, key.underlineTo})
        mix(size_t(unsigned(v)));
    return h;
}

TextLayoutCache::~TextLayoutCache()
{
    Clear();
}

void TextLayoutCache::CheckFontMap()
{
    const unsigned serial = pango_context_get_serial(m_context);
    if (serial == m_serial) return;
    Clear();
    m_serial = serial;
}

PangoLayout* TextLayoutCache::Find(const LayoutKey& key)
{
    CheckFontMap();
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return nullptr;
    m_order.splice(m_order.begin(), m_order, it->second);
    return static_cast<PangoLayout*>(g_object_ref(it->second->layout));
}

void TextLayoutCache::Keep(LayoutKey key, PangoLayout* layout)
{
    if (key.text.size() > kLongestText) return;
    CheckFontMap();
    if (m_entries.count(key)) return;
    while (m_entries.size() >= kCapacity) {
        // The map entry must go first, since its key is read from the list entry.
        m_entries.erase(m_order.back().key);
        g_object_unref(m_order.back().layout);
        m_order.pop_back();
    }
    m_order.push_front(Entry{key, static_cast<PangoLayout*>(g_object_ref(layout))});
    m_entries.emplace(std::move(key), m_order.begin());
}

void TextLayoutCache::Clear()
{
    for (Entry& e : m_order) g_object_unref(e.layout);
    m_order.clear();
    m_entries.clear();
}

} // namespace platform::gui
