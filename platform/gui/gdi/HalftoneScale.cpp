// The HALFTONE scaling (see HalftoneScale.h). The steps follow cairo's set-up of the pattern for
// pixman (the pattern matrix split into a fixed-point transform and a whole-pixel offset, the
// transform corrected at the centre of the drawn area) and pixman's bilinear sums, so that every
// pixel comes out as cairo's does; what differs is that the sample positions and weights of a
// column or row are worked out once, and each row's two source rows are blended once.
#include "platform/gui/gdi/HalftoneScale.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::gui {

namespace {

using Fixed = int32_t;  // 16.16
constexpr Fixed kFixedOne = 1 << 16;

// Cairo's conversion (rounds to nearest, ties to even).
Fixed FixedFromDouble(double d)
{
    const double magic = 103079215104.0;  // 1.5 * 2^36
    const double shifted = d + magic;
    uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    return Fixed(uint32_t(bits));
}

struct Transform {
    Fixed m[3][3];
};

// Pixman's transform of a point (31.16 input, rounding of the fraction products); false when a
// result does not fit 16.16.
bool TransformPoint(const Transform& t, const Fixed in[3], Fixed out[3])
{
    int64_t result[3];
    for (int i = 0; i < 3; ++i) {
        int64_t whole = 0, fraction = 0;
        for (int k = 0; k < 3; ++k) {
            whole += int64_t(t.m[i][k]) * (in[k] >> 16);
            fraction += int64_t(t.m[i][k]) * (in[k] & 0xFFFF);
        }
        result[i] = whole + ((fraction + 0x8000) >> 16);
    }
    for (int i = 0; i < 3; ++i) {
        if (result[i] != int64_t(Fixed(result[i]))) return false;
        out[i] = Fixed(result[i]);
    }
    return true;
}

bool HasUnityScale(const cairo_matrix_t& m)
{
    const double epsilon = 1.0 / 256;
    const double det = m.xx * m.yy - m.yx * m.xy;
    if (std::fabs(det * det - 1.0) < epsilon) {
        if (std::fabs(m.xy) < epsilon && std::fabs(m.yx) < epsilon) return true;
        if (std::fabs(m.xx) < epsilon && std::fabs(m.yy) < epsilon) return true;
    }
    return false;
}

// The fixed-point transform for the matrix, agreeing with it at (xc, yc) as far as fixed point
// allows.
void ToTransform(const cairo_matrix_t& matrix, double xc, double yc, Transform& t)
{
    t.m[0][0] = FixedFromDouble(matrix.xx);
    t.m[0][1] = FixedFromDouble(matrix.xy);
    t.m[0][2] = FixedFromDouble(matrix.x0);
    t.m[1][0] = FixedFromDouble(matrix.yx);
    t.m[1][1] = FixedFromDouble(matrix.yy);
    t.m[1][2] = FixedFromDouble(matrix.y0);
    t.m[2][0] = 0;
    t.m[2][1] = 0;
    t.m[2][2] = kFixedOne;
    if (HasUnityScale(matrix)) return;
    cairo_matrix_t inverse = matrix;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return;
    for (int iteration = 0; iteration < 5; ++iteration) {
        const Fixed in[3] = {FixedFromDouble(xc), FixedFromDouble(yc), kFixedOne};
        Fixed out[3];
        if (!TransformPoint(t, in, out)) return;
        double x = out[0] / 65536.0, y = out[1] / 65536.0;
        cairo_matrix_transform_point(&inverse, &x, &y);
        x -= xc;
        y -= yc;
        cairo_matrix_transform_distance(&matrix, &x, &y);
        const Fixed dx = FixedFromDouble(x), dy = FixedFromDouble(y);
        t.m[0][2] -= dx;
        t.m[1][2] -= dy;
        if (dx == 0 && dy == 0) return;
    }
}

// The whole-pixel part of the matrix's translation taken out as an offset (the smallest
// remaining translation of the candidates), as cairo hands patterns to pixman.
void SplitOffset(cairo_matrix_t& m, int& xOffset, int& yOffset)
{
    xOffset = yOffset = 0;
    if (m.x0 == 0.0 && m.y0 == 0.0) return;
    double tx = m.x0, ty = m.y0;
    double norm = std::max(std::fabs(tx), std::fabs(ty));
    for (int i = -1; i < 2; i += 2) {
        for (int j = -1; j < 2; j += 2) {
            double den = (m.xx + i) * (m.yy + j) - m.xy * m.yx;
            if (std::fabs(den) < DBL_EPSILON) continue;
            double x = m.y0 * m.xy - m.x0 * (m.yy + j);
            double y = m.x0 * m.yx - m.y0 * (m.xx + i);
            den = 1 / den;
            x *= den;
            y *= den;
            const double newNorm = std::max(std::fabs(x), std::fabs(y));
            if (norm > newNorm) {
                norm = newNorm;
                tx = x;
                ty = y;
            }
        }
    }
    tx = std::floor(tx);
    ty = std::floor(ty);
    xOffset = int(-tx);
    yOffset = int(-ty);
    cairo_matrix_translate(&m, tx, ty);
}

// Pixman's bilinear filter: the two nearest pixels each way, weights of 7 bits, the sum of the
// four products cut (not rounded) to 8 bits.
struct Bilinear {
    std::vector<int> index;        // two per position
    std::vector<uint32_t> weight;  // of the second pixel, 0..127
};

Bilinear BilinearSamples(Fixed first, Fixed step, int count, int sourceSize)
{
    Bilinear s;
    s.index.resize(size_t(count) * 2);
    s.weight.resize(size_t(count));
    Fixed v = first - kFixedOne / 2;
    for (int k = 0; k < count; ++k, v += step) {
        const int start = v >> 16;
        s.index[2 * size_t(k)] = std::clamp(start, 0, sourceSize - 1);
        s.index[2 * size_t(k) + 1] = std::clamp(start + 1, 0, sourceSize - 1);
        s.weight[size_t(k)] = uint32_t(v >> 9) & 0x7F;
    }
    return s;
}

// Two source rows blended by the second's weight wy (0..127): four 16-bit channels a pixel.
void BlendRows(const uint32_t* upper, const uint32_t* lower, uint32_t opaque, uint32_t wy, int count, uint16_t* out)
{
    const uint16_t wUpper = uint16_t(128 - wy), wLower = uint16_t(wy);
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(opaque));
    const __m128i mu = _mm_set1_epi16(short(wUpper)), ml = _mm_set1_epi16(short(wLower));
    for (; i + 4 <= count; i += 4) {
        const __m128i u = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i)), alpha);
        const __m128i l = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i)), alpha);
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(u, zero), mu),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(l, zero), ml));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(u, zero), mu),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(l, zero), ml));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 8), hi);
    }
