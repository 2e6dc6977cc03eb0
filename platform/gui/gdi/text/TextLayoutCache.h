#pragma once
// Inside the text code: shaped pango layouts kept for reuse. A screen draws the same texts in the
// same boxes frame after frame; shaping them again is most of what drawing text costs. A layout is
// found by everything that shapes it: the font (its pango description with underline and strike-
// out), the text, the width it is broken or cut at, and the format (wrapping, ellipsis, line limit,
// tab width, the underlined mnemonic). The cache belongs to its thread (pango's contexts do),
// holds a bounded number of layouts, drops the least recently used, and empties itself when the
// font map changes (pango's context serial).
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace platform::gui {

struct LayoutKey {
    std::string font;     // the face's description with its decorations
    std::string text;     // UTF-8
    int width = -1;       // pango units; -1: not broken or cut
    int height = 0;       // pango_layout_set_height's value; 0: not set
    int wrap = -1;        // PangoWrapMode; -1: no wrapping
    int ellipsize = 0;    // PangoEllipsizeMode
    int tabWidth = 0;     // pixels; 0: pango's own tabs
    int underlineFrom = -1, underlineTo = -1;  // byte range of the mnemonic
    bool operator==(const LayoutKey&) const = default;
};

struct LayoutKeyHash {
    size_t operator()(const LayoutKey& key) const noexcept;
};

class TextLayoutCache {
public:
    static constexpr size_t kCapacity = 512;
    // Texts longer than this are laid out every time: they are rarely drawn twice.
    static constexpr size_t kLongestText = 4096;

    explicit TextLayoutCache(PangoContext* context) : m_context(context) {}
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    // A new reference to the cached layout for key, or null when there is none.
    PangoLayout* Find(const LayoutKey& key);
    // Keeps a reference to layout under key (the caller keeps its own).
    void Keep(LayoutKey key, PangoLayout* layout);
    void Clear();
    size_t Size() const { return m_entries.size(); }

private:
    void CheckFontMap();

    struct Entry {
        LayoutKey key;
        PangoLayout* layout;
    };
    PangoContext* m_context;
    unsigned m_serial = 0;
    std::list<Entry> m_order;  // most recently used first
    std::unordered_map<LayoutKey, std::list<Entry>::iterator, LayoutKeyHash> m_entries;
};

} // namespace platform::gui
