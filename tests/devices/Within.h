#pragma once
// Polls a condition until it holds or the limit has passed: for tests that wait on a thread
// or a peer. True when the condition held in time.
#include <chrono>
#include <thread>

template <typename Condition>
bool Within(std::chrono::milliseconds limit, Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
