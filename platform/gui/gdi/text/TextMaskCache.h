#pragma once
// Inside the text code: the drawn coverage of text lines kept for reuse. A screen draws the same
// captions and lines frame after frame; cairo then looks up, places and composites every glyph
// again. A line drawn a second time has its coverage (8-bit alpha, as cairo sums the glyphs of a
// run) drawn once by cairo into a mask of its own, and from then on the line is one composite of
// the text colour through that mask with pixman's OVER (MaskOver.h where the processor has the
// registers, pixman itself otherwise), which is the very operation cairo ends with: the same
// pixels.
//
// A mask belongs to its shaped layout (TextLayoutCache.h) and goes with it (the font map
// changed, the layout dropped); the masks of a thread together stay within kBudget bytes, the
// least recently drawn given up first. Lines cairo would draw with more than the glyphs of one
// run (several runs, underline or strike-out, boxes for unknown characters, colour fonts) and
// targets other than a plain image (rotation, scaling, clips that are not whole pixels, other
// operators, print and PDF surfaces) are drawn by cairo as before. Thread: each thread has its
// own masks, like its layouts.
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "platform/WinTypes.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoLayout PangoLayout;
typedef union pixman_image pixman_image_t;

namespace platform::gui {

struct LineMask {
    enum class State { Unseen, Seen, Kept, Unfit };
    State state = State::Unseen;
    pixman_image_t* image = nullptr;  // a8, null for a line that covers nothing
    int left = 0, top = 0;            // of the mask, from the line's origin on its baseline
    int width = 0, height = 0;
    size_t bytes = 0;
    std::list<LineMask*>::iterator use;  // in the cache's order of use while kept
};

class TextMaskCache {
public:
    static constexpr size_t kBudget = 256 * 1024;

    TextMaskCache() = default;
    ~TextMaskCache();
    TextMaskCache(const TextMaskCache&) = delete;
    TextMaskCache& operator=(const TextMaskCache&) = delete;

    // The thread's cache.
    static TextMaskCache& ForThread();

    // The kept mask of the layout's line, made on its second request; null when the line is to
    // be drawn by cairo (its first request, or a line that a mask cannot give).
    const LineMask* Find(PangoLayout* layout, int line);
    size_t Bytes() const { return m_bytes; }
    size_t Kept() const { return m_used.size(); }

private:
    struct LayoutMasks;
    static void Forget(void* masks);
    bool Make(PangoLayout* layout, int line, LineMask& mask);
    void Drop(LineMask& mask);

    std::list<LayoutMasks*> m_layouts;  // every layout that carries masks of this cache
    std::list<LineMask*> m_used;        // kept masks, the most recently drawn first
    size_t m_bytes = 0;
};

// One drawing call's composites into a cairo context's image: ready when the context draws
// straight into an image surface of 32-bit pixels, with its clip as whole-pixel boxes.
class MaskedText {
public:
    explicit MaskedText(cairo_t* cr) : m_cr(cr) {}
    ~MaskedText();
    MaskedText(const MaskedText&) = delete;
    MaskedText& operator=(const MaskedText&) = delete;

    // Draws the layout's line with its origin at x on the baseline (user space) in color from the
    // thread's kept mask; false when the caller must draw it through cairo.
    bool Draw(PangoLayout* layout, int line, double x, double baseline, COLORREF color);

private:
    bool Prepare();

    enum class Readiness { Unknown, Ready, Unfit };
    cairo_t* m_cr;
    Readiness m_readiness = Readiness::Unknown;
    cairo_surface_t* m_target = nullptr;
    pixman_image_t* m_pixels = nullptr;  // the target for pixman's composite; null: MaskOver.h's
    pixman_image_t* m_colour = nullptr;
    COLORREF m_colourOf = 0;
    std::vector<RECT> m_clip;  // device pixels
};

} // namespace platform::gui
