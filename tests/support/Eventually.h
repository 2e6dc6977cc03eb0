#pragma once
// Waits (real time) until the condition holds, looking every 2 ms; false after timeoutMs.
#include <chrono>
#include <thread>

template <typename Condition>
bool Eventually(Condition condition, int timeoutMs = 3000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
