#pragma once
// Shared by the markup control's tests: the metrics the layout follows, measured on a DC the
// way the control measures them, and a parent window with one markup control that records the
// commands and background requests it gets.
#include <string>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/WinControls.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/theme/ParentBackground.h"

namespace uitest {

// The text-size font (line height, heading) and the base font (9 points of the default face).
struct MarkupMetrics {
    int lineHeight = 0;     // tmHeight + tmExternalLeading of the text size
    int headingHeight = 0;  // height of "Abq" in the text size
    TEXTMETRIC base{};
    CDC* dc = nullptr;
    CXFont baseFont;

    MarkupMetrics(CDC& on, int textSize) : dc(&on)
    {
        CXFont text;
        text.CreatePointFontForLanguage(textSize, GetDefaultFontFace(), &on);
        CFont* old = on.SelectObject(&text);
        TEXTMETRIC tm;
        on.GetTextMetrics(&tm);
        lineHeight = tm.tmHeight + tm.tmExternalLeading;
        headingHeight = on.GetTextExtent("Abq", 3).cy;
        baseFont.CreatePointFontForLanguage(90, GetDefaultFontFace());
        on.SelectObject(&baseFont);
        on.GetTextMetrics(&base);
        on.SelectObject(old);
    }
    // Width of the text in the base font, or bold, or underlined.
    int Width(const char* text, LONG weight = FW_NORMAL, BYTE underline = 0) const
    {
        LOGFONT lf;
        const_cast<CXFont&>(baseFont).GetLogFont(&lf);
        lf.lfWeight = weight;
        lf.lfUnderline = underline;
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc->SelectObject(&font);
        const int width = dc->GetTextExtent(text).cx;
        dc->SelectObject(old);
        return width;
    }
};

// A parent at the screen's origin with one markup control at kControl.
class MarkupWindowTest : public UiTest {
protected:
    static constexpr UINT kId = 4711;
    static constexpr RECT kControl{20, 30, 320, 90};

    struct Command {
        WPARAM wParam;
        LPARAM lParam;
    };

    MarkupWindowTest()
    {
        parent.CreateTop(RECT{0, 0, 400, 300});
        parent.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (message == WM_COMMAND) commands.push_back(Command{wParam, lParam});
            if (message == WM_PARENT_BACKGROUND) {
                backgrounds.push_back(*reinterpret_cast<const RECT*>(lParam));
                result = 0;
                return true;
            }
            return message == WM_COMMAND;
        };
    }

    // Creates the control with the text (after the test has set its members) and paints it.
    void Create(const char* text, DWORD style = 0)
    {
        ASSERT_TRUE(ctrl.Create(text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | style, kControl, &parent, kId));
        host.Pump();
    }
    // A point in the control's client coordinates, on the screen.
    static POINT Screen(int x, int y) { return POINT{kControl.left + x, kControl.top + y}; }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    RECT Link(int index) const
    {
        RECT r{};
        ctrl.GetLinkRect(index, &r);
        return r;
    }
    void Click(POINT client)
    {
        host.Click(Screen(client.x, client.y));
        host.Pump();
    }

    guitest::ProbeWnd parent;
    CHtmlTextCtrl ctrl;
    std::vector<Command> commands;
    std::vector<RECT> backgrounds;
};

} // namespace uitest
