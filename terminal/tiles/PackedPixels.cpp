#include "terminal/tiles/PackedPixels.h"

#include <algorithm>
#include <new>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

#if defined(__x86_64__)
// Packing and unpacking with one shuffle per four pixels.
bool ShuffleAvailable()
{
    __builtin_cpu_init();  // called from a static initialiser, perhaps before libgcc's own
    return __builtin_cpu_supports("ssse3");
}

const bool kHasShuffle = ShuffleAvailable();
#endif

} // namespace

void PackedPixels::Scratch::Free()
{
    if (m_previous) m_memory.SelectObject(m_previous);
    if (m_bitmap) ::DeleteObject(m_bitmap);
    if (m_memory.m_hDC) m_memory.DeleteDC();
    m_previous = nullptr;
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_width = m_height = 0;
}

bool PackedPixels::Scratch::Fit(CDC& dc, int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    // Reused while it holds the piece without much room to spare: a wide notice and tall tiles
    // each get a section of their own shape rather than one spanning both.
    const size_t area = size_t(width) * size_t(height), held = size_t(m_width) * size_t(m_height);
    if (m_bits && width <= m_width && height <= m_height && held <= 2 * area) return true;
    Free();
    if (!m_memory.CreateCompatibleDC(&dc)) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    m_bitmap = ::CreateDIBSection(m_memory.m_hDC, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!m_bitmap) {
        Free();
        return false;
    }
    m_previous = m_memory.SelectObject(m_bitmap);
    m_bits = static_cast<uint32_t*>(pixels);
    m_width = width;
    m_height = height;
    return true;
}

bool PackedPixels::Take(Scratch& scratch, CDC& dc, int x, int y, int width, int height)
{
    return TakeDrawn(scratch, dc, width, height,
                     [&](CDC& into) { into.BitBlt(0, 0, width, height, &dc, x, y, SRCCOPY); });
}

namespace {

// count 32-bit pixels to three bytes each.
void PackRowPlain(const uint32_t* from, uint8_t* to, int count)
{
    for (int i = 0; i < count; ++i, to += 3) {
        const uint32_t pixel = from[i];
        to[0] = static_cast<uint8_t>(pixel);
        to[1] = static_cast<uint8_t>(pixel >> 8);
        to[2] = static_cast<uint8_t>(pixel >> 16);
    }
}

#if defined(__x86_64__)
// Four pixels to 12 bytes with one shuffle; each store writes 4 bytes past them, which the next
// four overwrite, so the last pixels of the buffer go through the plain loop.
__attribute__((target("ssse3"))) void PackRowShuffled(const uint32_t* from, uint8_t* to, int count)
{
    const __m128i gather = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int i = 0;
    for (; i + 5 < count; i += 4, to += 12) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(pixels, gather));
    }
    PackRowPlain(from + i, to, count - i);
}
#endif

void PackRow(const uint32_t* from, uint8_t* to, int count)
{
#if defined(__x86_64__)
    if (kHasShuffle) return PackRowShuffled(from, to, count);
#endif
    PackRowPlain(from, to, count);
}

} // namespace

bool PackedPixels::Pack(const Scratch& scratch, int width, int height)
{
    m_bytes.clear();
    m_width = m_height = 0;
    try {
        m_bytes.resize(size_t(width) * size_t(height) * 3);
    } catch (const std::bad_alloc&) {
        m_bytes = {};
        return false;
    }
    for (int row = 0; row < height; ++row)
        PackRow(scratch.m_bits + size_t(row) * size_t(scratch.m_width),
                m_bytes.data() + size_t(row) * size_t(width) * 3, width);
    m_width = width;
    m_height = height;
    return true;
}

namespace {

// count pixels of three bytes each to 32-bit pixels, opaque.
void UnpackRowPlain(const uint8_t* from, uint32_t* to, int count)
{
    for (int i = 0; i < count; ++i, from += 3)
        to[i] = 0xFF000000u | uint32_t(from[2]) << 16 | uint32_t(from[1]) << 8 | from[0];
}

#if defined(__x86_64__)
// Four pixels from each 12 bytes with one shuffle; the last loads read 4 bytes past the four
// pixels they take, so the tail of a row that ends the buffer goes through the plain loop.
__attribute__((target("ssse3"))) void UnpackRowShuffled(const uint8_t* from, uint32_t* to, int count)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 5 < count; i += 4, from += 12) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(_mm_shuffle_epi8(bytes, spread), opaque));
    }
    UnpackRowPlain(from, to + i, count - i);
}
#endif

void UnpackRow(const uint8_t* from, uint32_t* to, int count)
{
#if defined(__x86_64__)
    if (kHasShuffle) return UnpackRowShuffled(from, to, count);
#endif
    UnpackRowPlain(from, to, count);
}

} // namespace

void PackedPixels::Put(Scratch& scratch, CDC& dc, int x, int y, const RECT& part) const
{
    const RECT inside{std::max<LONG>(part.left, 0), std::max<LONG>(part.top, 0), std::min<LONG>(part.right, m_width),
                      std::min<LONG>(part.bottom, m_height)};
    const int width = inside.right - inside.left, height = inside.bottom - inside.top;
    if (width <= 0 || height <= 0 || !scratch.Fit(dc, width, height)) return;
    for (int row = 0; row < height; ++row) {
        const uint8_t* from = m_bytes.data() + (size_t(inside.top + row) * size_t(m_width) + size_t(inside.left)) * 3;
        UnpackRow(from, scratch.m_bits + size_t(row) * size_t(scratch.m_width), width);
    }
    dc.BitBlt(x + int(inside.left - part.left), y + int(inside.top - part.top), width, height, &scratch.m_memory, 0, 0,
              SRCCOPY);
}
