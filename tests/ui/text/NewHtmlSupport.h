#pragma once
// Shared by the HTML control's tests: the metrics its layout follows, measured on a DC as the
// control measures them (the default 9-point face), and a parent window with one control.
#include <vector>

#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CXFont.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/text/CNewHtmlCtrl.h"

namespace uitest {

struct NewHtmlMetrics {
    int defaultHeight = 0;  // "Abq" in the normal font and a quarter of it
    int boldLine = 0;       // "Abq" in the bold font and a quarter of it
    CDC* dc;

    explicit NewHtmlMetrics(CDC& on) : dc(&on)
    {
        defaultHeight = Abq(FW_NORMAL);
        defaultHeight += defaultHeight / 4;
        boldLine = Abq(FW_BOLD) * 5 / 4;
    }
    CSize Extent(const char* text, LONG weight = FW_NORMAL, BYTE underline = 0) const
    {
        LOGFONT lf;
        GetDefaultLogFont(lf, 90);
        lf.lfWeight = weight;
        lf.lfUnderline = underline;
        CXFont font;
        font.CreateFontIndirectForLanguage(&lf);
        CFont* old = dc->SelectObject(&font);
        const CSize extent = dc->GetTextExtent(text);
        dc->SelectObject(old);
        return extent;
    }

private:
    int Abq(LONG weight) const { return Extent("Abq", weight).cy; }
};

// A parent at the screen's origin with one HTML control at kControl (client coordinates of the
// control start there until a scroll bar takes its right edge).
class NewHtmlWindowTest : public UiTest {
protected:
    static constexpr UINT kId = 49158;
    static constexpr RECT kControl{20, 30, 320, 130};  // 300 x 100

    NewHtmlWindowTest()
    {
        parent.CreateTop(RECT{0, 0, 400, 300});
        parent.onMessage = [this](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) clicks.push_back(LOWORD(wParam));
            return false;
        };
    }

    // Creates the control as a dialog item with the text, takes it over and paints it.
    void Create(const char* text, CNewHtmlCtrl& control, UINT id = kId, RECT rect = kControl)
    {
        ASSERT_TRUE(::CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect.left, rect.top,
                                     rect.right - rect.left, rect.bottom - rect.top, parent.m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr));
        ASSERT_TRUE(SubclassWithVScroll(control, id, &parent));
        control.SetWindowText(text);
        host.Pump();
    }
    void Create(const char* text) { Create(text, ctrl); }

    static POINT Screen(int x, int y) { return POINT{kControl.left + x, kControl.top + y}; }
    // The centre of a link-table entry, on the screen, with the control at scroll position 0.
    POINT LinkOnScreen(int entry) const
    {
        const CRect& r = ctrl.m_links[entry].area;
        return Screen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Click(POINT screen)
    {
        host.Click(screen);
        host.Pump();
    }
    COLORREF Pixel(int x, int y) const { return platform::gui::WindowPixel(ctrl.m_hWnd, x, y); }

    guitest::ProbeWnd parent;
    CNewHtmlCtrl ctrl;
    std::vector<UINT> clicks;  // ids of the BN_CLICKED the parent got
};

} // namespace uitest
