#pragma once
// Where the main frame passes a card or app id (WM_CARD_ID): to the active window when that is
// not the frame (an open dialog, such as the card reader settings), and to the frame's page
// unless the page is that active window, so that each sees the id once. UI thread.
#include "platform/gui/WinUser.h"

// Sends WM_CARD_ID with wParam and lParam as described; page may be null (no page shown).
// The result: 1 when the page answered non-zero, else the active window's answer, else 0.
LRESULT PassCardId(HWND frame, HWND page, WPARAM wParam, LPARAM lParam);
