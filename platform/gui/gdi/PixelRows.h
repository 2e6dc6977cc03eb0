#pragma once
// Rows of 32-bit pixels written straight into an image surface's memory: one value over a row,
// and a row copied. The string instructions fill without first reading the lines they write,
// which halves the memory traffic of a full-screen fill.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform::gui {

inline void FillPixels(uint32_t* to, size_t count, uint32_t value)
{
#if defined(__x86_64__)
    asm volatile("rep stosl" : "+D"(to), "+c"(count) : "a"(value) : "memory");
#else
    std::fill(to, to + count, value);
#endif
}

inline void CopyPixels(uint32_t* to, const uint32_t* from, size_t count)
{
    std::copy(from, from + count, to);
}

} // namespace platform::gui
