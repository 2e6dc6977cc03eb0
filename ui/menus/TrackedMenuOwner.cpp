/*
 * Climbs the chain of parents, starting above the given window, and writes the handle only when an
 * owner is found.
 */
#include "ui/menus/TrackedMenuOwner.h"

#include "platform/gui/window/CWnd.h"

TrackedMenuOwner* FindTrackedMenuOwner(HWND window, HWND* ownerWindow)
{
    for (HWND up = window ? ::GetParent(window) : nullptr; up; up = ::GetParent(up)) {
        if (auto* owner = dynamic_cast<TrackedMenuOwner*>(CWnd::FromHandlePermanent(up))) {
            if (ownerWindow) *ownerWindow = up;
            return owner;
        }
    }
    return nullptr;
}
