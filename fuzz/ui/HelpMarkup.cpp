// Help texts as the dialogs' help panels draw them: string resources and language files give the
// markup, so any text is drawn, wide and narrow, onto an off-screen bitmap, and its links are
// hit-tested across the whole panel.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/gui/CBitmapDC.h"
#include "platform/gui/host/OffscreenHost.h"
#include "platform/gui/window/CWnd.h"
#include "ui/text/CNewHelpCtrl.h"

namespace {

struct Panel {
    platform::gui::OffscreenHost host{SIZE{640, 480}};
    CWnd parent;
    Panel() { parent.CreateEx(0, nullptr, "help", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Kept for the whole run: the window system's per-thread state goes before static objects would.
    static Panel& panel = *new Panel;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CNewHelpCtrl help;
    if (!help.Create(text.c_str(), WS_CHILD | BS_OWNERDRAW, RECT{0, 0, 240, 300}, &panel.parent, 49321)) __builtin_trap();
    CBitmapDC dc(nullptr, 240, 300);
    for (int right : {240, 30}) {
        const int height = help.DrawHelpText(&dc, 0, 0, right, 300);
        if (height <= 0) __builtin_trap();
    }
    const int rects = help.GetHitRects().GetCount();
    for (int y = -4; y < 320; y += 7)
        for (int x = -4; x < 250; x += 9) {
            const int hit = help.HitTestLink(x, y);
            if (hit < -1 || hit >= rects) __builtin_trap();
        }
    help.DestroyWindow();
    return 0;
}
