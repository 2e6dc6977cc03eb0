/*
 * Sends one id in turn to the active window and the page and merges their answers.
 */
#include "terminal/pages/CardIdRouting.h"

#include "platform/Messages.h"

LRESULT PassCardId(HWND frame, HWND page, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const HWND active = ::GetActiveWindow();
    if (active && active != frame)
        result = ::SendMessage(active, WM_CARD_ID, wParam, lParam);
    // An active window's 5 survives a page's 0; a page's 7 makes the result 1.
    if (page && page != active && ::SendMessage(page, WM_CARD_ID, wParam, lParam) != 0)
        result = 1;
    return result;
}
