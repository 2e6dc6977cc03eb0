/*
 * Blends one colour into a row of 32-bit pixels through 8-bit coverage: each channel becomes
 * colour times m plus old value times 255 - m. On x86-64 the row function takes four pixels at a
 * time and leaves the remainder to the scalar loop, whose rounding is identical. It does not
 * consult the on/off flag itself, so callers there must check MaskOverAvailable first.
 */
#include "platform/gui/gdi/text/MaskOver.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::gui {

namespace {

// pixman's product of two 8-bit values: (a * b + 128) * 257 / 65536.
inline uint32_t Multiply(uint32_t a, uint32_t b)
{
    // Rounds a * b / 255 without dividing: 255 and 128 give 32768 * 257 >> 16 = 128.
    return ((a * b + 0x80) * 0x101) >> 16;
}

void MaskOverTail(uint32_t* pixels, const uint8_t* mask, int count, uint32_t colour)
{
    for (int x = 0; x < count; ++x) {
        const uint32_t m = mask[x];
        if (!m) continue;
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= std::min<uint32_t>(255, Multiply((colour >> shift) & 0xFF, m) + Multiply((pixels[x] >> shift) & 0xFF, 255 - m))
                   << shift;
        pixels[x] = out;
    }
}

bool ProcessorHasRegisters()
{
#if defined(__x86_64__)
    __builtin_cpu_init();  // perhaps called from a static initialiser, before libgcc's own
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

std::atomic<bool> g_use{ProcessorHasRegisters()};

} // namespace

bool MaskOverAvailable()
{
    return g_use.load(std::memory_order_relaxed);
}

bool UseMaskOver(bool on)
{
    // Returns the previous setting; asking for on without AVX2 stores false.
    return g_use.exchange(on && ProcessorHasRegisters(), std::memory_order_relaxed);
}

#if defined(__x86_64__)
// Four pixels at a time, a channel in each 16-bit lane.
__attribute__((target("avx2"))) void MaskOverRow(uint32_t* pixels, const uint8_t* mask, int count, uint32_t colour)
{
    const __m256i source = _mm256_cvtepu8_epi16(_mm_set1_epi32(int(colour)));
    const __m256i half = _mm256_set1_epi16(0x80), spread = _mm256_set1_epi16(0x101), full = _mm256_set1_epi16(0xFF);
    const __m128i perChannel = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        uint32_t four;
        std::memcpy(&four, mask + x, sizeof four);
        // Four zero coverages leave the pixels unread and unwritten.
        if (!four) continue;
        const __m256i m = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_cvtsi32_si128(int(four)), perChannel));
        const __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x)));
        // The largest sum, 255 * 255 + 128 = 65153, still fits an unsigned 16-bit lane, so nothing
        // saturates.
        const __m256i s = _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(source, m), half), spread);
        const __m256i t = _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(d, _mm256_xor_si256(m, full)), half), spread);
        const __m256i packed = _mm256_packus_epi16(_mm256_min_epu16(_mm256_add_epi16(s, t), full), _mm256_setzero_si256());
        // Packing works within each 128-bit half, leaving pixels in quadwords 0 and 2; 0x08 brings
        // them together before the store.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x), _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08)));
    }
    MaskOverTail(pixels + x, mask + x, count - x, colour);
}
#else
void MaskOverRow(uint32_t* pixels, const uint8_t* mask, int count, uint32_t colour)
{
    MaskOverTail(pixels, mask, count, colour);
}
#endif

} // namespace platform::gui
