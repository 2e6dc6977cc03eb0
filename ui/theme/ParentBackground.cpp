/*
 * Both ends of a synchronous exchange: SendMessage returns only after the parent's handler has
 * run, so the pointer to the sender's local rectangle stays valid while the parent paints.
 */
#include "ui/theme/ParentBackground.h"

#include "platform/gui/window/CWnd.h"

bool PaintParentBackground(CWnd* control)
{
    CWnd* parent = control ? control->GetParent() : nullptr;
    if (!parent) return false;
    RECT rect{};
    control->GetClientRect(&rect);
    // A 50 x 20 control at (10, 30) in its parent turns from (0, 0, 50, 20) into (10, 30, 60, 50).
    control->MapWindowPoints(parent, &rect);
    parent->SendMessage(WM_PARENT_BACKGROUND, 0, reinterpret_cast<LPARAM>(&rect));
    return true;
}

LRESULT AnswerParentBackground(CWnd& parent, LPARAM lParam, const std::function<void(CDC*, const RECT&)>& paint)
{
    const auto* rect = reinterpret_cast<const RECT*>(lParam);
    if (!rect) return 0;
    CDC* dc = parent.GetDC();
    if (!dc) return 0;
    paint(dc, *rect);
    parent.ReleaseDC(dc);
    return 0;
}
