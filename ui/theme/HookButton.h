#pragma once
// The owner-drawn button base of the framework's buttons and markup controls: a CButton that
// registers with the mouse hook (MouseHook.h) when it takes over a dialog item, so that it hears
// when the cursor leaves it, and unregisters when its window is destroyed. UI thread.
#include "platform/gui/controls/CButton.h"

class HookButton : public CButton {
public:
    // CWnd::SubclassDlgItem, then AddMouseHookWnd on success; false when subclassing fails.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

protected:
    // RemoveMouseHookWnd for this button, then the default handling.
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
