/*
 * Turns the user's keyboard settings into timer periods and moves a held button from delay to
 * steady repeat; the caller keeps timer id and phase between ticks.
 */
#include "ui/theme/SpinRepeat.h"

UINT SpinFirstRepeatDelayMs()
{
    // Preset so that a failed query still gives 500 ms.
    int delay = 1;
    ::SystemParametersInfo(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
    return static_cast<UINT>(delay * 250 + 250);
}

UINT SpinRepeatIntervalMs()
{
    DWORD speed = 31;
    ::SystemParametersInfo(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
    return static_cast<UINT>(400 - 12 * static_cast<int>(speed));
}

CPoint SpinRepeatTick(CWnd& window, UINT_PTR& timer, int& phase)
{
    // Later ticks arrive with phase 2 and leave the running timer alone.
    if (phase == 1) {
        window.KillTimer(timer);
        timer = window.SetTimer(kSpinRepeatTimer, SpinRepeatIntervalMs());
        phase = 2;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    window.ScreenToClient(&cursor);
    return CPoint(cursor);
}
