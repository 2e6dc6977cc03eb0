#include "terminal/tiles/TileProgress.h"

#include <algorithm>
#include <climits>

namespace {

constexpr ULONGLONG kPerMille = 1000;

} // namespace

int CycleProgress(bool running, ULONGLONG startTick, ULONGLONG cycleSeconds, ULONGLONG now)
{
    if (!running || startTick == 0) return 0;
    // Cycle times are bounded to INT_MAX seconds each, so the cycle in milliseconds and the
    // elapsed share below it times 1000 stay far inside 64 bits.
    const ULONGLONG cycle = cycleSeconds * 1000;
    const ULONGLONG elapsed = now > startTick ? now - startTick : 0;
    if (cycle == 0 || elapsed >= cycle) return static_cast<int>(kPerMille);
    return static_cast<int>(std::max<ULONGLONG>(1, elapsed * kPerMille / cycle));
}

int RemainingSeconds(ULONGLONG deadline, ULONGLONG now)
{
    if (deadline <= now) return 0;
    return static_cast<int>(std::clamp<ULONGLONG>((deadline - now) / 1000, 1, INT_MAX));
}