#endif
    for (; i < count; ++i) {
        const uint32_t u = upper[i] | opaque, l = lower[i] | opaque;
        for (int c = 0; c < 4; ++c)
            out[4 * i + c] = uint16_t(((u >> (8 * c)) & 0xFF) * wUpper + ((l >> (8 * c)) & 0xFF) * wLower);
    }
}

// Where an output column takes its two blended source columns (the offset of the first into a
// row's blend, four channels a pixel; the second is its neighbour) and the weights of each,
// 128 - wx and wx, as one pair of 16-bit factors.
struct ColumnTaps {
    uint32_t left;
    int32_t weights;
};

// One output row from a blended row: each pixel its two columns weighed, cut to 8 bits a channel.
void BlendColumns(const uint16_t* blended, const ColumnTaps* taps, int count, uint32_t* out)
{
    int i = 0;
#if defined(__SSE2__)
    auto pixel = [&](const ColumnTaps& t) {
        const __m128i both = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + t.left));
        return _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(both, _mm_srli_si128(both, 8)), _mm_set1_epi32(t.weights)), 14);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_packs_epi32(pixel(taps[i]), pixel(taps[i + 1]));
        const __m128i b = _mm_packs_epi32(pixel(taps[i + 2]), pixel(taps[i + 3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < count; ++i) {
        const uint16_t* l = blended + taps[i].left;
        const uint16_t* r = l + 4;
        const uint32_t wl = uint32_t(taps[i].weights) & 0xFFFF, wr = uint32_t(taps[i].weights) >> 16;
        uint32_t p = 0;
        for (int c = 0; c < 4; ++c) p |= ((l[c] * wl + r[c] * wr) >> 14) << (8 * c);
        out[i] = p;
    }
}

bool WideRegistersAvailable()
{
#if defined(__x86_64__)
    __builtin_cpu_init();  // called from a static initialiser, perhaps before libgcc's own
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

#if defined(__x86_64__)
// The same two steps with 256-bit registers, where the processor has them.
__attribute__((target("avx2"))) void BlendRowsWide(const uint32_t* upper, const uint32_t* lower, uint32_t opaque,
                                                   uint32_t wy, int count, uint16_t* out)
{
    int i = 0;
    if (wy != 0) {
        // Both weights fit a signed byte: each channel pair (upper, lower) weighed in one step.
        const __m256i alpha = _mm256_set1_epi32(int(opaque));
        const __m256i weights = _mm256_set1_epi16(short(((wy << 8) | (128 - wy))));
        for (; i + 8 <= count; i += 8) {
            const __m256i u = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + i)), alpha);
            const __m256i l = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + i)), alpha);
            // In lane: pixels 0 1 | 4 5 and 2 3 | 6 7.
            const __m256i low = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(u, l), weights);
            const __m256i high = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(u, l), weights);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), _mm256_permute2x128_si256(low, high, 0x20));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i + 16), _mm256_permute2x128_si256(low, high, 0x31));
        }
    }
    const __m128i alpha = _mm_set1_epi32(int(opaque));
    const __m256i mu = _mm256_set1_epi16(short(128 - wy)), ml = _mm256_set1_epi16(short(wy));
    for (; i + 4 <= count; i += 4) {
        const __m256i u = _mm256_cvtepu8_epi16(_mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i)), alpha));
        const __m256i l = _mm256_cvtepu8_epi16(_mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i)), alpha));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i),
                            _mm256_add_epi16(_mm256_mullo_epi16(u, mu), _mm256_mullo_epi16(l, ml)));
    }
    if (i < count) BlendRows(upper + i, lower + i, opaque, wy, count - i, out + 4 * i);
}

