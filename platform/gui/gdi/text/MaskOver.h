#pragma once
// An opaque colour composited OVER rows of 32-bit pixels through an 8-bit coverage mask, with
// 256-bit registers: the very values pixman's own OVER of a solid colour through an a8 mask
// gives (each channel c = colour * m / 255 + c * (255 - m) / 255, both products rounded as pixman
// rounds, the sum held at 255), the alpha byte included, at about twice its speed.
#include <cstdint>

namespace platform::gui {

// Whether the processor has the registers (AVX2) and they are to be used; without them the
// caller uses pixman.
bool MaskOverAvailable();
// Whether the registers are used where the processor has them (they are by default); returns
// the previous choice. For tests of pixman's path.
bool UseMaskOver(bool on);

// count pixels of one row; colour is 0xFFRRGGBB.
void MaskOverRow(uint32_t* pixels, const uint8_t* mask, int count, uint32_t colour);

} // namespace platform::gui
