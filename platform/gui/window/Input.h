#pragma once
// Input into the window system, from a host (SDL events) or a test (synthetic input). Each call
// routes the event as Windows would (capture, the window under the cursor, focus, hit testing,
// activation, double clicks, mouse-leave tracking) and posts the resulting messages to the
// calling thread's queue; call them on the user-interface thread.
#include <string_view>

#include "platform/gui/WinUser.h"

namespace platform::gui {

enum class MouseButton { Left, Right, Middle };

void InjectMouseMove(POINT screen);
void InjectMouseButton(POINT screen, MouseButton button, bool down);
void InjectMouseWheel(POINT screen, int delta);  // WHEEL_DELTA per notch, positive away from the user
// A key by its virtual-key code; WM_CHAR for printable keys comes from InjectText.
void InjectKey(UINT virtualKey, bool down);
// Typed text in UTF-8: one WM_CHAR per character in the ANSI code page ('?' where it has none).
void InjectText(std::string_view utf8);

} // namespace platform::gui
