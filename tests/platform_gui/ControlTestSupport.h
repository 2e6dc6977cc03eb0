#pragma once
// Shared by the tests of the standard controls and dialogs: the test resources installed, and
// input aimed at controls. Clicks move the test clock on, so that two clicks never make a
// double click unless a test asks for one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/GuiTestSupport.h"
#include "tests/support/ModalScript.h"
#include "platform/gui/window/Input.h"
#include "platform/gui/dialogs/ResourceTypes.h"
#include "platform/gui/host/Snapshot.h"
#include "platform/gui/WinUser.h"

namespace guitest {

const platform::gui::ResourceTables& TestResources();

class ControlTest : public GuiTest {
protected:
    ControlTest() { platform::gui::InstallResources(&TestResources()); }
    ~ControlTest() override { platform::gui::InstallResources(nullptr); }

    static POINT Center(HWND hwnd)
    {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A point in the control's client area, in screen coordinates.
    static POINT At(HWND hwnd, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }
    // The dialog's caption, then its controls' texts in their order, but for those leftOut names.
    static std::vector<std::string> ShownTexts(HWND dialog, const std::function<bool(int id)>& leftOut)
    {
        char text[256] = {};
        GetWindowText(dialog, text, sizeof text);
        std::vector<std::string> shown{text};
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (leftOut(GetDlgCtrlID(child))) continue;
            GetWindowText(child, text, sizeof text);
            shown.push_back(text);
        }
        return shown;
    }
    // Everything due now, each message offered to PreTranslateMessage first as the
    // application's loop does (so that dialogs see their keys), then the screen is composed.
    int Pump()
    {
        int count = 0;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
            PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            ++count;
        }
        host.Present();
        return count;
    }
    void MouseDown(POINT screen)
    {
        platform::gui::InjectMouseMove(screen);
        platform::gui::InjectMouseButton(screen, platform::gui::MouseButton::Left, true);
        Pump();
    }
    void MouseMove(POINT screen)
    {
        platform::gui::InjectMouseMove(screen);
        Pump();
    }
    void MouseUp(POINT screen)
    {
        platform::gui::InjectMouseButton(screen, platform::gui::MouseButton::Left, false);
        Pump();
    }
    void ClickAt(POINT screen)
    {
        MouseDown(screen);
        MouseUp(screen);
        clock.Advance(1000);
    }
    void Click(HWND hwnd) { ClickAt(Center(hwnd)); }
    void Key(UINT key, bool down)
    {
        platform::gui::InjectKey(key, down);
        Pump();
    }
    void Press(UINT key)
    {
        Key(key, true);
        Key(key, false);
    }
    void PressWith(UINT modifier, UINT key)
    {
        Key(modifier, true);
        Press(key);
        Key(modifier, false);
    }
    void Type(std::string_view utf8)
    {
        platform::gui::InjectText(utf8);
        Pump();
    }
    std::string Text(HWND hwnd) const
    {
        char buffer[1024] = {};
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }
};

} // namespace guitest
