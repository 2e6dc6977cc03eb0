/*
 * Ties a button's mouse-hook registration to the life of its window.
 */
#include "ui/theme/HookButton.h"

#include "ui/theme/MouseHook.h"

BEGIN_MESSAGE_MAP(HookButton, CButton)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL HookButton::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!CButton::SubclassDlgItem(id, parent)) return FALSE;
    AddMouseHookWnd(this);
    return TRUE;
}

void HookButton::OnDestroy()
{
    // Records are matched by window handle, so this runs while m_hWnd is still set.
    RemoveMouseHookWnd(this);
    CButton::OnDestroy();
}
