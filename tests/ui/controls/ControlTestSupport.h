#pragma once
// What the control tests share: an owner-drawn button made as a dialog would make it, for a
// control object to take over, start tiles to add, the WM_COMMANDs a window or a frame got, and
// a page for the sample pictures.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gui/WinControls.h"
#include "platform/gui/WinMenus.h"
#include "platform/gui/frames/CFrameWnd.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ModalScript.h"

namespace uitest {

inline HWND CreateOwnerDrawnButton(CWnd& parent, UINT id, const RECT& rect, const char* caption = "")
{
    return ::CreateWindowEx(0, "Button", caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, parent.m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

// The control takes over an owner-drawn button made for it at the rectangle of the parent, as a
// dialog's control factory has it take over a dialog item; false when the subclass failed.
inline bool TakeOverOwnerDrawnButton(CWnd& control, CWnd& parent, UINT id, const RECT& rect, const char* caption = "")
{
    CreateOwnerDrawnButton(parent, id, rect, caption);
    return control.SubclassDlgItem(id, &parent) != FALSE;
}

// A page for sample pictures: its WM_PAINT is the painter's, its background needs no erasing.
class SamplePage : public guitest::ProbeWnd {
public:
    explicit SamplePage(std::function<void(CDC&)> painter) : m_painter(std::move(painter))
    {
        onMessage = [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message == WM_ERASEBKGND) {
                result = 1;
                return true;
            }
            if (message != WM_PAINT) return false;
            CPaintDC dc(this);
            m_painter(dc);
            return true;
        };
    }

private:
    std::function<void(CDC&)> m_painter;
};

// A start tile to add.
struct TileEntry {
    UINT command;
    const char* caption;
    int image;
};

// A window that keeps the wParam and lParam of every WM_COMMAND it gets.
class CommandRecorder : public guitest::ProbeWnd {
public:
    struct Command {
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Command> commands;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) commands.push_back(Command{wParam, lParam});
        return ProbeWnd::WindowProc(message, wParam, lParam);
    }
};

// A frame that keeps the commands it gets and runs a step when a menu it owns waits for input.
class RecordingFrame : public guitest::MenuStepWindow<CFrameWnd> {
public:
    RecordingFrame() { m_bAutoDelete = FALSE; }
};

} // namespace uitest
