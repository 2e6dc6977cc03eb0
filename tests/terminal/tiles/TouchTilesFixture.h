#pragma once
// The touch tiles on the off-screen host: a top-level window of a given size with the owner-drawn
// button 1000 over all of it, taken over by a TouchCtrl, and the pressed index the parent read
// when each click reached it.
#include <string>
#include <vector>

#include "platform/gui/host/Snapshot.h"
#include "platform/gui/WinControls.h"
#include "terminal/tiles/TouchCtrl.h"
#include "tests/ui/UiTestSupport.h"

namespace tilestest {

constexpr UINT kTilesId = 1000;
constexpr COLORREF kBackground = 0x3C3C3C;
constexpr COLORREF kDeviceColor = 0x282828;
constexpr COLORREF kWhite = 0xFFFFFF;

inline std::string PicturePath(const char* name)
{
    return std::string(VEK_SOURCE_DIR) + "/resources/pictures/" + name;
}

class TouchTilesTest : public uitest::UiTest {
protected:
    ~TouchTilesTest() override
    {
        if (page.m_hWnd) page.DestroyWindow();
    }

    void Show(int width, int height)
    {
        page.onMessage = [this](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            if (message == WM_COMMAND && LOWORD(wParam) == kTilesId && HIWORD(wParam) == BN_CLICKED)
                clicks.push_back(tiles.GetPressedIndex());
            return false;
        };
        page.CreateTop(RECT{0, 0, width, height});
        ::CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, width, height, page.m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(kTilesId)), nullptr, nullptr);
        ASSERT_TRUE(tiles.SubclassDlgItem(kTilesId, &page));
        host.Pump();  // the page first, then the tiles over it, as the window system orders the paints
        Redraw();
    }

    // Named device tiles, as the page enables them outside the start-up hint.
    void Name(std::initializer_list<int> channels)
    {
        for (int i : channels) {
            tiles.GetTile(i).enabled = true;
            tiles.GetTile(i).text.Format("Sonnenbank %d\nKostenlos", i + 1);
        }
    }

    // As the page repaints the tiles.
    void Redraw()
    {
        tiles.Redraw();
        host.Pump();
    }

    COLORREF Pixel(int x, int y) const { return platform::gui::WindowPixel(tiles.m_hWnd, x, y); }
    COLORREF Pixel(POINT p) const { return Pixel(p.x, p.y); }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // Just inside the outline, where no label reaches.
    static POINT InsideCorner(const RECT& r) { return POINT{r.left + 3, r.top + 3}; }

    void Press(POINT p) { host.MouseDown(p); }
    void Release(POINT p) { host.MouseUp(p); }

    guitest::ProbeWnd page;
    TouchCtrl tiles;
    std::vector<int> clicks;  // the pressed index at each click
};

// Channels differ from a colour by at most the tolerance.
inline bool Near(COLORREF a, COLORREF b, int tolerance = 3)
{
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) && close(GetBValue(a), GetBValue(b));
}

} // namespace tilestest
