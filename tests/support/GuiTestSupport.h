#pragma once
// Shared by the window-system tests: a fixture with a test clock and an off-screen host, and a
// window object that records the messages it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/window/CWnd.h"
#include "platform/gui/host/OffscreenHost.h"
#include "platform/gui/WindowSystem.h"

namespace guitest {

// Each test starts with a fresh queue and input state on its thread, so that tests can share a
// process.
struct FreshThread {
    FreshThread() { platform::gui::ResetThreadForTests(); }
};

class GuiTest : public ::testing::Test {
protected:
    explicit GuiTest(SIZE screen = SIZE{640, 480}) : host{screen} {}

    FreshThread fresh;
    platform::ManualClock clock;
    platform::ScopedClock useClock{clock};
    platform::gui::OffscreenHost host;

    // Pumps until done() holds or about two seconds of real time passed.
    template <class Done>
    bool PumpUntil(Done done)
    {
        for (int i = 0; i < 2000 && !done(); ++i) {
            host.Pump();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

// A window that records every message it gets and lets a test answer some of them.
class ProbeWnd : public CWnd {
public:
    std::vector<UINT> seen;
    // Returns true when it handled the message (result set).
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> onMessage;

    HWND CreateTop(RECT rect, DWORD style = WS_POPUP | WS_VISIBLE, CWnd* owner = nullptr, DWORD exStyle = 0)
    {
        CreateEx(exStyle, nullptr, "probe", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 owner ? owner->m_hWnd : nullptr, nullptr);
        return m_hWnd;
    }
    HWND CreateChild(CWnd* parent, RECT rect, UINT id, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        CreateEx(0, nullptr, "child", style, rect, parent, id);
        return m_hWnd;
    }
    int Count(UINT message) const { return static_cast<int>(std::count(seen.begin(), seen.end(), message)); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back(message);
        LRESULT result = 0;
        if (onMessage && onMessage(message, wParam, lParam, result)) return result;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Waits (real time, bounded) until the calling thread's queue holds a message sent by another thread.
inline bool WaitForIncomingSend()
{
    for (int i = 0; i < 2000; ++i) {
        if (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace guitest
