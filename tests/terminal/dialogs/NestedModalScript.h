#pragma once
// Steps for a test that drives modal loops opened from inside other modal loops: a settings
// dialog whose link opens a pop-up choice or a further dialog. Like guitest::ModalScript, each
// step runs when a modal loop waits for input (WM_ENTERIDLE) and gets the waiting dialog or
// menu window; besides the owner, every dialog a step saw is watched (its window procedure
// wrapped until the script or the window ends), so that the loops it owns are seen as well.
// Once the steps are used up, a loop that waits again is ended (a dialog with IDABORT, a menu
// with Esc), so that a test whose dialog asks more than expected fails instead of hanging.
// One script at a time, on the test's thread.
#include <functional>
#include <map>
#include <vector>

#include "platform/gui/WinUser.h"
#include "tests/support/ModalScript.h"

namespace dialogtest {

class NestedModalScript {
public:
    using Step = std::function<void(HWND waiting)>;

    NestedModalScript(guitest::ProbeWnd& owner, std::vector<Step> steps) : m_owner(owner), m_steps(std::move(steps))
    {
        s_current = this;
        owner.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (message != WM_ENTERIDLE) return false;
            RunNext(wParam, reinterpret_cast<HWND>(lParam));
            return true;
        };
    }
    ~NestedModalScript()
    {
        for (const auto& [window, previous] : m_watched)
            if (::IsWindow(window)) ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        m_owner.onMessage = nullptr;
        s_current = nullptr;
    }
    NestedModalScript(const NestedModalScript&) = delete;
    NestedModalScript& operator=(const NestedModalScript&) = delete;

    size_t StepsRun() const { return m_next; }
    // Whether a loop waited after the last step.
    bool RanOut() const { return m_ranOut; }

private:
    void RunNext(WPARAM kind, HWND waiting)
    {
        if (kind == MSGF_DIALOGBOX) Watch(waiting);
        if (m_next >= m_steps.size()) {
            m_ranOut = true;
            if (kind == MSGF_DIALOGBOX) ::EndDialog(waiting, IDABORT);
            else guitest::TapKey(VK_ESCAPE);
            return;
        }
        m_steps[m_next++](waiting);
        ::PostMessage(waiting, WM_NULL, 0, 0);  // a step that injects nothing still wakes the loop
    }
    void Watch(HWND window)
    {
        if (!::IsWindow(window) || m_watched.count(window)) return;
        m_watched[window] = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchProc)));
    }
    static LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        NestedModalScript* script = s_current;
        const auto found = script->m_watched.find(window);
        const WNDPROC previous = found->second;
        if (message == WM_ENTERIDLE) {
            script->RunNext(wParam, reinterpret_cast<HWND>(lParam));
            return 0;
        }
        if (message == WM_NCDESTROY) {
            ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            script->m_watched.erase(found);
        }
        return ::CallWindowProc(previous, window, message, wParam, lParam);
    }

    static inline NestedModalScript* s_current = nullptr;
    guitest::ProbeWnd& m_owner;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_ranOut = false;
    std::map<HWND, WNDPROC> m_watched;
};

} // namespace dialogtest
