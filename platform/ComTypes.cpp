/*
 * Backs the task allocator with the C heap.
 */
#include "platform/ComTypes.h"

#include <cstdlib>

void* CoTaskMemAlloc(size_t bytes)
{
    // malloc(0) may return null, which callers would take for failure.
    return std::malloc(bytes ? bytes : 1);
}

void CoTaskMemFree(void* block)
{
    std::free(block);
}