// Two output pixels, one in each 128-bit lane: four 32-bit channels each, not yet packed. A
// pixel's two columns are neighbours in the blend (or one column, the second weighed 0), read
// as one; weights holds the pixels' weight pairs, each four times over.
__attribute__((target("avx2"))) inline __m256i BlendPair(const uint16_t* blended, const ColumnTaps& a, const ColumnTaps& b,
                                                         const uint32_t* weights)
{
    const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
                                                0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i pixels = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(blended + b.left),
                                               reinterpret_cast<const __m128i*>(blended + a.left));
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
    return _mm256_srli_epi32(_mm256_madd_epi16(_mm256_shuffle_epi8(pixels, interleave), w), 14);
}

__attribute__((target("avx2"))) void BlendColumnsWide(const uint16_t* blended, const ColumnTaps* taps,
                                                      const uint32_t* weights, int count, uint32_t* out)
{
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const uint32_t* w = weights + 4 * i;
        // Lanes: (0 | 1), (2 | 3), (4 | 5), (6 | 7); packed in lane to 0 2 4 6 | 1 3 5 7.
        const __m256i a = _mm256_packs_epi32(BlendPair(blended, taps[i], taps[i + 1], w),
                                             BlendPair(blended, taps[i + 2], taps[i + 3], w + 8));
        const __m256i b = _mm256_packs_epi32(BlendPair(blended, taps[i + 4], taps[i + 5], w + 16),
                                             BlendPair(blended, taps[i + 6], taps[i + 7], w + 24));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_permutevar8x32_epi32(_mm256_packus_epi16(a, b), order));
    }
    if (i < count) BlendColumns(blended, taps + i, count - i, out + i);
}

