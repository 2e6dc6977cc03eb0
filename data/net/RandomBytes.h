#pragma once
// Unpredictable bytes from the system (web-socket keys and masks). Any thread.
#include <cstddef>

void FillRandomBytes(void* out, size_t count);
