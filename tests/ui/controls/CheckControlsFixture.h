#pragma once
// What the tests of the check list, the check box and the picture control share: a parent
// that records its WM_COMMANDs and reflects WM_DRAWITEM to the controls, the controls taken
// over from owner-drawn buttons, taps aimed at client points, picture files of one colour,
// and the control's pixels read as text.
#include <string>
#include <vector>

#include "platform/gui/gdi/CImage.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/platform/TempDir.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"

namespace uitest {

// A legend entry of PixelRows: the character for a colour; '?' stands for any other colour.
struct PixelLegend {
    COLORREF color;
    char symbol;
};

// A parent that keeps the WM_COMMANDs its own handling gets: past the reflection to the control
// that sent them.
class CommandParent : public guitest::ProbeWnd {
public:
    struct Command {
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Command> commands;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const BOOL handled = ProbeWnd::OnCommand(wParam, lParam);
        if (!handled) commands.push_back(Command{wParam, lParam});
        return handled;
    }
};

class CheckControlsTest : public UiTest {
protected:
    CheckControlsTest() { parent.CreateTop(RECT{0, 0, 640, 480}); }

    // The control takes over an owner-drawn button at the rectangle (parent coordinates).
    void Attach(CWnd& control, UINT id, const RECT& rect, const char* caption = "")
    {
        CreateOwnerDrawnButton(parent, id, rect, caption);
        ASSERT_TRUE(control.SubclassDlgItem(id, &parent));
        host.Pump();
    }
    // A window whose client area is cx x cy plus a horizontal scroll bar's height below it.
    static void SizeWithScrollBar(CWnd& control, int cx, int cy)
    {
        control.SetWindowPos(nullptr, 0, 0, cx, cy + GetSystemMetrics(SM_CYHSCROLL),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    static POINT OnScreen(const CWnd& control, POINT client)
    {
        control.ClientToScreen(&client);
        return client;
    }
    void Tap(const CWnd& control, POINT client)
    {
        host.Click(OnScreen(control, client));
        clock.Advance(1000);  // the next tap is no double click
    }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static COLORREF Pixel(const CWnd& control, int x, int y) { return platform::gui::WindowPixel(control.m_hWnd, x, y); }

    // One character per pixel of the control's rectangle, row by row.
    static std::vector<std::string> PixelRows(const CWnd& control, const RECT& area,
                                              std::initializer_list<PixelLegend> legend)
    {
        std::vector<std::string> rows;
        for (int y = area.top; y < area.bottom; ++y) {
            std::string row;
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF c = Pixel(control, x, y);
                char symbol = '?';
                for (const PixelLegend& entry : legend)
                    if (entry.color == c) symbol = entry.symbol;
                row += symbol;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // WM_COMMANDs that reached the parent from the control: posted ones (lParam 0) and
    // notifications.
    int PostedCommands(UINT id) const
    {
        int count = 0;
        for (const auto& c : parent.commands) count += c.wParam == id && c.lParam == 0;
        return count;
    }
    int Notifications(UINT id, UINT code) const
    {
        int count = 0;
        for (const auto& c : parent.commands) count += c.wParam == MAKEWPARAM(id, code) && c.lParam != 0;
        return count;
    }

    // A PNG of one colour.
    std::string WritePicture(const std::string& name, int width, int height, COLORREF color)
    {
        CImage image;
        image.Create(width, height, 32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.SetPixel(x, y, color);
        const std::string path = folder / name;
        EXPECT_EQ(image.Save(path.c_str()), S_OK);
        return path;
    }

    CommandParent parent;
    platform::TempDir folder;
};

} // namespace uitest
