#pragma once
// The screen's DC (GetDC of no window) for the object's lifetime, for measuring. UI thread.
#include "platform/gui/gdi/CDC.h"

class ScreenDC : public CDC {
public:
    ScreenDC() { Attach(::GetDC(nullptr)); }
    ~ScreenDC() override
    {
        if (HDC dc = Detach()) ::ReleaseDC(nullptr, dc);
    }
};
