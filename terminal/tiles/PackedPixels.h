#pragma once
// Pixels kept at three bytes each (blue, green, red; rows top-down), a quarter less than a bitmap
// of the same size holds: the touch tiles keep the background under the tiles and the notice
// between paints this way. Taking and putting back go through a 32-bit section, the scratch, which
// the caller keeps for one paint (one section for all the pieces it puts back) and then frees.
// UI thread.
#include <cstdint>
#include <vector>

#include "platform/gui/gdi/CDC.h"

class PackedPixels {
public:
    // A 32-bit section in a memory DC, made anew for a piece it does not fit well; Free gives its
    // memory back.
    class Scratch {
    public:
        Scratch() = default;
        ~Scratch() { Free(); }
        Scratch(const Scratch&) = delete;
        Scratch& operator=(const Scratch&) = delete;
        void Free();

    private:
        friend class PackedPixels;
        // At least width x height, compatible with dc; false when no memory was left for it.
        bool Fit(CDC& dc, int width, int height);
        CDC m_memory;
        HBITMAP m_bitmap = nullptr;
        HGDIOBJ m_previous = nullptr;
        uint32_t* m_bits = nullptr;
        int m_width = 0;
        int m_height = 0;
    };

    // The rectangle from (x, y) of dc (logical coordinates); false when no memory was left for it,
    // which leaves nothing kept.
    bool Take(Scratch& scratch, CDC& dc, int x, int y, int width, int height);
    // Whatever draw paints at (0, 0) into a DC compatible with dc; false as above.
    template <typename Draw>
    bool TakeDrawn(Scratch& scratch, CDC& dc, int width, int height, Draw&& draw);
    // The part of the kept pixels (relative to them, cut to them) to (x, y) of dc.
    void Put(Scratch& scratch, CDC& dc, int x, int y, const RECT& part) const;

private:
    bool Pack(const Scratch& scratch, int width, int height);

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_bytes;
};

template <typename Draw>
bool PackedPixels::TakeDrawn(Scratch& scratch, CDC& dc, int width, int height, Draw&& draw)
{
    if (!scratch.Fit(dc, width, height)) return false;
    draw(scratch.m_memory);
    return Pack(scratch, width, height);
}
