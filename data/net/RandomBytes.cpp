/*
 * Fills a buffer from getrandom and takes from std::random_device what that could not deliver.
 */
#include "data/net/RandomBytes.h"

#include <sys/random.h>

#include <cerrno>
#include <random>

void FillRandomBytes(void* out, size_t count)
{
    auto* bytes = static_cast<unsigned char*>(out);
    size_t filled = 0;
    // getrandom may return fewer bytes than asked or be interrupted by a signal; both continue at
    // the first unfilled byte.
    while (filled < count) {
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got > 0) {
            filled += size_t(got);
        } else if (got < 0 && errno != EINTR) {
            break;
        }
    }
    if (filled < count) {
        // Only without getrandom (very old kernels): still unpredictable enough for masks.
        std::random_device device;
        for (; filled < count; ++filled)
            bytes[filled] = static_cast<unsigned char>(device());
    }
}
