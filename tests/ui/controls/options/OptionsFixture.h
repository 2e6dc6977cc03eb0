#pragma once
// What the option, toggle and colour button tests share: a frame with a pane in it, on which a
// control takes over an owner-drawn button as the control factory has it take over a dialog
// item; screen points of a control; and the ink of part of a bitmap.
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/InkProbe.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"

namespace optionstest {

inline constexpr UINT kId = 1401;

class OptionsTest : public uitest::UiTest {
protected:
    OptionsTest()
    {
        frame.Create(nullptr, "Rahmen", WS_POPUP | WS_VISIBLE, RECT{20, 20, 620, 460});
        pane.CreateChild(&frame, RECT{10, 10, 590, 430}, 7);
    }
    ~OptionsTest() override
    {
        if (frame.m_hWnd) frame.DestroyWindow();
    }

    // An owner-drawn button of the pane at rect (pane coordinates), id kId.
    HWND Button(const RECT& rect, const char* caption = "", DWORD extraStyle = 0)
    {
        HWND button = uitest::CreateOwnerDrawnButton(pane, kId, rect, caption);
        if (extraStyle) ::SetWindowLong(button, GWL_STYLE, ::GetWindowLong(button, GWL_STYLE) | static_cast<LONG>(extraStyle));
        return button;
    }
    static POINT OnScreen(const CWnd& control, POINT client)
    {
        control.ClientToScreen(&client);
        return client;
    }
    // A tap, with time passing after it so that the next one is no double click.
    void Tap(const CWnd& control, POINT client)
    {
        host.Click(OnScreen(control, client));
        clock.Advance(1000);
    }
    static COLORREF Pixel(const CWnd& control, int x, int y) { return platform::gui::WindowPixel(control.m_hWnd, x, y); }

    uitest::RecordingFrame frame;
    uitest::CommandRecorder pane;
};

// The ink over the ground in part of a bitmap.
inline uitest::Ink BitmapInk(CBitmap& bitmap, const RECT& area, COLORREF ground)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    const uitest::Ink ink = uitest::InkIn(dc, area, ground);
    dc.SelectObject(old);
    return ink;
}

} // namespace optionstest
