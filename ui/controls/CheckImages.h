#pragma once
// The check-box strip that the check controls draw: bitmap 24694, nine 16-px images masked on
// 0x800080 in three sets of unchecked, checked and third state: 0-2 classic, 3-5 disabled, 6-8
// the flat set the controls show when enabled.
#include <algorithm>

#include "platform/WinTypes.h"

inline constexpr UINT IDB_CHECK_BOXES = 24694;
inline constexpr int CHECK_IMAGE_SIZE = 16;  // of the strip's images
inline constexpr int CHECK_IMAGES_DISABLED = 3;
inline constexpr int CHECK_IMAGES_ENABLED = 6;

// The strip image of a check state (a stored state outside 0..2 is shown clamped).
inline int CheckImageIndex(long long state, bool enabled)
{
    return (enabled ? CHECK_IMAGES_ENABLED : CHECK_IMAGES_DISABLED) + static_cast<int>(std::clamp(state, 0LL, 2LL));
}
