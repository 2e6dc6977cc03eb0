#pragma once
// Steps for a test that drives a modal loop (a modal dialog, a pop-up menu): ModalScript runs
// them one by one while the loop waits for input, TapKey injects a key for such a step.
#include <functional>
#include <vector>

#include "platform/gui/window/Input.h"
#include "platform/gui/WinMenus.h"
#include "platform/gui/WinUser.h"
#include "tests/support/GuiTestSupport.h"

namespace guitest {

// A key pressed and released, injected without pumping (for steps inside modal loops).
inline void TapKey(UINT key)
{
    platform::gui::InjectKey(key, true);
    platform::gui::InjectKey(key, false);
}

// Runs steps one by one while a modal loop owned by owner waits for input (WM_ENTERIDLE), so
// that a test can drive a modal dialog. Inject input in the steps; the loop pumps it.
class ModalScript {
public:
    ModalScript(ProbeWnd& owner, std::vector<std::function<void(HWND dialog)>> steps) : m_steps(std::move(steps))
    {
        owner.onMessage = [this](UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            if (message != WM_ENTERIDLE || m_next >= m_steps.size()) return false;
            HWND dialog = reinterpret_cast<HWND>(lParam);
            m_steps[m_next++](dialog);
            PostMessage(dialog, WM_NULL, 0, 0);  // a step that injects nothing still wakes the loop
            return true;
        };
    }
    size_t StepsRun() const { return m_next; }

private:
    std::vector<std::function<void(HWND)>> m_steps;
    size_t m_next = 0;
};

// A window that keeps the ids of the commands it gets and runs one step while a pop-up menu it
// owns waits for input (WM_ENTERIDLE with MSGF_MENU), so that a test can pick a menu item.
template <class Window>
class MenuStepWindow : public Window {
public:
    std::vector<UINT> commands;
    std::function<void()> whileMenuWaits;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU && whileMenuWaits) {
            auto step = std::move(whileMenuWaits);
            whileMenuWaits = nullptr;
            step();
        }
        return Window::WindowProc(message, wParam, lParam);
    }
};

} // namespace guitest