#endif

std::atomic<bool> g_wide{WideRegistersAvailable()};

} // namespace

bool UseWideRegisters(bool on)
{
    return g_wide.exchange(on && WideRegistersAvailable(), std::memory_order_relaxed);
}

bool ScaleHalftone(cairo_surface_t* target, const std::vector<RECT>& boxes, cairo_surface_t* source,
                   const cairo_matrix_t& matrix)
{
    if (boxes.empty()) return true;
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t targetFormat = cairo_image_surface_get_format(target);
    const cairo_format_t sourceFormat = cairo_image_surface_get_format(source);
    if ((targetFormat != CAIRO_FORMAT_RGB24 && targetFormat != CAIRO_FORMAT_ARGB32) ||
        (sourceFormat != CAIRO_FORMAT_RGB24 && sourceFormat != CAIRO_FORMAT_ARGB32))
        return false;
    if (matrix.xy != 0 || matrix.yx != 0 || !(matrix.xx > 0) || !(matrix.yy > 0)) return false;
    const double limit = 16384;
    if (matrix.xx > limit || matrix.yy > limit || std::fabs(matrix.x0) > limit || std::fabs(matrix.y0) > limit)
        return false;
    const int sourceWidth = cairo_image_surface_get_width(source);
    const int sourceHeight = cairo_image_surface_get_height(source);
    if (sourceWidth < 1 || sourceHeight < 1) return false;

    RECT extents = boxes.front();
    for (const RECT& b : boxes) {
        extents.left = std::min(extents.left, b.left);
        extents.top = std::min(extents.top, b.top);
        extents.right = std::max(extents.right, b.right);
        extents.bottom = std::max(extents.bottom, b.bottom);
    }
    const int width = extents.right - extents.left, height = extents.bottom - extents.top;
    if (width <= 0 || height <= 0) return true;

    cairo_matrix_t m = matrix;
    int xOffset = 0, yOffset = 0;
    SplitOffset(m, xOffset, yOffset);
    Transform t;
    ToTransform(m, extents.left + width / 2., extents.top + height / 2., t);
    const Fixed origin[3] = {Fixed(((extents.left + xOffset) << 16) + kFixedOne / 2),
                             Fixed(((extents.top + yOffset) << 16) + kFixedOne / 2), kFixedOne};
    Fixed first[3];
    if (!TransformPoint(t, origin, first)) return false;
    // The positions of the last column and row must fit 16.16 as well.
    if (std::fabs(double(first[0]) + double(t.m[0][0]) * width) > 2147483647.0 ||
        std::fabs(double(first[1]) + double(t.m[1][1]) * height) > 2147483647.0)
        return false;

    // Only scales between an enlargement and a reduction by 4/3 either way: there cairo's box
    // filter is a pixel wide, which cairo draws with pixman's bilinear filter. Larger
    // reductions stay with cairo.
    if (matrix.xx >= 1.0 / 0.75 || matrix.yy >= 1.0 / 0.75) return false;

    cairo_surface_flush(source);
    cairo_surface_flush(target);
    const uint8_t* from = cairo_image_surface_get_data(source);
    const ptrdiff_t fromStride = cairo_image_surface_get_stride(source);
    uint8_t* to = cairo_image_surface_get_data(target);
    const ptrdiff_t toStride = cairo_image_surface_get_stride(target);
    const uint32_t opaque = sourceFormat == CAIRO_FORMAT_RGB24 ? 0xFF000000u : 0;
    [[maybe_unused]] const bool wide = g_wide.load(std::memory_order_relaxed);

    const Bilinear columns = BilinearSamples(first[0], t.m[0][0], width, sourceWidth);
    const Bilinear rows = BilinearSamples(first[1], t.m[1][1], height, sourceHeight);
    // Each row blends its two source rows first (exact in 16 bits a channel), then each
    // pixel its two columns of that blend: the same sums as the four-pixel form.
    const int spanFirst = columns.index.front(), spanLast = columns.index.back();
    // One pixel more than the span: a column read with its right neighbour may read past the last.
    std::vector<uint16_t> blended(size_t(spanLast - spanFirst + 2) * 4);
    std::vector<ColumnTaps> taps(static_cast<size_t>(width));
    for (size_t k = 0; k < taps.size(); ++k) {
        const uint32_t left = uint32_t(columns.index[2 * k] - spanFirst) * 4;
        const uint32_t right = uint32_t(columns.index[2 * k + 1] - spanFirst) * 4;
        // A column clamped at the edge takes one pixel twice: the same as that pixel weighed
        // 128 and its neighbour 0, so every pixel's columns are neighbours.
        const uint32_t wx = right == left ? 0 : columns.weight[k];
        taps[k] = ColumnTaps{left, int32_t((wx << 16) | (128 - wx))};
    }
    // Each pixel's weight pair four times over, for the wide registers.
    [[maybe_unused]] std::vector<uint32_t> weights;
#if defined(__x86_64__)
    if (wide) {
        weights.resize(taps.size() * 4);
        for (size_t k = 0; k < taps.size(); ++k) std::fill_n(weights.begin() + std::ptrdiff_t(4 * k), 4, uint32_t(taps[k].weights));
    }
#endif
    for (const RECT& b : boxes) {
        const size_t left = size_t(b.left - extents.left), right = size_t(b.right - extents.left);
        const int spanFrom = columns.index[2 * left], spanTo = columns.index[2 * (right - 1) + 1];
        for (int y = b.top; y < b.bottom; ++y) {
            const size_t row = size_t(y - extents.top);
            const auto* upper = reinterpret_cast<const uint32_t*>(from + rows.index[2 * row] * fromStride);
            const auto* lower = reinterpret_cast<const uint32_t*>(from + rows.index[2 * row + 1] * fromStride);
            if (y + 1 < b.bottom) {
                // The next row's source rows, on their way while this one is blended: each starts in a
                // new page, where the processor's own prefetching would start late.
                for (int k = 0; k < 2; ++k) {
                    const int next = rows.index[2 * (row + 1) + size_t(k)];
                    if (next == rows.index[2 * row] || next == rows.index[2 * row + 1]) continue;
                    const uint8_t* source = from + next * fromStride;
                    for (int x = spanFrom * 4; x <= spanTo * 4; x += 64) __builtin_prefetch(source + x);
                }
            }
            uint16_t* blend = blended.data() + size_t(spanFrom - spanFirst) * 4;
            uint32_t* line = reinterpret_cast<uint32_t*>(to + y * toStride) + b.left;
#if defined(__x86_64__)
            if (wide) {
                BlendRowsWide(upper + spanFrom, lower + spanFrom, opaque, rows.weight[row], spanTo - spanFrom + 1, blend);
                BlendColumnsWide(blended.data(), taps.data() + left, weights.data() + 4 * left, int(right - left), line);
                continue;
            }
#endif
            BlendRows(upper + spanFrom, lower + spanFrom, opaque, rows.weight[row], spanTo - spanFrom + 1, blend);
            BlendColumns(blended.data(), taps.data() + left, int(right - left), line);
        }
        cairo_surface_mark_dirty_rectangle(target, b.left, b.top, b.right - b.left, b.bottom - b.top);
    }
    return true;
}

} // namespace platform::gui
