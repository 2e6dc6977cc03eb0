#pragma once
// A window that measures and draws the owner-drawn items of a plain pop-up menu which a control
// inside it tracks (the child frame, for the toolbar's drop-downs and the lists' context menus):
// the control names the menu while it is open and clears it afterwards. Lets the controls reach
// the frame around them without knowing its class. UI thread only.
#include "platform/gui/WinHandles.h"

class CMenu;

class TrackedMenuOwner {
public:
    CMenu* m_trackedMenu = nullptr;

protected:
    ~TrackedMenuOwner() = default;
};

// The nearest window above `window` that owns tracked menus, with its handle; null when none is.
TrackedMenuOwner* FindTrackedMenuOwner(HWND window, HWND* ownerWindow);
