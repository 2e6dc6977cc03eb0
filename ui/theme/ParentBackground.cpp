#include "ui/theme/ParentBackground.h"

#include "platform/gui/window/CWnd.h"

bool PaintParentBackground(CWnd* control)
{
    CWnd* parent = control ? control->GetParent() : nullptr;
    if (!parent) return false;
    RECT rect{};
    control->GetClientRect(&rect);
    control->MapWindowPoints(parent, &rect);
    parent->SendMessage(WM_PARENT_BACKGROUND, 0, reinterpret_cast<LPARAM>(&rect));
    return true;
}
